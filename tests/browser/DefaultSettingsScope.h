// For the life of the scope: C-locale numbers and the default settings; both
// are put back afterwards.
#pragma once

#include "RootSettings.h"
#include "core/settings/LumoraGlobals.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>

class DefaultSettingsScope {
public:
    // The members are initialised before the body runs, so they hold the locale and the settings
    // as they were before either is replaced.
    DefaultSettingsScope()
        : savedLocale_(QLocale()), savedPreferences_(lumora_test::RootGlobals().getPreferencesValue()) {
        QLocale::setDefault(QLocale::c());
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
    }
    ~DefaultSettingsScope() {
        QLocale::setDefault(savedLocale_);
        lumora_test::RootGlobals().setPreferencesValue(savedPreferences_);
    }
    DefaultSettingsScope(const DefaultSettingsScope&) = delete;
    DefaultSettingsScope& operator=(const DefaultSettingsScope&) = delete;

    // Writes into the live settings map, so a scope must be alive for the change to be undone.
    // QVariant has no constructor for a plain long, hence the cast.
    static void setPreference(const QString& key, long value) {
        lumora_test::RootGlobals().getPreferencesValue().insert(key, qlonglong(value));
    }

private:
    QLocale savedLocale_;
    QVariantMap savedPreferences_;
};
