#pragma once

// Stand-ins for the host side of a rename: a relinker that keeps one path
// per picture box and fails on demand, and a saver that counts its calls.

#include "tools/batch/DocumentSaver.h"
#include "tools/relink/PictureRelinker.h"
#include "tools/rename/RenameFileStep.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>

class FakeRelinker : public PictureRelinker {
public:
    Result<QString> relinkPicture(long pictureID, const QString& newPath) override {
        calls << QStringLiteral("%1>%2").arg(pictureID).arg(QFileInfo(newPath).fileName());
        if (beforeRelink) beforeRelink(pictureID);
        if (failingNames.contains(QFileInfo(newPath).fileName()))
            return Failure{-11000, QStringLiteral("Cannot relink '%1'.").arg(QFileInfo(newPath).fileName())};
        boxes[pictureID] = newPath;
        return QString();
    }

    std::map<long, QString> boxes;  // picture id -> the path its box links
    QSet<QString> failingNames;     // relinks to these file names fail
    std::function<void(long pictureID)> beforeRelink;
    QStringList calls;
};

// A folder-case lookup that always gives the same answer.
inline FolderCaseLookup answering(FolderCase answer) {
    return [answer](const QString&) { return answer; };
}

class FakeSaver : public DocumentSaver {
public:
    Result<void> saveFrontDocument() override {
        ++saves;
        if (fail) return Failure{-43, QStringLiteral("Disk full")};
        return Success();
    }

    int saves = 0;
    bool fail = false;
};
