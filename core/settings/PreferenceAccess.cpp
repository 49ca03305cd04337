/*
 * Reads and writes live preferences by going through a LumoraGlobals built afresh over store_ for
 * each call. A tracked write records the change after inserting the value.
 */
#include "core/settings/PreferenceAccess.h"

QVariant PreferenceAccess::getGlobal(const QString& key) const {
    return LumoraGlobals(*store_).getPreferencesValue().value(key);
}

void PreferenceAccess::setGlobal(const QVariant& value, const QString& key) {
    LumoraGlobals globals(*store_);
    globals.getPreferencesValue().insert(key, value);
    if (tracking_ == PresetTracking::RecordChanges) globals.recordGlobalChange();
}

PreferencesSnapshot PreferenceAccess::snapshot() const {
    return LumoraGlobals(*store_).preferencesSnapshot();
}
