// Feeds arbitrary bytes to the settings-file parser, then through the
// preferences merge, the typed readers and a write-and-read-back.

#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingValue.h"
#include "platform/UserDefaults.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariantMap suite = platform::UserDefaults::parseSuite(bytes);

    static const QVariantMap defaults = LumoraGlobals::defaultPreferences(QDateTime());
    const QVariant stored = suite.value(QString::fromLatin1(kPreferencesSuiteKey));
    const PreferencesSnapshot prefs(LumoraGlobals::mergeStoredPreferences(defaults, stored));
    // Every key read as its own type, whatever was stored under it.
    SettingsKey::ForEachPreference([&prefs](const auto& key) { (void)prefs.get(key); });
    // And every stored value through every conversion; defaults are known good.
    const QVariantMap storedMap = stored.toMap();
    for (auto it = storedMap.cbegin(); it != storedMap.cend(); ++it) {
        (void)settings::toInt(it.value());
        (void)settings::toBool(it.value());
        (void)settings::toDouble(it.value());
        (void)settings::toString(it.value());
        (void)settings::toDateTime(it.value());
    }
    (void)LumoraGlobals::storedListOrEmpty(suite.value(QString::fromLatin1(kOpenWithAppsSuiteKey)));

    // What was read must write out and read back without loss of keys.
    const QVariantMap again = platform::UserDefaults::parseSuite(platform::UserDefaults::serializeSuite(suite));
    if (again.size() != suite.size()) __builtin_trap();
    return 0;
}
