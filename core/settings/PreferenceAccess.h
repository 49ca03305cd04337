#pragma once

// A controller's typed access to the live preferences of a store: each key
// of core/settings/SettingsKeys.h reads as its own type, falling back to its
// default when the stored value is missing or cannot be converted, and is
// written as that type:
//
//   const long format = settings.get(SettingsKey::exportFormat);
//   settings.set(SettingsKey::exportFormat, 2);
//
// The relink, search and rename controllers make theirs with
// PresetTracking::RecordChanges, so that each change also marks the selected
// preset as possibly out of date. Main thread only, like the live
// preferences themselves; a background task is handed snapshot(). Loading,
// saving and the whole collections are LumoraGlobals'
// (core/settings/LumoraGlobals.h).

#include "core/settings/LumoraGlobals.h"
#include "core/settings/Preference.h"
#include "core/settings/SettingsStore.h"

#include <QString>
#include <QVariant>

#include <type_traits>

class PreferenceAccess {
public:
    enum class PresetTracking { Off, RecordChanges };

    explicit PreferenceAccess(SettingsStore& store, PresetTracking tracking = PresetTracking::Off)
        : store_(&store), tracking_(tracking) {}

    template <class T>
    T get(const Preference<T>& key) const {
        return key.read(getGlobal(key.key()));
    }
    template <class T>
    void set(const Preference<T>& key, const std::type_identity_t<T>& value) {
        setGlobal(Preference<T>::stored(value), key.key());
    }
    // A change decided earlier (core/settings/Preference.h).
    void apply(const PreferenceChange& change) { setGlobal(change.value, change.key); }

    // A copy of the live preferences to hand to a background task.
    PreferencesSnapshot snapshot() const;
    // The store this access reads and writes.
    SettingsStore& store() const { return *store_; }

private:
    // The live value, or an invalid QVariant when the key holds none.
    QVariant getGlobal(const QString& key) const;
    // Stores the value, then marks the preset as changed when tracking.
    void setGlobal(const QVariant& value, const QString& key);

    SettingsStore* store_;
    PresetTracking tracking_;
};
