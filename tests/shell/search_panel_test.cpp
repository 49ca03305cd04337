// Finding a missing picture through the host as a user would: a copy of
// the sample project whose missing picture's file turned up in a subfolder
// of the project's folder; the search tools find it and relink it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"

namespace {

// Has to match the name the sample project gives its missing picture. The last test spells it out
// again in "Found/Lost Picture.tif", so change both together.
const QString kMissingName = QStringLiteral("Lost Picture.tif");

// The sample project copied into `home`, and the missing picture's file
// (any TIFF of the sample under its name) in "Found" beside it.
QString CopySampleWithFoundFile(const QTemporaryDir& home) {
    // The checks in this helper are EXPECT because the fatal ASSERT macros only work in functions
    // returning void. After a failed copy the test therefore goes on, and its later failures
    // follow from the first one.
    const QString folder = home.filePath("Sample Copy");
    // Makes the project's folder and "Found" in one call. It must come first, since QFile::copy
    // creates no folders.
    EXPECT_TRUE(QDir().mkpath(folder + "/Found"));
    const QString project = folder + "/Sample Copy.json";
    EXPECT_TRUE(QFile::copy(kSampleProject, project));
    // QFile::copy carries over the permissions of its source, so a read-only sample would give a
    // copy that cannot be saved. The relinking test saves this project.
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    const QString anyTiff = QFileInfo(kSampleProject).absolutePath() + "/Links/Brochure CMYK.tif";
    EXPECT_TRUE(QFile::copy(anyTiff, folder + "/Found/" + kMissingName));
    return project;
}

QStringList OpenSearchTools(const QString& project) {
    // The start shared by the tests below, which append their own steps. It ends with the search
    // tools showing, and each test then clicks the button of the mode it needs.
    return {"--project", project, "--invoke", "Norvel Lumora…",     "--wait", "400", "--click", "toolsModeButton",
            "--wait",    "400",   "--click",  "toolsSearchSegment", "--wait", "200"};
}

// The printed row of the missing picture.
QString MissingRow(const QString& out) {
    // Returns the first match, so where a run prints the table twice the caller must cut off the
    // earlier print. With no match the result is empty, and the callers' contains() checks fail.
    for (const QString& line : out.split('\n'))
        if (line.startsWith("toolsTableView[") && line.contains(kMissingName)) return line;
    return {};
}

TEST(SearchPanel, LocateModeFindsTheMissingPictureInTheProjectFolder) {
    QTemporaryDir home;
    const QString project = CopySampleWithFoundFile(home);
    QStringList arguments = OpenSearchTools(project);
    // The table is printed before and after the search, with the status text between the two
    // prints. The check of the row below depends on that order.
    arguments += QStringList{"--click",      "locateMissingImagesButton",
                             "--click",      "searchDocumentFolderButton",
                             "--print-view", "toolsTableView",
                             "--click",      "searchButton",
                             "--wait",       "1500",
                             "--print-text", "searchingStatusTextField",
                             "--print-view", "toolsTableView",
                             "--print-text", "relinkAllButton",
                             "--click",      "doneButton",
                             "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("searchingStatusTextField: \U00100185 Completed")) << run.out.toStdString();
    // section(…, 1) keeps everything after the first "searchingStatusTextField", which drops the
    // table printed before the search. If the status was never printed, nothing is left and the
    // row comes back empty.
    const QString row = MissingRow(run.out.section("searchingStatusTextField", 1));
    EXPECT_TRUE(row.contains("Found \u2013 Ready to relink with:")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("relinkAllButton: Relink All")) << run.out.toStdString();
}

TEST(SearchPanel, FindOneModeListsTheFilesOfTheTypedName) {
    QTemporaryDir home;
    const QString project = CopySampleWithFoundFile(home);
    QStringList arguments = OpenSearchTools(project);
    // The name is typed in lower case and without its extension, yet must find "Lost Picture.tif".
    arguments += QStringList{"--click",      "findOneImageButton",
                             "--click",      "searchDocumentFolderButton",
                             "--set-text",   "searchTextField=lost picture",
                             "--click",      "searchButton",
                             "--wait",       "1500",
                             "--print-text", "searchRemarksTextField",
                             "--print-view", "searchTableView",
                             "--click",      "doneButton",
                             "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The one match is the file that CopySampleWithFoundFile put into "Found". A count such as 11
    // would not pass, because the space after the 1 is part of the text.
    EXPECT_TRUE(run.out.contains("searchRemarksTextField: Found 1 file(s)")) << run.out.toStdString();
    // The first result, selected or not.
    const QRegularExpression firstResult("searchTableView\\[0\\]: (\\* )?" + QRegularExpression::escape(kMissingName));
    // Matches both "searchTableView[0]: Lost Picture.tif" and the same row with "* " before the
    // name. Escaping the name makes its dot match only a dot.
    EXPECT_TRUE(run.out.contains(firstResult)) << run.out.toStdString();
}

TEST(SearchPanel, RelinkAllThenSaveLeavesNoPictureMissing) {
    QTemporaryDir home;
    const QString project = CopySampleWithFoundFile(home);
    QStringList arguments = OpenSearchTools(project);
    // Relink All works on what the search found, so the wait between the two clicks must outlast
    // the search. Save comes after Done and before the quit, as the checks below read the project
    // from disk.
    arguments += QStringList{"--click",      "locateMissingImagesButton",
                             "--click",      "searchDocumentFolderButton",
                             "--click",      "searchButton",
                             "--wait",       "1500",
                             "--click",      "relinkAllButton",
                             "--wait",       "1500",
                             "--print-view", "toolsTableView",
                             "--click",      "doneButton",
                             "--invoke",     "Save",
                             "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // This run prints the table only once, after the relinking, so the output needs no cutting
    // first.
    EXPECT_TRUE(MissingRow(run.out).contains("Relinked")) << run.out.toStdString();

    // The saved project names the found file.
    QFile saved(project);
    // An unopened file would read as empty and look like a project without the link, so the test
    // stops here instead.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Only the end of the path is compared, because the temporary folder before it differs from
    // run to run.
    EXPECT_TRUE(saved.readAll().contains("Found/Lost Picture.tif"));

    // A second host opens the saved file afresh, so the result cannot come from anything the first
    // one still held in memory.
    const HostRun reopened =
        RunHost(home, {"--project", project, "--invoke", "Norvel Lumora…", "--wait", "400", "--click",
                       "toolsModeButton", "--wait", "400", "--click", "showMissingButton", "--wait", "200",
                       "--print-text", "toolsListTotalsTextField", "--click", "doneButton", "--quit"});
    ASSERT_EQ(reopened.exitCode, 0) << reopened.err.toStdString();
    EXPECT_TRUE(reopened.out.contains("toolsListTotalsTextField: No images to display")) << reopened.out.toStdString();
}

}  // namespace
