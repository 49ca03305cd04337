#include "core/settings/LumoraGlobals.h"

#include "core/settings/SettingValue.h"
#include "core/settings/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QThread>

#include <cerrno>

namespace {

const QString kDateKey = SettingsKey::searchOnlyFilesModifiedAfterDate;

SettingsStore*& handedStore() {
    static SettingsStore* handed = nullptr;
    return handed;
}

SettingsStore& store() {
    static SettingsStore own;
    return handedStore() ? *handedStore() : own;
}
QVariantMap& livePreferences() {
    return store().preferences;
}
QVariantList& liveOpenWithApps() {
    return store().openWithApps;
}
QVariantList& liveCustomPresets() {
    return store().customPresets;
}

void raisePresetFlag() {
    store().potentialPresetChanged = true;
    store().presetChange.raise();
}

void assertMainThread() {
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "LumoraGlobals", "the live settings are main-thread only; use preferencesSnapshot()");
}

// Built once; read-only afterwards, so any thread may use it.
const QVariantMap& defaultsWithoutDate() {
    static const QVariantMap defaults = LumoraGlobals::defaultPreferences(QDateTime());
    return defaults;
}

// What each group of the suite must be; anything else there is no setting.
bool isUsableGroup(const QString& key, const QVariant& value) {
    if (key == QLatin1String(kPreferencesSuiteKey)) return value.typeId() == QMetaType::QVariantMap;
    if (key == QLatin1String(kOpenWithAppsSuiteKey) || key == QLatin1String(kCustomPresetsSuiteKey))
        return value.typeId() == QMetaType::QVariantList;
    return false;
}

// The suite as read at the first load of this store. A group of the wrong
// kind, or a key that is none of the three, is left out where the user is
// told of it, with the file kept aside, instead of vanishing at the save.
platform::UserDefaults& suite() {
    std::optional<platform::UserDefaults>& suite = store().suite;
    if (!suite) {
        suite.emplace(QString::fromLatin1(kLumoraDefaultsSuite));
        const QVariantMap values = suite->values();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (!isUsableGroup(it.key(), it.value())) suite->leaveOut(it.key());
    }
    return *suite;
}

}  // namespace

void LumoraGlobals::useStore(SettingsStore* store) {
    handedStore() = store;
}

// ---- PreferencesSnapshot ----------------------------------------------------

qint64 PreferencesSnapshot::intValue(const QString& key) const {
    return settings::toInt(values_.value(key), settings::toInt(LumoraGlobals::defaultPreferenceValue(key)));
}

bool PreferencesSnapshot::boolValue(const QString& key) const {
    return settings::toBool(values_.value(key), settings::toBool(LumoraGlobals::defaultPreferenceValue(key)));
}

double PreferencesSnapshot::doubleValue(const QString& key) const {
    return settings::toDouble(values_.value(key), settings::toDouble(LumoraGlobals::defaultPreferenceValue(key)));
}

QString PreferencesSnapshot::stringValue(const QString& key) const {
    return settings::toString(values_.value(key), settings::toString(LumoraGlobals::defaultPreferenceValue(key)));
}

QDateTime PreferencesSnapshot::dateValue(const QString& key) const {
    return settings::toDateTime(values_.value(key), settings::toDateTime(LumoraGlobals::defaultPreferenceValue(key)));
}

// ---- Loading and saving -----------------------------------------------------

void LumoraGlobals::loadPreferencesGlobals() {
    setPreferencesValue(mergeStoredPreferences(defaultPreferences(QDateTime::currentDateTime()),
                                               suite().value(QString::fromLatin1(kPreferencesSuiteKey))));
}

void LumoraGlobals::loadOpenWithAppListGlobals() {
    setOpenWithAppListValue(storedListOrEmpty(suite().value(QString::fromLatin1(kOpenWithAppsSuiteKey))));
}

void LumoraGlobals::loadCustomPresetsGlobals() {
    setCustomPresetsValue(storedListOrEmpty(suite().value(QString::fromLatin1(kCustomPresetsSuiteKey))));
    updatePresetsToLatestVersion();
}

Result<void> LumoraGlobals::saveAllGlobalsToDisk() {
    assertMainThread();
    platform::UserDefaults& saved = suite();
    saved.setValue(QString::fromLatin1(kPreferencesSuiteKey), livePreferences());
    saved.setValue(QString::fromLatin1(kOpenWithAppsSuiteKey), liveOpenWithApps());
    saved.setValue(QString::fromLatin1(kCustomPresetsSuiteKey), liveCustomPresets());
    return saved.synchronize();
}

QVariantMap LumoraGlobals::mergeStoredPreferences(QVariantMap defaults, const QVariant& stored) {
    if (stored.typeId() != QMetaType::QVariantMap) return defaults;
    const QVariantMap storedMap = stored.toMap();
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const auto found = storedMap.constFind(it.key());
        // Taken as stored, whatever its type: readers convert safely.
        if (found != storedMap.cend() && found->isValid()) it.value() = *found;
    }
    return defaults;
}

QVariantList LumoraGlobals::storedListOrEmpty(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QVariantList) return {};
    return stored.toList();
}

QVariantMap LumoraGlobals::defaultPreferences(const QDateTime& now) {
    QVariantMap defaults;
    SettingsKey::ForEachPreference([&](const auto& key) { defaults.insert(key.key(), key.defaultValue(now)); });
    return defaults;
}

QVariant LumoraGlobals::defaultPreferenceValue(const QString& key) {
    if (key == kDateKey) return QDateTime::currentDateTime();
    return defaultsWithoutDate().value(key);
}

// ---- Live collections -------------------------------------------------------

void LumoraGlobals::setPreferencesValue(const QVariantMap& preferences) {
    assertMainThread();
    livePreferences() = preferences;
    raisePresetFlag();
}

QVariantMap& LumoraGlobals::getPreferencesValue() {
    assertMainThread();
    return livePreferences();
}

void LumoraGlobals::setOpenWithAppListValue(const QVariantList& apps) {
    assertMainThread();
    liveOpenWithApps() = apps;
}

QVariantList& LumoraGlobals::getOpenWithAppListValue() {
    assertMainThread();
    return liveOpenWithApps();
}

void LumoraGlobals::setCustomPresetsValue(const QVariantList& presets) {
    assertMainThread();
    liveCustomPresets() = presets;
}

QVariantList& LumoraGlobals::getCustomPresetsValue() {
    assertMainThread();
    return liveCustomPresets();
}

PreferencesSnapshot LumoraGlobals::preferencesSnapshot() {
    assertMainThread();
    return PreferencesSnapshot(livePreferences());
}

// ---- Preset-changed flag ----------------------------------------------------

bool LumoraGlobals::getPotentialPresetChangedFlag() {
    return store().potentialPresetChanged;
}
void LumoraGlobals::resetPotentialPresetChangedFlag() {
    store().potentialPresetChanged = false;
}
void LumoraGlobals::forcePotentialPresetChangedFlag() {
    raisePresetFlag();
}
void LumoraGlobals::recordGlobalChange() {
    raisePresetFlag();
}
PresetChangeSignal& LumoraGlobals::presetChangeSignal() {
    return store().presetChange;
}
