// For the life of the scope: C-locale numbers and the default settings; both
// are put back afterwards.
#pragma once

#include "core/settings/LumoraGlobals.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>

class DefaultSettingsScope {
public:
    DefaultSettingsScope() : savedLocale_(QLocale()), savedPreferences_(LumoraGlobals::getPreferencesValue()) {
        QLocale::setDefault(QLocale::c());
        LumoraGlobals::setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
    }
    ~DefaultSettingsScope() {
        QLocale::setDefault(savedLocale_);
        LumoraGlobals::setPreferencesValue(savedPreferences_);
    }
    DefaultSettingsScope(const DefaultSettingsScope&) = delete;
    DefaultSettingsScope& operator=(const DefaultSettingsScope&) = delete;

    static void setPreference(const QString& key, long value) {
        LumoraGlobals::getPreferencesValue().insert(key, qlonglong(value));
    }

private:
    QLocale savedLocale_;
    QVariantMap savedPreferences_;
};
