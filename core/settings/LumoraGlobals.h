#pragma once

// The plug-in's settings: loading, saving and access to the three
// collections of a store (core/settings/SettingsStore.h; the plug-in object
// keeps the one store and hands it down), loaded from the user-defaults
// suite "com.norvelsoftware.XTension.Lumora18.Bundle" and written back only
// when the window closes with Done.
//
//   "Preferences"     -> preferences dictionary (the 191 keys of
//                        core/settings/SettingsKeys.h)
//   "OpenWithApps"    -> open-with list
//   "Custom Presets"  -> custom presets list
//
// Not to be confused with PreferenceAccess (core/settings/PreferenceAccess.h:
// one typed key of the live preferences at a time, as the controllers read
// and write them) or ProgramState (core/ProgramState.h: the inventory session's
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

// An immutable copy of the preferences for readers on any thread. A value
// that cannot be converted reads as its key's default.
class PreferencesSnapshot {
public:
    PreferencesSnapshot() = default;
    explicit PreferencesSnapshot(QVariantMap values) : values_(std::move(values)) {}

    template <class T>
    T get(const Preference<T>& key) const {
        return key.read(values_.value(key.key()));
    }
    const QVariantMap& values() const { return values_; }

private:
    QVariantMap values_;
};

// Loading, saving and the live collections of one store, with the flag that
// the tool settings may no longer match the selected preset. Whoever holds
// the store makes one when needed; it keeps nothing of its own (hence its
// methods are const: what they change is the store's).
class LumoraGlobals {
public:
    explicit LumoraGlobals(SettingsStore& store) : store_(store) {}

    // Loading and saving (the window controller's instance, or the menu
    // build's). Each load replaces its live collection through the matching
    // setter. The suite is read from disk once per store, at its first load;
    // later loads take what that read found (platform/UserDefaults says what
    // it kept aside and left out). A group of the wrong kind and a key other
    // than the three are left out and kept aside the same way.
    void loadPreferencesGlobals() const;
    void loadOpenWithAppListGlobals() const;
    void loadCustomPresetsGlobals() const;
    void updatePresetsToLatestVersion() const {}  // presets have one version so far
    // Writes the three collections into the suite. A failure (the folder or
    // the file cannot be written) says why; the previous file is then left
    // as it was.
    Result<void> saveAllGlobalsToDisk() const;

    // Live collections (main thread only). The getters return the live
    // containers; callers may change them in place.
    void setPreferencesValue(const QVariantMap& preferences) const;  // raises the preset flag
    QVariantMap& getPreferencesValue() const;
    void setOpenWithAppListValue(const QVariantList& apps) const;
    QVariantList& getOpenWithAppListValue() const;
    void setCustomPresetsValue(const QVariantList& presets) const;
    QVariantList& getCustomPresetsValue() const;

    // The tool settings may no longer match the selected preset. Every
    // raise of the flag is signalled by presetChangeSignal().
    bool getPotentialPresetChangedFlag() const;
    void resetPotentialPresetChangedFlag() const;
    void forcePotentialPresetChangedFlag() const;
    void recordGlobalChange() const;
    PresetChangeSignal& presetChangeSignal() const;

    // Main thread only: a copy of the live preferences to hand to a
    // background task.
    PreferencesSnapshot preferencesSnapshot() const;

    // The 191 keys with their defaults; `searchOnlyFilesModifiedAfterDate`
    // takes `now`.
    static QVariantMap defaultPreferences(const QDateTime& now);
    // Stored values replace defaults key by key; unknown keys are dropped;
    // anything but a dictionary leaves the defaults.
    static QVariantMap mergeStoredPreferences(QVariantMap defaults, const QVariant& stored);
    // A stored list, or an empty list for anything else.
    static QVariantList storedListOrEmpty(const QVariant& stored);

private:
    platform::UserDefaults& suite() const;
    void raisePresetFlag() const;

    SettingsStore& store_;
};
