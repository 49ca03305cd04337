#pragma once

// A typed preference key: its name in the settings file, the type its value
// is read as and stored as, and its default. The keys themselves are made
// from the one table in core/settings/SettingsKeys.h; code reads and writes
// a preference through its key (PreferenceAccess, PreferencesSnapshot), so
// key, type and default are never repeated at a call.
//
// Types and what the file holds for them: bool a boolean, long an integer
// (stored as a 64-bit integer), double a real, QString a string and
// QDateTime a date. A stored value of another type is kept as it is and
// converted when read (core/settings/SettingValue.h); what cannot be
// converted reads as the default.

#include "core/settings/SettingValue.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <type_traits>

// The default of a date preference: the time the preferences are loaded
// (or, for a reader that finds no usable date, the time of reading).
struct TimeOfLoading {};

template <class T>
struct PreferenceDefault {
    using type = T;
};
template <>
struct PreferenceDefault<QString> {
    using type = const char*;
};
template <>
struct PreferenceDefault<QDateTime> {
    using type = TimeOfLoading;
};

template <class T>
class Preference {
public:
    using Default = typename PreferenceDefault<T>::type;

    // `number` > 0 names a numbered key: "optionsColumn" and 3 make "optionsColumn3".
    constexpr Preference(const char* name, Default fallback, long number = 0)
        : name_(name), fallback_(fallback), number_(number) {}

    QString key() const {
        const QString name = QString::fromLatin1(name_);
        return number_ > 0 ? name + QString::number(number_) : name;
    }
    // Where a key is wanted by its name (a dictionary of preferences, a
    // preset's list of keys).
    operator QString() const { return key(); }
    bool operator==(const Preference& other) const { return key() == other.key(); }

    // The default; a date's is the time of asking.
    T defaultOf() const {
        if constexpr (std::is_same_v<T, QString>)
            return QString::fromUtf8(fallback_);
        else if constexpr (std::is_same_v<T, QDateTime>)
            return QDateTime::currentDateTime();
        else
            return T(fallback_);
    }
    // The default as the file holds it, a date's being `now`.
    QVariant defaultValue(const QDateTime& now) const {
        if constexpr (std::is_same_v<T, QDateTime>)
            return QVariant(now);
        else
            return stored(defaultOf());
    }
    // A value as the file holds it.
    static QVariant stored(const T& value) {
        if constexpr (std::is_same_v<T, long>)
            return QVariant(qint64(value));
        else
            return QVariant(value);
    }
    // A stored value as T; the default when it cannot be converted.
    T read(const QVariant& value) const {
        if constexpr (std::is_same_v<T, bool>)
            return settings::toBool(value, fallback_);
        else if constexpr (std::is_same_v<T, long>)
            return long(settings::toInt(value, fallback_));
        else if constexpr (std::is_same_v<T, double>)
            return settings::toDouble(value, fallback_);
        else if constexpr (std::is_same_v<T, QString>)
            return settings::toString(value, defaultOf());
        else
            return settings::toDateTime(value, defaultOf());
    }

private:
    const char* name_;
    Default fallback_;
    long number_;
};

// Keys numbered 1 … N with a default each: `optionsColumn(3)` is
// "optionsColumn3". A number outside 1 … N gives a key whose default is the
// type's zero (0, NO, empty).
template <class T, std::size_t N>
class NumberedPreference {
public:
    using Default = typename PreferenceDefault<T>::type;

    constexpr NumberedPreference(const char* prefix, std::array<Default, N> defaults)
        : prefix_(prefix), defaults_(defaults) {}

    static constexpr long count = long(N);
    constexpr Preference<T> operator()(long number) const {
        return Preference<T>(prefix_, number >= 1 && number <= count ? defaults_[std::size_t(number - 1)] : Default{},
                             number);
    }

private:
    const char* prefix_;
    std::array<Default, N> defaults_;
};

template <class T, class... Defaults>
constexpr NumberedPreference<T, sizeof...(Defaults)> MakeNumberedPreference(const char* prefix, Defaults... defaults) {
    return {prefix, {typename PreferenceDefault<T>::type(defaults)...}};
}

// A change of one preference decided now and made later (a panel's rules
// decide it, its model stores it): the key's name and the value as stored,
// made only from a typed key and a value of its type.
struct PreferenceChange {
    template <class T>
    PreferenceChange(const Preference<T>& key, const std::type_identity_t<T>& value)
        : key(key.key()), value(Preference<T>::stored(value)) {}

    QString key;
    QVariant value;
};
