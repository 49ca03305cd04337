// What the picture-information pass keeps for the length of one walk. What
// the host and the file system say about a file, and the texts made from it,
// are the same for every box that links the file: they are asked for and
// made once per path and then shared. Equal texts share their storage, which
// keeps a list of thousands of boxes small. Main thread (host calls).
#pragma once

#include <xt/xtapi.h>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>

struct HostGroups;

class InfoPassCache {
public:
    InfoPassCache(bool readsTiffDetails, bool readsEpsDetails)
        : tiffDetails_(readsTiffDetails), epsDetails_(readsEpsDetails) {}

    // The texts of one path source: the POSIX and the colon-separated path,
    // the file name, and the volume and folder an external file shows.
    struct PathTexts {
        QString posixPath, colonPath, fileName, volume, folder;
    };
    // The application that opens a file.
    struct AppFacts {
        bool found = false;
        QString path, name, version;
    };

    // The texts of a path source: the host's path of the picture's file, or
    // the placeholder of a picture without one.
    PathTexts pathTexts(const QString& source);
    // The host's size of the file at `hostPath` (the path the host gave for
    // `file`); none when the host cannot tell it.
    std::optional<int64_t> fileSize(const HostGroups& host, XTFileRef* file, const QString& hostPath);
    // The host has told the size of the file at `hostPath`: it has the file.
    bool hostHasFile(const QString& hostPath) const;
    // The application that opens the file at a POSIX path; `hostHasFile`
    // spares looking at a file the host has just looked at.
    AppFacts application(const QString& posixPath, bool hostHasFile);

    QString sizeText(qint64 bytes);
    // Medium date, short time, in the user's locale and time zone.
    QString dateText(const QDateTime& date);
    QString scalingText(float horizontalScale, float verticalScale);
    QString angleText(float degrees);
    QString resolutionText(float dpi);
    // The stored text equal to `text` (a layer, profile or page name the host gave).
    QString shared(const QString& text);

    // Whether the pass reads the optional TIFF and EPS details (the
    // settings as the pass starts).
    bool readsTiffDetails() const { return tiffDetails_; }
    bool readsEpsDetails() const { return epsDetails_; }

    // Full rebuild: the first external record of each path, for the duplicate marks.
    QHash<QString, long> firstRecordOfPath;

private:
    template <typename Key, typename Make>
    static QString memo(QHash<Key, QString>& texts, Key key, Make make);

    QHash<QString, PathTexts> paths_;
    QHash<QString, std::optional<int64_t>> sizes_;
    QHash<QString, AppFacts> applications_;
    QHash<qint64, QString> sizeTexts_;
    QHash<qint64, QString> dateTexts_;  // by milliseconds since the epoch
    QHash<quint64, QString> scalingTexts_;
    QHash<quint32, QString> angleTexts_;
    QHash<quint32, QString> resolutionTexts_;
    QSet<QString> texts_;
    bool tiffDetails_, epsDetails_;
    // The date format of the user's locale and the local time zone, worked
    // out once per walk rather than once per record.
    QString dateFormat_;
    QTimeZone localZone_ = QTimeZone::systemTimeZone();
};
