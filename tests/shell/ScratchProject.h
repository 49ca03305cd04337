#pragma once

// A copy of the sample project in a temporary folder whose boxes link the
// copy's own files, so a driven run may move, copy and rename them; and
// what the tests read back: the boxes and what they link, file checksums.

#include "HostRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>

struct ScratchProject {
    QTemporaryDir dir;
    QString project;  // the copy's project file
    QString links;    // its pictures folder

    ScratchProject() {
        const QString sample = QFileInfo(kSampleProject).absolutePath();
        const QString root = dir.filePath(QStringLiteral("Sample Project"));
        QDir().mkpath(root + QStringLiteral("/Links"));
        for (const QFileInfo& file : QDir(sample + QStringLiteral("/Links")).entryInfoList(QDir::Files))
            QFile::copy(file.absoluteFilePath(), root + QStringLiteral("/Links/") + file.fileName());
        QFile in(kSampleProject);
        in.open(QIODevice::ReadOnly);
        QByteArray json = in.readAll();
        json.replace(sample.toUtf8(), root.toUtf8());
        project = root + QStringLiteral("/Sample Project.json");
        links = root + QStringLiteral("/Links");
        QFile out(project);
        out.open(QIODevice::WriteOnly);
        out.write(json);
    }
};

// A picture box of the project as saved: where it lies and what it links.
struct LinkedBox {
    int layout = 0;           // index in the project's layouts
    bool shadowCopy = false;  // a drop-shadow copy of another box
    QString source;           // "disk", "embedded" or "nodisk"
    QString path;
};

inline void CollectLinkedBoxes(const QJsonValue& value, int layout, QList<LinkedBox>& boxes) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) CollectLinkedBoxes(item, layout, boxes);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("kind")).toString() == QStringLiteral("picture")) {
            const QJsonObject picture = object.value(QStringLiteral("picture")).toObject();
            const QString path = picture.value(QStringLiteral("path")).toString();
            if (!path.isEmpty())
                boxes << LinkedBox{layout, object.contains(QStringLiteral("shadowOf")),
                                   picture.value(QStringLiteral("source")).toString(QStringLiteral("disk")), path};
        }
        for (const QJsonValue& member : object) CollectLinkedBoxes(member, layout, boxes);
    }
}

// Every picture box of the project that links a path, in file order.
inline QList<LinkedBox> LinkedBoxes(const QString& projectFile) {
    QFile file(projectFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonArray layouts =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("layouts")).toArray();
    QList<LinkedBox> boxes;
    for (int i = 0; i < layouts.size(); ++i) CollectLinkedBoxes(layouts[i], i, boxes);
    return boxes;
}

// Whether a copy or a swap relinks the box: the host opens the first layout;
// the tab lists its boxes but not their drop-shadow copies, which follow
// their box's import in the host. Boxes of other layouts keep their links,
// whose files stay where they are (a move or a rename takes them along).
inline bool ReachedByTheTools(const LinkedBox& box) {
    return box.layout == 0;
}

inline QByteArray Checksum(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// File name → checksum of every file in the folder.
inline QMap<QString, QByteArray> FolderChecksums(const QString& folder) {
    QMap<QString, QByteArray> sums;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        sums.insert(file.fileName(), Checksum(file.absoluteFilePath()));
    return sums;
}

// The first line the host printed for that widget, without its name.
inline QString PrintedText(const HostRun& run, const QString& name) {
    for (const QString& line : run.out.split(QLatin1Char('\n')))
        if (line.startsWith(name + QStringLiteral(": "))) return line.mid(name.size() + 2);
    return {};
}
