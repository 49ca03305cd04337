#include "core/settings/SettingValue.h"

#include <cmath>
#include <optional>

namespace settings {
namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

bool isIntegral(const QVariant& v) {
    const int t = v.typeId();
    return isNumber(v) && t != QMetaType::Double && t != QMetaType::Float;
}

// The double a value stands for, when it stands for one.
std::optional<double> numberOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
    if (isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}

}  // namespace

qint64 toInt(const QVariant& value, qint64 fallback) {
    // Checked before the general integer case, where a value above INT64_MAX would wrap to a
    // negative number. 2^63 gives the fallback here.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        const qulonglong u = value.toULongLong();
        return u <= qulonglong(INT64_MAX) ? qint64(u) : fallback;
    }
    if (isIntegral(value)) return value.toLongLong();
    // Whole numbers in text are parsed as integers because a double is exact only up to 2^53:
    // "9007199254740993" would lose its last digit. "3.7" fails here and goes on to numberOf,
    // ending as 3.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    const auto d = numberOf(value);
    // 2^63 is the first double that no longer fits.
    if (!d || !std::isfinite(*d) || std::fabs(*d) >= 9223372036854775808.0) return fallback;
    return qint64(*d);
}

double toDouble(const QVariant& value, double fallback) {
    return numberOf(value).value_or(fallback);
}

bool toBool(const QVariant& value, bool fallback) {
    // Text that is none of these words may still be a number: "0" is false, "2" is true, "maybe"
    // gives the fallback.
    if (value.typeId() == QMetaType::QString) {
        const QString word = value.toString().trimmed().toLower();
        if (word == u"yes" || word == u"true" || word == u"y" || word == u"t") return true;
        if (word == u"no" || word == u"false" || word == u"n" || word == u"f") return false;
    }
    const auto d = numberOf(value);
    // NaN compares unequal to zero, so without this test it would read as true.
    if (!d || std::isnan(*d)) return fallback;
    return *d != 0.0;
}

QString toString(const QVariant& value, const QString& fallback) {
    if (value.typeId() == QMetaType::QString) return value.toString();
    if (value.typeId() == QMetaType::Bool || isNumber(value)) return value.toString();
    return fallback;
}

QDateTime toDateTime(const QVariant& value, const QDateTime& fallback) {
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? dt : fallback;
    }
    if (value.typeId() == QMetaType::QString) {
        const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (dt.isValid()) return dt;
    }
    return fallback;
}

}  // namespace settings
