// Relinking the sample's missing picture from its tools row, driven through
// the host: the file chosen, the project saved and opened again, the box
// links the new file and nothing is missing any more.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"

namespace {

const QString kSampleLinks = QStringLiteral(LUMORA_STAGE_DIR "/examples/Sample Project/Links");

// The path of the picture in box `id` of the project's first layout.
QString PicturePathOfBox(const QString& projectFile, qint64 id) {
    QFile file(projectFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject layout = QJsonDocument::fromJson(file.readAll())["layouts"][0].toObject();
    for (const char* spreads : {"spreads", "masterSpreads"})
        for (const QJsonValue& spread : layout[QLatin1String(spreads)].toArray())
            for (const QJsonValue& box : spread["boxes"].toArray())
                if (box["id"].toInteger() == id) return box["picture"]["path"].toString();
    return {};
}

// What the run printed of the tools list's totals, in order.
QStringList TotalsPrinted(const QString& out) {
    QStringList totals;
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QLatin1String("toolsListTotalsTextField: ")))
            totals << line.mid(int(qstrlen("toolsListTotalsTextField: ")));
    return totals;
}

TEST(Relink, MissingPictureRelinkedSavedAndReopened) {
    QTemporaryDir home;
    const QString project = home.filePath("Sample Project.json");
    ASSERT_TRUE(QFile::copy(kSampleProject, project));
    // A copy of one of the sample's pictures that no box links yet.
    const QString newFile = home.filePath("Found Picture.tif");
    ASSERT_TRUE(QFile::copy(kSampleLinks + QStringLiteral("/Map LZW.tif"), newFile));
    const QStringList openTools = {"--project", project, "--invoke",     "Norvel Lumora…",
                                   "--wait",    "400",   "--click",      "toolsModeButton",
                                   "--wait",    "400",   "--click",      "showMissingButton",
                                   "--wait",    "200",   "--print-text", "toolsListTotalsTextField"};

    // The OK pictures before, then the missing one relinked.
    QStringList relink = openTools;
    relink += QStringList{"--click",       "showOKButton",
                          "--wait",        "200",
                          "--print-text",  "toolsListTotalsTextField",
                          "--click",       "showMissingButton",
                          "--wait",        "200",
                          "--select",      "toolsTableView:0",
                          "--trigger",     "toolsTableView:Choose New File…",
                          "--wait",        "300",
                          "--choose-file", newFile,
                          "--wait",        "300",
                          "--click",       "showAllButton",
                          "--click",       "showMissingButton",
                          "--wait",        "200",
                          "--print-text",  "toolsListTotalsTextField",
                          "--click",       "doneButton",
                          "--wait",        "100",
                          "--invoke",      "Save",
                          "--quit"};
    HostRun run = RunHost(home, relink);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList before = TotalsPrinted(run.out);
    ASSERT_EQ(before.size(), 3) << run.out.toStdString();
    EXPECT_EQ(before[0], QStringLiteral("1 image; 0 selected"));
    EXPECT_EQ(before[2], QStringLiteral("No images to display"));
    EXPECT_EQ(PicturePathOfBox(project, 131), newFile);

    run = RunHost(home, openTools + QStringList{"--click", "showOKButton", "--wait", "200", "--print-text",
                                                "toolsListTotalsTextField", "--click", "doneButton", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Nothing missing, and one OK picture more than before.
    const QStringList after = TotalsPrinted(run.out);
    ASSERT_EQ(after.size(), 2) << run.out.toStdString();
    EXPECT_EQ(after[0], QStringLiteral("No images to display"));
    EXPECT_EQ(after[1].section(u' ', 0, 0).toInt(), before[1].section(u' ', 0, 0).toInt() + 1)
        << after[1].toStdString() << " / " << before[1].toStdString();
    EXPECT_EQ(PicturePathOfBox(project, 131), newFile);
}

}  // namespace
