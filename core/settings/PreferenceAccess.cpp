#include "core/settings/PreferenceAccess.h"

#include "core/settings/LumoraGlobals.h"

QVariant PreferenceAccess::getGlobal(const QString& key) const {
    return LumoraGlobals::getPreferencesValue().value(key);
}

void PreferenceAccess::setGlobal(const QVariant& value, const QString& key) {
    if (!value.isValid()) return;
    LumoraGlobals::getPreferencesValue().insert(key, value);
    if (tracking_ == PresetTracking::RecordChanges) LumoraGlobals::recordGlobalChange();
}

// The typed reads share the snapshot's conversions; copying the live map
// only bumps its reference count.
qint64 PreferenceAccess::getGlobalInt(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().intValue(key);
}

bool PreferenceAccess::getGlobalBool(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().boolValue(key);
}

double PreferenceAccess::getGlobalDouble(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().doubleValue(key);
}

QString PreferenceAccess::getGlobalString(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().stringValue(key);
}

QDateTime PreferenceAccess::getGlobalDate(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().dateValue(key);
}
