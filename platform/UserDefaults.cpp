#include "platform/UserDefaults.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {
namespace {

constexpr auto kFormatName = "lumora-user-defaults";
constexpr int kFormatVersion = 1;
// Deeper nesting than any setting needs is treated as damage, which also
// bounds the recursion on hostile input.
constexpr int kMaxDepth = 64;
// Far more than any user's settings; a larger file is no suite.
constexpr qint64 kSuiteSizeLimit = 16 * 1024 * 1024;

std::mutex& overrideMutex() {
    static std::mutex m;
    return m;
}

QString& configOverride() {
    static QString dir;
    return dir;
}

std::mutex& setAsideMutex() {
    static std::mutex m;
    return m;
}

QList<SetAsideSettings>& setAsideFiles() {
    static QList<SetAsideSettings> files;
    return files;
}

// Tells of a kept file, or of more values left out of one already told.
void tellSetAside(const QString& file, const QStringList& leftOut) {
    std::lock_guard lock(setAsideMutex());
    for (SetAsideSettings& told : setAsideFiles()) {
        if (told.file != file) continue;
        told.leftOut << leftOut;
        return;
    }
    setAsideFiles().append({file, leftOut});
}

// How the name of a value reads in a message: the keys and items that lead
// to it ("Custom Presets › item 2 › profileName").
QString joinedName(const QString& parent, const QString& child) {
    return parent.isEmpty() ? child : parent + QStringLiteral(" \u203A ") + child;
}

QJsonObject tagged(const char* type, const QJsonValue& value) {
    return QJsonObject{{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("value"), value}};
}

// ISO 8601 in UTC; empty for an invalid date or one whose UTC year lies
// outside 1..9999, which ISO text cannot hold.
QString dateText(const QDateTime& dt) {
    return dt.isValid() ? dt.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// JSON has no NaN or infinity; they travel as words.
QJsonValue encodeReal(double d) {
    if (std::isnan(d)) return QStringLiteral("nan");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return d;
}

std::optional<QJsonValue> encode(const QVariant& v, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    switch (v.typeId()) {
        case QMetaType::Bool:
            return tagged("boolean", v.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return tagged("integer", v.toLongLong());
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong u = v.toULongLong();
            if (u <= qulonglong(std::numeric_limits<qint64>::max())) return tagged("integer", qint64(u));
            return tagged("real", encodeReal(double(u)));
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return tagged("real", encodeReal(v.toDouble()));
        case QMetaType::QString:
        case QMetaType::QChar:
            return tagged("string", v.toString());
        case QMetaType::QByteArray:
            return tagged("data", QString::fromLatin1(v.toByteArray().toBase64()));
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QString text = dateText(v.toDateTime());
            if (text.isEmpty()) return std::nullopt;
            return tagged("date", text);
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            QJsonArray items;
            for (const QVariant& item : v.toList()) {
                if (auto e = encode(item, depth + 1)) items.append(*e);
            }
            return tagged("array", items);
        }
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: {
            QJsonObject members;
            const QVariantMap map = v.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (auto e = encode(it.value(), depth + 1)) members.insert(it.key(), *e);
            }
            return tagged("dictionary", members);
        }
        default:
            return std::nullopt;  // not a property-list type: not stored
    }
}

std::optional<QVariant> decodeInteger(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const QVariant raw = value.toVariant();
    if (raw.typeId() == QMetaType::LongLong) return QVariant(raw.toLongLong());
    const double d = value.toDouble();
    // Whole numbers written as reals by other tools are still integers.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) return std::nullopt;
    return QVariant(qint64(d));
}

std::optional<QVariant> decodeReal(const QJsonValue& value) {
    if (value.isDouble()) return QVariant(value.toDouble());
    const QString word = value.toString();
    if (word == QLatin1String("nan")) return QVariant(std::numeric_limits<double>::quiet_NaN());
    if (word == QLatin1String("inf")) return QVariant(std::numeric_limits<double>::infinity());
    if (word == QLatin1String("-inf")) return QVariant(-std::numeric_limits<double>::infinity());
    return std::nullopt;
}

// A member of a container that cannot be read is left out and its name
// (below `name`, the value's own) added to `leftOut`.
std::optional<QVariant> decode(const QJsonValue& node, int depth, const QString& name, QStringList* leftOut) {
    if (depth > kMaxDepth || !node.isObject()) return std::nullopt;
    const QJsonObject object = node.toObject();
    const QString type = object.value(QLatin1String("type")).toString();
    const QJsonValue value = object.value(QLatin1String("value"));

    if (type == QLatin1String("integer")) return decodeInteger(value);
    if (type == QLatin1String("real")) return decodeReal(value);
    if (type == QLatin1String("boolean")) {
        if (!value.isBool()) return std::nullopt;
        return QVariant(value.toBool());
    }
    if (type == QLatin1String("string")) {
        if (!value.isString()) return std::nullopt;
        return QVariant(value.toString());
    }
    if (type == QLatin1String("date")) {
        const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        // A date that could not be written back would vanish at the next save.
        if (dateText(dt).isEmpty()) return std::nullopt;
        return QVariant(dt);
    }
    if (type == QLatin1String("data")) {
        if (!value.isString()) return std::nullopt;
        const auto result =
            QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!result) return std::nullopt;
        return QVariant(*result);
    }
    if (type == QLatin1String("array")) {
        if (!value.isArray()) return std::nullopt;
        QVariantList items;
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString itemName = joinedName(name, QStringLiteral("item %1").arg(i + 1));
            if (auto d = decode(array.at(i), depth + 1, itemName, leftOut))
                items.append(*d);
            else
                leftOut->append(itemName);
        }
        return QVariant(items);
    }
    if (type == QLatin1String("dictionary")) {
        if (!value.isObject()) return std::nullopt;
        QVariantMap members;
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString memberName = joinedName(name, it.key());
            if (auto d = decode(it.value(), depth + 1, memberName, leftOut))
                members.insert(it.key(), *d);
            else
                leftOut->append(memberName);
        }
        return QVariant(members);
    }
    return std::nullopt;
}

// Suite names become file names; keep them inside the config folder.
QString fileNameForSuite(const QString& suite) {
    QString name = suite;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("_");
    return name + QStringLiteral(".json");
}

}  // namespace

UserDefaults::UserDefaults(const QString& suiteName) : suiteName_(suiteName) {
    reload();
}

QVariant UserDefaults::value(const QString& key) const {
    return values_.value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        values_.remove(key);
        return;
    }
    values_.insert(key, value);
}

QString UserDefaults::filePath() const {
    return QDir(configDirectory()).filePath(fileNameForSuite(suiteName_));
}

void UserDefaults::reload() {
    values_.clear();
    fileBytes_.clear();
    copyAside_.clear();
    keepUnreadableFile_ = false;
    const QString path = filePath();
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink()) return;
    // A FIFO, a device or a huge file in its place is unreadable too, and is
    // set aside without being waited on or read.
    const Result<QByteArray> bytes = ReadRegularFile(path, kSuiteSizeLimit);
    if (!bytes && bytes.code() == kRegularFileMissing && !entry.isSymLink()) return;
    // An empty file holds nothing to lose.
    if (bytes && bytes.value().isEmpty()) return;
    if (bytes) {
        QStringList unreadable;
        if (std::optional<QVariantMap> read = parseSuiteIfReadable(bytes.value(), &unreadable)) {
            values_ = std::move(*read);
            fileBytes_ = bytes.value();
            // What could be read is kept; a copy keeps the text of the rest.
            if (!unreadable.isEmpty()) keepCopyAside(unreadable);
            return;
        }
    }
    // Nothing could be read: the file as it was goes aside, never written
    // over by the next save.
    setAsideUnreadableFile(path);
}

void UserDefaults::leaveOut(const QString& key) {
    if (!values_.contains(key)) return;
    values_.remove(key);
    keepCopyAside({key});
}

// Writes the file as it was read to a new name beside it (one already kept
// with the same content is used again, so a file left as it is across starts
// is not copied each time).
void UserDefaults::keepCopyAside(const QStringList& names) {
    if (copyAside_.isEmpty()) {
        const QString path = filePath();
        const QFileInfo original(path);
        const QString prefix = original.fileName() + QStringLiteral(".unreadable-");
        for (const QFileInfo& kept :
             original.dir().entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name)) {
            if (kept.isSymLink() || kept.size() != fileBytes_.size()) continue;
            const Result<QByteArray> same = ReadRegularFile(kept.filePath(), kSuiteSizeLimit);
            if (same && same.value() == fileBytes_) {
                copyAside_ = kept.filePath();
                break;
            }
        }
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int attempt = 0; attempt < 100 && copyAside_.isEmpty(); ++attempt) {
            QString aside = path + QStringLiteral(".unreadable-") + stamp;
            if (attempt > 0) aside += QStringLiteral("-%1").arg(attempt);
            QFile copy(aside);
            // NewOnly never replaces: a name taken meanwhile moves on to the next.
            if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
            if (copy.write(fileBytes_) == fileBytes_.size() && copy.flush()) {
                copyAside_ = aside;
            } else {
                copy.remove();
                break;
            }
        }
        if (copyAside_.isEmpty()) {
            // Without a copy the original itself is what keeps their text:
            // it must stay as it is.
            keepUnreadableFile_ = true;
            tellSetAside(path, names);
            return;
        }
    }
    tellSetAside(copyAside_, names);
}

void UserDefaults::setAsideUnreadableFile(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString aside = path + QStringLiteral(".unreadable-") + stamp;
        if (attempt > 0) aside += QStringLiteral("-%1").arg(attempt);
        if (QFileInfo::exists(aside)) continue;
        // QFile::rename never replaces an existing file.
        if (!QFile::rename(path, aside)) break;
        tellSetAside(aside, {});
        return;
    }
    keepUnreadableFile_ = true;
}

QList<SetAsideSettings> UserDefaults::takeSetAsideFiles() {
    std::lock_guard lock(setAsideMutex());
    return std::exchange(setAsideFiles(), {});
}

Result<void> UserDefaults::synchronize() {
    const QString path = filePath();
    if (keepUnreadableFile_)
        return Failure{EIO, QStringLiteral("\"%1\" could not be read and is kept as it is.").arg(path)};
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return Failure{EIO, QStringLiteral("The folder \"%1\" could not be made.").arg(folder)};

    QSaveFile file(path);
    // Never fall back to writing over the old file in place.
    file.setDirectWriteFallback(false);
    const QByteArray bytes = serializeSuite(values_);
    // On failure the temporary file is discarded when `file` goes away.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return Success();
    return Failure{EIO, QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString())};
}

QString UserDefaults::configDirectory() {
    {
        std::lock_guard lock(overrideMutex());
        if (!configOverride().isEmpty()) return configOverride();
    }
    const QString fromEnv = qEnvironmentVariable("LUMORA_CONFIG_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void UserDefaults::setConfigDirectoryOverride(const QString& dir) {
    std::lock_guard lock(overrideMutex());
    configOverride() = dir;
}

QVariantMap UserDefaults::parseSuite(const QByteArray& bytes) {
    return parseSuiteIfReadable(bytes).value_or(QVariantMap{});
}

std::optional<QVariantMap> UserDefaults::parseSuiteIfReadable(const QByteArray& bytes, QStringList* leftOut) {
    QStringList unreadable;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonValue values = doc.object().value(QLatin1String("values"));
    if (!values.isObject()) return std::nullopt;

    QVariantMap result;
    const QJsonObject object = values.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (auto v = decode(it.value(), 0, it.key(), &unreadable))
            result.insert(it.key(), *v);
        else
            unreadable.append(it.key());
    }
    if (leftOut) *leftOut = std::move(unreadable);
    return result;
}

QByteArray UserDefaults::serializeSuite(const QVariantMap& values) {
    QJsonObject encoded;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (auto e = encode(it.value(), 0)) encoded.insert(it.key(), *e);
    }
    const QJsonObject root{{QStringLiteral("format"), QLatin1String(kFormatName)},
                           {QStringLiteral("version"), kFormatVersion},
                           {QStringLiteral("values"), encoded}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace platform
