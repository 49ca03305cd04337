/*
 * Reads and writes single entries of the preferences map that LumoraGlobals holds. The untyped
 * read and the write go to the live map, while each typed read takes a snapshot and leaves the
 * conversion to it. A write is reported as a change only when the object was set to record
 * changes.
 */
#include "core/GlobalSettingsAccess.h"

#include "core/LumoraGlobals.h"

QVariant GlobalSettingsAccess::getGlobal(const QString& key) const {
    return LumoraGlobals::getPreferencesValue().value(key);
}

void GlobalSettingsAccess::setGlobal(const QVariant& value, const QString& key) {
    // An invalid value leaves the entry as it was and records no change, so a key cannot be
    // removed through this call.
    if (!value.isValid()) return;
    LumoraGlobals::getPreferencesValue().insert(key, value);
    if (tracking_ == PresetTracking::RecordChanges) LumoraGlobals::recordGlobalChange();
}

// The typed reads share the snapshot's conversions; copying the live map
// only bumps its reference count.
qint64 GlobalSettingsAccess::getGlobalInt(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().intValue(key);
}

bool GlobalSettingsAccess::getGlobalBool(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().boolValue(key);
}

double GlobalSettingsAccess::getGlobalDouble(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().doubleValue(key);
}

QString GlobalSettingsAccess::getGlobalString(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().stringValue(key);
}

QDateTime GlobalSettingsAccess::getGlobalDate(const QString& key) const {
    return LumoraGlobals::preferencesSnapshot().dateValue(key);
}
