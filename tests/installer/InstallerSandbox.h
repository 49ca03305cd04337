/*
 * Gives the installer tests a disposable file tree and scripted answers. SetUp points the
 * locations below one temporary directory and puts only the carried bundle on disk; a test adds a
 * host or an installed copy itself. It then hands `where`, `dialogs` and `desktop` to the code
 * under test and reads back the files and the recorded calls.
 */
#pragma once
// A temporary world for the installer: application roots, a user data folder,
// the carried plug-in, and dialogs and a desktop that record what they were
// asked and answer as told.

#include "InstallerLocations.h"
#include "InstallerNames.h"
#include "UserInteraction.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

namespace installer::testing {

// ASSERT_TRUE returns from this function only, so it has to stay void, and a caller carries on
// after a failed open.
inline void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A file that cannot be opened reads as empty, so an empty result does not prove that the file
// exists.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A package: Contents/Info.json (with a version unless none) and one library file.
inline QString makeBundle(const QString& path, std::optional<QString> version, const QByteArray& library = "lib") {
    // The version goes in without JSON escaping, so pass plain text such as 17.3.0. Without one
    // the file still exists, holding an empty object.
    const QByteArray info = version ? "{\"name\":\"x\",\"version\":\"" + version->toUtf8() + "\"}" : QByteArray("{}");
    writeFile(path + "/Contents/Info.json", info);
    writeFile(path + "/Contents/Linux/library.so", library);
    return path;
}

struct RecordedAlert {
    bool beeped;
    Alert alert;
};

class FakeDialogs : public UserDialogs {
public:
    void beep() override { beepPending = true; }
    bool alert(const Alert& alert) override {
        // The alert takes the pending beep and clears it: beep, alert, alert is recorded as true,
        // then false.
        alerts.push_back({beepPending, alert});
        beepPending = false;
        return pressFirst;
    }
    QString chooseApplication(const QString&, const QString&) override { return chosenApplication; }
    QString chooseFolder(const QString& start, const QString&, const QString&) override {
        folderChooserStart = start;
        return chosenFolder;
    }

    bool pressFirst = true;
    // Left empty, this and chosenFolder act as a cancelled chooser.
    QString chosenApplication;
    QString chosenFolder;
    QString folderChooserStart;
    std::vector<RecordedAlert> alerts;

private:
    bool beepPending = false;
};

class FakeDesktop : public Desktop {
public:
    void openFolder(const QString& folder) override { opened.append(folder); }
    void revealItem(const QString& path) override { revealed.append(path); }
    QStringList opened;
    QStringList revealed;
};

class InstallerSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        where.applicationRoots = {path("Applications")};
        where.dataRoot = path("data");
        where.payloadFolder = path("ForQuark2027");
        where.chosenHostFile = path("config/Lumora Installer/Chosen Host");
        // Comes after the locations are set, because carried() is worked out from `where`.
        makeBundle(carried(), kCarriedVersion, "new library");
    }

    QString path(const QString& relative) const { return root.filePath(relative); }
    QString carried() const { return carriedBundlePath(where); }
    QString support() const { return hostSupportFolder(where); }
    QString xtensions() const { return installationFolder(where); }
    // Worked out at each call, so it moves when a test changes `where`.
    QString installedAt() const { return xtensions() + "/" + kProductBundleName; }
    QString makeHost() { return makeBundle(path("Applications/") + kHostBundleName, QStringLiteral("23.0.0")); }

    QTemporaryDir root;
    InstallerLocations where;
    FakeDialogs dialogs;
    FakeDesktop desktop;
};

}  // namespace installer::testing
