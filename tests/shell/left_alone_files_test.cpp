// End to end: a project (outside input) whose boxes link a decoy key in a
// hidden folder of the home and a file that is no picture, next to a real
// picture, in two layouts. HOME is the test's own folder. Every file tool
// leaves the decoys where they are, each row saying why, and works on the
// picture alone; no box of either layout is left on a wrong or missing file.
#include "HostRun.h"
#include "ScratchProject.h"
#include "ToolsSteps.h"
#include "ViewListings.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString kKeyText = QStringLiteral("In a hidden folder");
const QString kNotesText = QStringLiteral("Not a picture file");

struct DecoyProject {
    QTemporaryDir home;
    QString key, notes, photo, project;

    DecoyProject() {
        QDir(home.path()).mkpath(QStringLiteral(".ssh"));
        QDir(home.path()).mkpath(QStringLiteral("Links"));
        QDir(home.path()).mkpath(QStringLiteral("Project/New"));
        key = write(QStringLiteral(".ssh/key.jpg"), "-----BEGIN OPENSSH PRIVATE KEY----- decoy\n");
        notes = write(QStringLiteral("Links/notes.txt"), "a shopping list\n");
        photo = picture(QStringLiteral("Links/photo.png"), Qt::red);
        picture(QStringLiteral("Project/New/photo.png"), Qt::blue);  // what a swap finds
        QJsonArray layouts;
        for (const char* name : {"First", "Second"}) {
            QJsonArray boxes;
            long id = layouts.size() * 100 + 1;
            for (const QString& path : {key, notes, photo}) {
                // The project claims every file is a JPEG picture.
                const QJsonObject linked{{"path", path}, {"fileType", "JPEG"}, {"bounds", QJsonArray{0, 0, 8, 8}}};
                boxes.append(QJsonObject{{"id", static_cast<double>(id++)},
                                         {"kind", "picture"},
                                         {"page", 1},
                                         {"bounds", QJsonArray{0, 0, 20, 20}},
                                         {"picture", linked}});
            }
            layouts.append(
                QJsonObject{{"name", name}, {"spreads", QJsonArray{QJsonObject{{"pages", 1}, {"boxes", boxes}}}}});
        }
        project = home.filePath(QStringLiteral("Project/Decoy.json"));
        QFile file(project);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QJsonDocument(
                QJsonObject{{"format", "xthost-project"}, {"version", 1}, {"name", "Decoy"}, {"layouts", layouts}})
                .toJson());
    }

    QString write(const QString& relative, const QByteArray& bytes) const {
        QFile file(home.filePath(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString picture(const QString& relative, Qt::GlobalColor colour) const {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(home.filePath(relative), "PNG"));
        return home.filePath(relative);
    }

    HostRun run(const QString& segment, const QStringList& steps) const {
        QStringList arguments = {
            "--project",       project,  "--invoke", "Norvel Lumora…", "--wait", "500",    "--click",
            "toolsModeButton", "--wait", "400",      "--click",        segment,  "--wait", "300"};
        arguments += steps;
        arguments += SaveAndQuit();
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home.path());
        return RunHost(home, arguments, env);
    }

    // The decoys are as they were; every box links where `photoNow` says
    // the picture is, in both layouts.
    void expectDecoysUntouchedAndBoxesOn(const QString& photoNow) const {
        EXPECT_EQ(readAll(key), "-----BEGIN OPENSSH PRIVATE KEY----- decoy\n");
        EXPECT_EQ(readAll(notes), "a shopping list\n");
        EXPECT_EQ(QDir(home.filePath(QStringLiteral(".ssh"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("key.jpg")});
        const QList<LinkedBox> boxes = LinkedBoxes(project);
        ASSERT_EQ(boxes.size(), 6);
        for (const LinkedBox& box : boxes) {
            EXPECT_TRUE(box.path == key || box.path == notes || box.path == photoNow) << box.path.toStdString();
            EXPECT_TRUE(QFileInfo::exists(box.path)) << box.path.toStdString();
        }
        EXPECT_EQ(boxes[0].path, key);
        EXPECT_EQ(boxes[1].path, notes);
        EXPECT_EQ(boxes[3].path, key);
        EXPECT_EQ(boxes[4].path, notes);
    }

    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<gone>");
    }
};

// File name → the row's tool status, from the first printout of the tools list.
QMap<QString, QString> RowTexts(const HostRun& run) {
    const auto listings = Listings(run.out, QStringLiteral("toolsTableView"));
    QMap<QString, QString> texts;
    if (listings.empty()) return texts;
    for (const PrintedRow& row : listings.front())
        for (const QString& cell : row.cells)
            if (cell.startsWith(QStringLiteral("toolStatusText=")))
                texts.insert(row.cells.value(0), cell.mid(int(strlen("toolStatusText="))));
    return texts;
}

TEST(LeftAloneFiles, MoveTakesOnlyThePicture) {
    DecoyProject decoy;
    const QString destination = decoy.home.filePath(QStringLiteral("Moved"));
    QDir().mkpath(destination);
    const HostRun run = decoy.run("toolsLinkSegment", {"--click",       "moveButton",
                                                       "--wait",        "200",
                                                       "--click",       "selectFolderButton",
                                                       "--choose-file", destination,
                                                       "--wait",        "400",
                                                       "--print-view",  "toolsTableView",
                                                       "--print-text",  "relinkAllReadyCount",
                                                       "--click",       "relinkAllButton",
                                                       "--wait",        "2000",
                                                       "--print-text",  "relinkingStatusTextField"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> rows = RowTexts(run);
    EXPECT_EQ(rows.value("key.jpg"), kKeyText) << run.out.toStdString();
    EXPECT_EQ(rows.value("notes.txt"), kNotesText);
    EXPECT_EQ(rows.value("photo.png"), "Can be moved");
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), "1 picture to move");
    EXPECT_EQ(PrintedText(run, "relinkingStatusTextField"), "Relinking completed");

    const QString moved = QDir(destination).filePath(QStringLiteral("photo.png"));
    EXPECT_TRUE(QFileInfo::exists(moved));
    EXPECT_FALSE(QFileInfo::exists(decoy.photo));
    EXPECT_EQ(QDir(destination).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.png"});
    decoy.expectDecoysUntouchedAndBoxesOn(moved);
}

TEST(LeftAloneFiles, NothingIsCopiedIntoAHiddenFolder) {
    DecoyProject decoy;
    const QString destination = decoy.home.filePath(QStringLiteral(".ssh"));
    const HostRun run =
        decoy.run("toolsLinkSegment", {"--click", "copyButton", "--wait", "200", "--click", "selectFolderButton",
                                       "--choose-file", destination, "--wait", "400", "--print-view", "toolsTableView",
                                       "--print-text", "relinkAllReadyCount"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> rows = RowTexts(run);
    ASSERT_EQ(rows.size(), 3) << run.out.toStdString();
    for (const QString& text : rows) EXPECT_EQ(text, "Protected destination folder");
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), "No pictures to copy");
    decoy.expectDecoysUntouchedAndBoxesOn(decoy.photo);
}

TEST(LeftAloneFiles, RenameRenamesOnlyThePicture) {
    DecoyProject decoy;
    const HostRun run =
        decoy.run("toolsRenameSegment", {"--click", "replaceTextButton", "--set-text", "replaceTextField1=o",
                                         "--set-text", "replaceWithTextField1=0", "--wait", "300", "--print-view",
                                         "toolsTableView", "--print-text", "relinkAllReadyCount", "--click",
                                         "renameConsentButton", "--click", "relinkAllButton", "--wait", "2000"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> rows = RowTexts(run);
    EXPECT_EQ(rows.value("key.jpg"), kKeyText) << run.out.toStdString();
    EXPECT_EQ(rows.value("notes.txt"), kNotesText);
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), "1 picture to rename");

    const QString renamed = decoy.home.filePath(QStringLiteral("Links/ph0t0.png"));
    EXPECT_TRUE(QFileInfo::exists(renamed));
    decoy.expectDecoysUntouchedAndBoxesOn(renamed);
}

TEST(LeftAloneFiles, SwapTakesOnlyThePicture) {
    DecoyProject decoy;
    const HostRun run = decoy.run(
        "toolsSwapSegment", {"--click", "scanSwapFolderButton", "--wait", "1500", "--print-view", "toolsTableView",
                             "--print-text", "scanStatusText", "--click", "relinkAllButton", "--wait", "1500"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> rows = RowTexts(run);
    EXPECT_EQ(rows.value("key.jpg"), kKeyText) << run.out.toStdString();
    EXPECT_EQ(rows.value("notes.txt"), kNotesText);
    EXPECT_EQ(PrintedText(run, "scanStatusText"), QStringLiteral("\U00100185 Completed"));

    const QString swapped = decoy.home.filePath(QStringLiteral("Project/New/photo.png"));
    // The swap relinks the layout the tools list; the other keeps its link.
    const QList<LinkedBox> boxes = LinkedBoxes(decoy.project);
    ASSERT_EQ(boxes.size(), 6);
    EXPECT_EQ(boxes[2].path, swapped);
    EXPECT_EQ(boxes[5].path, decoy.photo);
    EXPECT_EQ(DecoyProject::readAll(decoy.key), "-----BEGIN OPENSSH PRIVATE KEY----- decoy\n");
    EXPECT_EQ(boxes[0].path, decoy.key);
    EXPECT_EQ(boxes[4].path, decoy.notes);
}

}  // namespace
