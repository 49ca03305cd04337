// The browsing tab's panels driven through the host: the options panel's
// choices outlive the window, an application added to the open-with list
// opens the selected picture, the picture list exports to RTF and to a PDF
// of the gallery on screen, and the gallery and options draw light and dark.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <poppler/qt6/poppler-qt6.h>

#include "HostRun.h"

namespace {

// Each test starts the host in a fresh temporary home, hands it a list of actions, and then checks
// the text it printed or the files it left behind. This prefix begins every such list: it loads
// the sample project, invokes the command for the browsing window and waits 400 ms, so that the
// actions appended to it have controls to act on. Actions take effect in the order given, so
// printing a field before and after a choice shows what the choice did. ReadAll brings exported
// and recorded files back for checking.
const QStringList kOpenWindow = {"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--wait", "400"};

// A file that cannot be opened reads as an empty string, so a missing export fails the caller's
// text checks instead of stopping the test program.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Two host processes share one home: the first makes the choices and closes the window, the second
// reads the controls without choosing anything. Whatever the second one shows must therefore have
// been stored by the first.
TEST(BrowsingPanels, OptionsChoicesAreAppliedAndKeptAcrossReopening) {
    QTemporaryDir home;
    // The same message field is printed on both sides of the choices, to show the column count
    // drop. Item 0 of a column pop-up is None and item 4 of the double-click pop-up is Open with
    // Default App, as the second run's titles confirm.
    const HostRun first = RunHost(home, kOpenWindow + QStringList{"--click",      "generalSettingsButton",
                                                                  "--print-text", "listViewOptionsShortMessage",
                                                                  "--choose",     "columnPopUp3=0",
                                                                  "--choose",     "doubleClickPopUp=4",
                                                                  "--print-text", "listViewOptionsShortMessage",
                                                                  "--click",      "instancesButton",
                                                                  "--wait",       "600",
                                                                  "--click",      "generalSettingsPopoverCloseButton",
                                                                  "--print-text", "pictureCountTextField",
                                                                  "--click",      "doneButton",
                                                                  "--wait",       "100",
                                                                  "--quit"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // Setting one of the 14 columns to None leaves 13, so the output must hold both counts.
    EXPECT_TRUE(first.out.contains("listViewOptionsShortMessage: 14 columns")) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains("listViewOptionsShortMessage: 13 columns")) << first.out.toStdString();
    // Hiding the second instances of two pictures clears the selection.
    EXPECT_TRUE(first.out.contains("pictureCountTextField: 12 pictures; 0 selected")) << first.out.toStdString();

    // Passing the same home again is what carries the settings over; a new QTemporaryDir here
    // would bring back the defaults.
    const HostRun second =
        RunHost(home, kOpenWindow + QStringList{"--click", "generalSettingsButton", "--print-text", "columnPopUp3",
                                                "--print-text", "columnWidthTextField3", "--print-text",
                                                "doubleClickPopUp", "--click", "generalSettingsPopoverCloseButton",
                                                "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains("columnPopUp3: None")) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains("doubleClickPopUp: Open with Default App")) << second.out.toStdString();
}

TEST(BrowsingPanels, AColumnChosenInTheOptionsShowsInTheListAtOnce) {
    QTemporaryDir home;
    // Column 3 (Name by default) becomes Path; nothing rebuilds before the list is read.
    const HostRun run =
        RunHost(home, kOpenWindow + QStringList{"--click", "generalSettingsButton", "--choose", "columnPopUp3=Path",
                                                "--click", "generalSettingsPopoverCloseButton", "--print-view",
                                                "listTableView", "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The end of the path is matched, so the folder that holds the sample project may be anywhere.
    // The bar after it is the separator between printed cells, which ties the match to a cell of
    // the list.
    EXPECT_TRUE(run.out.contains("/Sample Project/Links/Harbour.jpg |")) << run.out.toStdString();
}

// A shell script stands in for an image viewer and is registered through a desktop entry. The host
// has to list it, accept it as the chosen application and start it with the picture, and the
// script's record then shows what it was given.
TEST(BrowsingPanels, AnAddedApplicationOpensTheSelectedPicture) {
    QTemporaryDir home;
    // The only installed application: a recorder of its arguments.
    const QString record = home.filePath("opened.txt");
    const QString recorder = home.filePath("recorder.sh");
    {
        // The inner block destroys the QFile before the host runs, which flushes and closes the
        // script. Linux refuses to execute a file that is still open for writing.
        QFile script(recorder);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each argument is appended on a line of its own, so the record shows how many were passed
        // and a path with spaces stays whole. The arg call fills in %1 and leaves the %s for
        // printf alone.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                         .arg(record)
                         .toUtf8());
        // The desktop entry names the script itself as the command, so it needs the execute
        // permission.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    ASSERT_TRUE(QDir().mkpath(home.filePath("data/applications")));
    // This folder stays empty. With XDG_DATA_DIRS pointing at it, the machine's own applications
    // stay out of the list, and row 0 can be relied on to be the recorder.
    ASSERT_TRUE(QDir().mkpath(home.filePath("system")));
    QFile entry(home.filePath("data/applications/lumora-recorder.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // Again arg replaces %1 alone; %F stays in the entry, where it is the desktop entry code for
    // the list of selected files, each passed as a separate argument.
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Argument Recorder\nExec=%1 %F\n"
                               "MimeType=image/jpeg;image/tiff;\n")
                    .arg(recorder)
                    .toUtf8());
    // Unlike the script, this file object lives until the test ends, so it has to be closed here
    // for the host to read the complete entry.
    entry.close();
    QProcessEnvironment env;
    env.insert("XDG_DATA_DIRS", home.filePath("system"));

    // The application is chosen before the picture is selected and opened. The recorder runs as a
    // separate process, and the 1500 ms wait gives it time to write its record before the window
    // closes.
    const HostRun run = RunHost(home, kOpenWindow + QStringList{"--click",      "addApplicationButton",
                                                                "--select",     "applicationList:0",
                                                                "--click",      "chooseApplicationButton",
                                                                "--print-text", "openWithShortSummaryField",
                                                                "--click",      "galleryViewButton",
                                                                "--select",     "galleryTableView:0",
                                                                "--click",      "openButton",
                                                                "--wait",       "1500",
                                                                "--click",      "doneButton",
                                                                "--wait",       "100",
                                                                "--quit"},
                                env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("openWithShortSummaryField: Argument Recorder")) << run.out.toStdString();
    // The newline after the last argument would add an empty entry; skipping empty parts makes one
    // recorded path count as 1.
    const QStringList opened = ReadAll(record).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(opened.size(), 1) << ReadAll(record).toStdString();
    // The argument has to be a plain path to a file on disk; a file URL would fail here.
    EXPECT_TRUE(QFile::exists(opened.first())) << opened.first().toStdString();
}

// One session exports twice, switching the format from item 0 (RTF) to item 2 (PDF) in between.
// The gallery is brought up first because the PDF follows the view on screen.
TEST(BrowsingPanels, ExportsRtfAndAPdfOfTheGalleryOnScreen) {
    QTemporaryDir home;
    const QString rtf = home.filePath("out/Picture List.rtf");
    const QString pdf = home.filePath("out/Picture List.pdf");
    ASSERT_TRUE(QDir().mkpath(home.filePath("out")));
    const HostRun run = RunHost(
        // The info panel hidden, so the gallery's fact lines have the width they need.
        home, kOpenWindow + QStringList{"--click", "leftPanelButton", "--wait", "400", "--click", "galleryViewButton",
                                        "--click", "exportSettingsButton",
                                        // Nothing is to open the files on a test machine.
                                        "--click", "openExportedFileButton", "--choose", "exportFormatPopUp=0",
                                        "--click", "exportButton", "--set-text", "fileNameEdit=" + rtf, "--accept",
                                        "--choose", "exportFormatPopUp=2", "--click", "exportButton", "--set-text",
                                        "fileNameEdit=" + pdf, "--accept", "--click", "exportPopoverCloseButton",
                                        "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QString text = ReadAll(rtf);
    // Every RTF file opens with this group, so it tells a real export from plain text under an
    // .rtf name.
    EXPECT_TRUE(text.startsWith("{\\rtf1")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains("Harbour.jpg"));

    // Poppler returns null for a file that is missing or cannot be parsed, and the assertion stops
    // the test before the loop uses it.
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    ASSERT_TRUE(document);
    QString printed;
    // An empty rectangle asks Poppler for the text of the whole page.
    for (int i = 0; i < document->numPages(); ++i) printed += document->page(i)->text(QRectF());
    for (const char* name : {"Harbour.jpg", "Portrait RGB.tif", "Lost Picture.tif"})
        EXPECT_TRUE(printed.contains(name)) << name;
    // The gallery's fact lines, not the list's table.
    EXPECT_TRUE(printed.contains("✓ Prints")) << printed.left(400).toStdString();
    // U+2026 is the ellipsis that is left where a text was shortened to fit its width.
    EXPECT_FALSE(printed.contains(QChar(0x2026))) << "a fact cut short: " << printed.toStdString();
}

TEST(BrowsingPanels, GalleryDoubleClickShowsThePictureInTheDocument) {
    QTemporaryDir home;
    // Row 5 in page order is Map LZW.tif, box 121; the layout starts with box 101.
    const HostRun run = RunHost(
        home,
        kOpenWindow + QStringList{"--click", "generalSettingsButton", "--choose", "doubleClickPopUp=Show in Document",
                                  "--click", "generalSettingsPopoverCloseButton", "--click", "galleryViewButton",
                                  "--wait", "300", "--double-click", "galleryTableView:5", "--click", "doneButton",
                                  "--wait", "300", "--print-text", "projectView", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The project view is printed once, after the window has closed, so this box can be reported
    // only as the selection the double click left.
    EXPECT_TRUE(run.out.contains("Selected: box 121")) << run.out.toStdString();
}

// The list at the window's default size shows a few columns; its PDF holds
// every column the text export names, every picture's status, no blank page.
TEST(BrowsingPanels, PdfOfTheListHoldsEveryColumnAndStatus) {
    QTemporaryDir home;
    const QString rtf = home.filePath("out/List.rtf");
    const QString pdf = home.filePath("out/List.pdf");
    ASSERT_TRUE(QDir().mkpath(home.filePath("out")));
    // The list is printed before the exports so that its rows can later be compared with the text
    // of the PDF.
    const HostRun run = RunHost(home, kOpenWindow + QStringList{"--print-view",
                                                                "listTableView",
                                                                "--click",
                                                                "exportSettingsButton",
                                                                "--click",
                                                                "openExportedFileButton",
                                                                "--choose",
                                                                "exportFormatPopUp=0",
                                                                "--click",
                                                                "exportButton",
                                                                "--set-text",
                                                                "fileNameEdit=" + rtf,
                                                                "--accept",
                                                                "--choose",
                                                                "exportFormatPopUp=2",
                                                                "--click",
                                                                "exportButton",
                                                                "--set-text",
                                                                "fileNameEdit=" + pdf,
                                                                "--accept",
                                                                "--click",
                                                                "exportPopoverCloseButton",
                                                                "--click",
                                                                "doneButton",
                                                                "--wait",
                                                                "100",
                                                                "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The column titles: the text export's line before the first row.
    const QString text = ReadAll(rtf);
    // The first tab lies in the title line. From there the search goes back to the paragraph end
    // before it, and the 5 skips the characters of "\par" and its newline; the line then runs up
    // to the next "\par".
    const qsizetype titles = text.indexOf("\\tab ");
    ASSERT_GE(titles, 0);
    const qsizetype lineStart = text.lastIndexOf("\\par\n", titles) + 5;
    QStringList columns = text.mid(lineStart, text.indexOf("\\par", titles) - lineStart).split("\\tab ");
    // A tab at either end of the line leaves an empty piece after the split, which is not a
    // column.
    columns.removeAll(QString());
    ASSERT_EQ(columns.size(), 13) << columns.join(" | ").toStdString();
    // Word processors line the cells up at the text export's tab stops, on
    // the paper printers take: Letter or A4, either way round.
    EXPECT_EQ(text.count("\\tx"), 13);
    // RTF gives paper sizes in twips, 1440 to the inch: Letter is 8.5 × 1440 = 12240 by 11 × 1440
    // = 15840.
    static const QRegularExpression paper(QStringLiteral(R"(\\paperw(\d+)\\paperh(\d+))"));
    const QRegularExpressionMatch size = paper.match(text);
    ASSERT_TRUE(size.hasMatch());
    // As a set the two sides have no order, so portrait and landscape compare equal.
    const QSet<int> sides{size.captured(1).toInt(), size.captured(2).toInt()};
    EXPECT_TRUE(sides == QSet<int>({12240, 15840}) || sides == QSet<int>({11900, 16840}))
        << size.captured(0).toStdString();

    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    ASSERT_TRUE(document);
    QString printed;
    for (int i = 0; i < document->numPages(); ++i) {
        const QString page = document->page(i)->text(QRectF());
        EXPECT_FALSE(page.trimmed().isEmpty()) << "page " << i + 1 << " is blank";
        // Ligatures ("ﬁ") read back as the letters they join.
        printed += page.normalized(QString::NormalizationForm_KC) + "\n";
    }
    EXPECT_FALSE(printed.contains(QChar(0x2026))) << "a text cut short: " << printed.toStdString();
    // A title must appear in one piece; one broken over two lines in the PDF would not be found.
    for (const QString& column : columns) EXPECT_TRUE(printed.contains(column.trimmed())) << column.toStdString();
    // Status is column 8 of the default list; "OK" is too short to count.
    std::map<QString, int> statuses;
    // Counts the printed rows by status. Section 8 is the ninth cell, as sections count from 0,
    // and dropping "* " lets marked and unmarked cells share one key.
    for (const QString& line : run.out.split('\n'))
        if (line.startsWith("listTableView[")) ++statuses[line.section(" | ", 8, 8).remove("* ")];
    // Without any rows the loop below would check nothing and still pass.
    ASSERT_FALSE(statuses.empty());
    for (const auto& [status, count] : statuses)
        if (status.size() > 2) {
            // At least as many, because the words may also occur elsewhere in the PDF: a status on
            // three rows needs three or more matches.
            EXPECT_GE(printed.count(status), count) << status.toStdString();
        }
}

// The summary is printed before and after the switch in the same window, so the new text must come
// from a refresh and not from reopening.
TEST(BrowsingPanels, TheMasterPageSwitchRefreshesThePageSummary) {
    QTemporaryDir home;
    const HostRun run = RunHost(
        home, kOpenWindow + QStringList{"--print-text", "pagesShortSummaryField", "--click", "generalSettingsButton",
                                        "--click", "showMasterPagePicturesSwitch", "--click",
                                        "generalSettingsPopoverCloseButton", "--print-text", "pagesShortSummaryField",
                                        "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const qsizetype before = run.out.indexOf("pagesShortSummaryField: All pages; master");
    EXPECT_GE(before, 0) << run.out.toStdString();
    // The newline in the pattern keeps "All pages; master" from matching, and the later position
    // shows that the shorter summary followed the longer one.
    EXPECT_GT(run.out.indexOf(QRegularExpression("pagesShortSummaryField: All pages\\n")), before)
        << run.out.toStdString();
}

// One run covers both palettes. Light has to come first, because --dark joins the list ahead of
// the second round and nothing switches back.
TEST(BrowsingPanels, GalleryAndOptionsDrawLightAndDark) {
    QTemporaryDir home;
    QStringList arguments = kOpenWindow;
    for (const QString& look : {QStringLiteral("light"), QStringLiteral("dark")}) {
        if (look == "dark") arguments << "--dark";
        arguments << "--click"
                  << "galleryViewButton"
                  << "--grab" << home.filePath(look + "-gallery.png") << "--click"
                  << "listViewButton"
                  << "--click"
                  << "generalSettingsButton"
                  << "--grab" << home.filePath(look + "-options.png") << "--click"
                  << "aboutButton"
                  << "--grab" << home.filePath(look + "-about.png") << "--click"
                  << "closeAboutWindowButton"
                  << "--click"
                  << "generalSettingsPopoverCloseButton";
    }
    arguments << "--click"
              << "doneButton"
              << "--wait"
              << "100"
              << "--quit";
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // QImage is null when its file is absent or cannot be decoded, so all six grabs must have been
    // written.
    for (const char* shot :
         {"light-gallery", "light-options", "light-about", "dark-gallery", "dark-options", "dark-about"})
        EXPECT_FALSE(QImage(home.filePath(QString(shot) + ".png")).isNull()) << shot;
    // The grabs vanish with the temporary home unless this variable names a folder to copy them
    // to. The folder must exist already, and QFile::copy does not overwrite, so pictures of the
    // same names there stay as they are.
    if (const QString keep = qEnvironmentVariable("LUMORA_KEEP_GRABS"); !keep.isEmpty())
        for (const QString& name : QDir(home.path()).entryList({"*.png"}))
            QFile::copy(home.filePath(name), keep + "/" + name);
}

}  // namespace
