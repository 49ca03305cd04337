/*
 * Moves the settings between the user-defaults suite and the live collections in store_. A load
 * takes its group from the suite, makes it fit (preferences are merged over the defaults, a list
 * of the wrong kind becomes empty) and hands it to the setter. A save puts all three collections
 * into the suite and synchronizes it. All three loads must therefore come before a save, or a
 * stored group is replaced by whatever the store holds at that moment.
 */
#include "core/settings/LumoraGlobals.h"

#include "core/settings/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QThread>

namespace {

void assertMainThread() {
    // Passes while no application object exists, since there is no main thread to compare with.
    // Q_ASSERT_X normally compiles to nothing in release builds, so it is no runtime guard there.
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "LumoraGlobals", "the live settings are main-thread only; use preferencesSnapshot()");
}

// What each group of the suite must be; anything else there is no setting.
bool isUsableGroup(const QString& key, const QVariant& value) {
    if (key == QLatin1String(kPreferencesSuiteKey)) return value.typeId() == QMetaType::QVariantMap;
    if (key == QLatin1String(kOpenWithAppsSuiteKey) || key == QLatin1String(kCustomPresetsSuiteKey))
        return value.typeId() == QMetaType::QVariantList;
    return false;
}

}  // namespace

// The suite as read at the first load of this store. A group of the wrong
// kind, or a key that is none of the three, is left out where the user is
// told of it, with the file kept aside, instead of vanishing at the save.
platform::UserDefaults& LumoraGlobals::suite() const {
    std::optional<platform::UserDefaults>& suite = store_.suite;
    if (!suite) {
        suite.emplace(QString::fromLatin1(kLumoraDefaultsSuite));
        // The loop walks its own copy of the map, so leaveOut() can change the suite without
        // invalidating the iterator.
        const QVariantMap values = suite->values();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (!isUsableGroup(it.key(), it.value())) suite->leaveOut(it.key());
    }
    return *suite;
}

void LumoraGlobals::raisePresetFlag() const {
    // The flag is set before the signal, so a reader woken by the signal already finds it true.
    store_.potentialPresetChanged = true;
    store_.presetChange.raise();
}

// ---- Loading and saving -----------------------------------------------------

void LumoraGlobals::loadPreferencesGlobals() const {
    setPreferencesValue(mergeStoredPreferences(defaultPreferences(QDateTime::currentDateTime()),
                                               suite().value(QString::fromLatin1(kPreferencesSuiteKey))));
}

void LumoraGlobals::loadOpenWithAppListGlobals() const {
    setOpenWithAppListValue(storedListOrEmpty(suite().value(QString::fromLatin1(kOpenWithAppsSuiteKey))));
}

void LumoraGlobals::loadCustomPresetsGlobals() const {
    setCustomPresetsValue(storedListOrEmpty(suite().value(QString::fromLatin1(kCustomPresetsSuiteKey))));
    updatePresetsToLatestVersion();
}

Result<void> LumoraGlobals::saveAllGlobalsToDisk() const {
    assertMainThread();
    platform::UserDefaults& saved = suite();
    saved.setValue(QString::fromLatin1(kPreferencesSuiteKey), store_.preferences);
    saved.setValue(QString::fromLatin1(kOpenWithAppsSuiteKey), store_.openWithApps);
    saved.setValue(QString::fromLatin1(kCustomPresetsSuiteKey), store_.customPresets);
    return saved.synchronize();
}

QVariantMap LumoraGlobals::defaultPreferences(const QDateTime& now) {
    QVariantMap defaults;
    SettingsKey::ForEachPreference([&](const auto& key) { defaults.insert(key.key(), key.defaultValue(now)); });
    return defaults;
}

QVariantMap LumoraGlobals::mergeStoredPreferences(QVariantMap defaults, const QVariant& stored) {
    if (stored.typeId() != QMetaType::QVariantMap) return defaults;
    const QVariantMap storedMap = stored.toMap();
    // The defaults decide which keys exist. With defaults {a: 1, b: 2} and stored {b: 5, c: 9} the
    // result is {a: 1, b: 5}: a keeps its default, b takes the stored value and c is dropped.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const auto found = storedMap.constFind(it.key());
        // Taken as stored, whatever its type: readers convert safely.
        if (found != storedMap.cend() && found->isValid()) it.value() = *found;
    }
    return defaults;
}

QVariantList LumoraGlobals::storedListOrEmpty(const QVariant& stored) {
    // The type must match exactly: a QStringList has its own type id and gives an empty list here,
    // although toList() could convert it.
    if (stored.typeId() != QMetaType::QVariantList) return {};
    return stored.toList();
}

// ---- Live collections -------------------------------------------------------

void LumoraGlobals::setPreferencesValue(const QVariantMap& preferences) const {
    assertMainThread();
    // Assigned before the flag is raised, so whoever reacts to the signal reads the new
    // preferences.
    store_.preferences = preferences;
    raisePresetFlag();
}

QVariantMap& LumoraGlobals::getPreferencesValue() const {
    assertMainThread();
    // Changes made through this reference do not raise the preset flag; recordGlobalChange() does
    // that separately.
    return store_.preferences;
}

void LumoraGlobals::setOpenWithAppListValue(const QVariantList& apps) const {
    assertMainThread();
    store_.openWithApps = apps;
}

QVariantList& LumoraGlobals::getOpenWithAppListValue() const {
    assertMainThread();
    return store_.openWithApps;
}

void LumoraGlobals::setCustomPresetsValue(const QVariantList& presets) const {
    assertMainThread();
    store_.customPresets = presets;
}

QVariantList& LumoraGlobals::getCustomPresetsValue() const {
    assertMainThread();
    return store_.customPresets;
}

PreferencesSnapshot LumoraGlobals::preferencesSnapshot() const {
    assertMainThread();
    return PreferencesSnapshot(store_.preferences);
}

// ---- Preset-changed flag ----------------------------------------------------

bool LumoraGlobals::getPotentialPresetChangedFlag() const {
    return store_.potentialPresetChanged;
}
void LumoraGlobals::resetPotentialPresetChangedFlag() const {
    store_.potentialPresetChanged = false;
}
void LumoraGlobals::forcePotentialPresetChangedFlag() const {
    raisePresetFlag();
}
void LumoraGlobals::recordGlobalChange() const {
    raisePresetFlag();
}
PresetChangeSignal& LumoraGlobals::presetChangeSignal() const {
    return store_.presetChange;
}
