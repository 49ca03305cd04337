#pragma once

// The plug-in's settings: loading, saving and access to the three
// collections the plug-in object keeps (core/settings/SettingsStore.h) and
// hands to useStore() when it is made, loaded from the
// user-defaults suite "com.norvelsoftware.XTension.Lumora18.Bundle" and
// written back only when the window closes with Done.
//
//   "Preferences"     -> preferences dictionary (191 keys, see
//                        LumoraGlobals::defaultPreferences)
//   "OpenWithApps"    -> open-with list
//   "Custom Presets"  -> custom presets list
//
// Not to be confused with PreferenceAccess (core/settings/PreferenceAccess.h:
// one key of the live preferences at a time, as the controllers read and
// write them) or ProgramState (core/ProgramState.h: the inventory session's
// reset and the host queries that fill its layout record; no settings).
//
// Threads. The live collections are plain Qt containers without a lock, so
// they are read and changed on the main thread only (debug builds assert
// it). Work on a background thread never touches them: before it starts,
// the main thread takes preferencesSnapshot(), an immutable copy, and hands
// it to the work. Qt containers are implicitly shared with atomic reference
// counts, so the copy is cheap and later main-thread changes detach the live
// collection instead of changing what the snapshot sees.
// potentialPresetChanged is the one piece of state any thread may touch; it
// is atomic.

#include "core/settings/PresetChangeSignal.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>

// An immutable copy of the preferences for readers on any thread. Typed
// readers fall back to the key's default when the stored value cannot be
// converted.
class PreferencesSnapshot {
public:
    PreferencesSnapshot() = default;
    explicit PreferencesSnapshot(QVariantMap values) : values_(std::move(values)) {}

    QVariant value(const QString& key) const { return values_.value(key); }
    qint64 intValue(const QString& key) const;
    bool boolValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    QString stringValue(const QString& key) const;
    QDateTime dateValue(const QString& key) const;
    const QVariantMap& values() const { return values_; }

private:
    QVariantMap values_;
};

class LumoraGlobals {
public:
    // The store the class methods below read and change. The plug-in object
    // hands in its own when it is made and takes it back when it goes
    // (nullptr); until then they use a store of their own.
    static void useStore(SettingsStore* store);

    // Loading and saving (the window controller's instance, or a fresh one).
    // Each load replaces its live collection through the matching setter.
    // The suite is read from disk once per store, at its first load; later
    // loads take what that read found (platform/UserDefaults says what it
    // kept aside and left out). A group of the wrong kind and a key other
    // than the three are left out and kept aside the same way.
    void loadPreferencesGlobals();
    void loadOpenWithAppListGlobals();
    void loadCustomPresetsGlobals();
    void updatePresetsToLatestVersion() {}  // presets have one version so far
    // Writes the three collections into the suite. A failure (the folder or
    // the file cannot be written) says why; the previous file is then left
    // as it was.
    Result<void> saveAllGlobalsToDisk();

    // Live collections (main thread only). The getters return the live
    // containers; callers may change them in place.
    static void setPreferencesValue(const QVariantMap& preferences);  // raises the preset flag
    static QVariantMap& getPreferencesValue();
    static void setOpenWithAppListValue(const QVariantList& apps);
    static QVariantList& getOpenWithAppListValue();
    static void setCustomPresetsValue(const QVariantList& presets);
    static QVariantList& getCustomPresetsValue();

    // The tool settings may no longer match the selected preset. Every
    // raise of the flag is signalled by presetChangeSignal().
    static bool getPotentialPresetChangedFlag();
    static void resetPotentialPresetChangedFlag();
    static void forcePotentialPresetChangedFlag();
    static void recordGlobalChange();
    static PresetChangeSignal& presetChangeSignal();

    // Main thread only: a copy of the live preferences to hand to a
    // background task.
    static PreferencesSnapshot preferencesSnapshot();

    // The 191 keys with their defaults; `searchOnlyFilesModifiedAfterDate`
    // takes `now`.
    static QVariantMap defaultPreferences(const QDateTime& now);
    // The default of one key (the current time for the date key); invalid
    // for a key that is not a preference. Safe on any thread.
    static QVariant defaultPreferenceValue(const QString& key);
    // Stored values replace defaults key by key; unknown keys are dropped;
    // anything but a dictionary leaves the defaults.
    static QVariantMap mergeStoredPreferences(QVariantMap defaults, const QVariant& stored);
    // A stored list, or an empty list for anything else.
    static QVariantList storedListOrEmpty(const QVariant& stored);
};
