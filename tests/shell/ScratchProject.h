#pragma once

// A copy of the sample project in a temporary folder whose boxes link the
// copy's own files, so a driven run may move, copy and rename them; and
// what the tests read back: the paths the boxes link and file checksums.

#include "HostRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

inline void CollectBoxPaths(const QJsonValue& value, QStringList& paths) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) CollectBoxPaths(item, paths);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("kind")).toString() == QStringLiteral("picture")) {
            const QString path =
                object.value(QStringLiteral("picture")).toObject().value(QStringLiteral("path")).toString();
            if (!path.isEmpty()) paths << path;
        }
        for (const QJsonValue& member : object) CollectBoxPaths(member, paths);
    }
}

// Every file path a picture box of the project links, in file order.
inline QStringList BoxPaths(const QString& projectFile) {
    QFile file(projectFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList paths;
    CollectBoxPaths(QJsonDocument::fromJson(file.readAll()).object(), paths);
    return paths;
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
