#pragma once

// The getGlobal / setGlobal pair every controller uses for the live
// preferences. Controllers inherit it (or hold one); the relink, search and
// rename controllers construct it with PresetTracking::RecordChanges so that
// each change also marks the selected preset as possibly out of date.
// Main thread only, like the live preferences themselves. Loading, saving and
// the whole collections are LumoraGlobals' (core/settings/LumoraGlobals.h).

#include <QDateTime>
#include <QString>
#include <QVariant>

class PreferenceAccess {
public:
    enum class PresetTracking { Off, RecordChanges };

    explicit PreferenceAccess(PresetTracking tracking = PresetTracking::Off) : tracking_(tracking) {}

    // The live value, or an invalid QVariant when the key holds none.
    QVariant getGlobal(const QString& key) const;
    // Stores the value; an invalid QVariant is ignored so the key keeps a
    // value of its own.
    void setGlobal(const QVariant& value, const QString& key);

    // Typed reads that fall back to the key's default when the live value is
    // missing or cannot be converted.
    qint64 getGlobalInt(const QString& key) const;
    bool getGlobalBool(const QString& key) const;
    double getGlobalDouble(const QString& key) const;
    QString getGlobalString(const QString& key) const;
    QDateTime getGlobalDate(const QString& key) const;

private:
    PresetTracking tracking_;
};
