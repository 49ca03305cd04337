// The browsing tab's list and grid over the sample project, driven through
// the host: thumbnails and status colours on screen in both palettes,
// sorting from the header and the pull-down, the Select menu, the context menu.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "ScratchProject.h"
#include "StoredPreference.h"
#include "ViewListings.h"
#include "core/settings/SettingsKeys.h"

namespace {

// Pixels within `tolerance` of `colour` in each channel.
int CountPixels(const QImage& image, const QColor& colour, int tolerance) {
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (std::abs(qRed(line[x]) - colour.red()) <= tolerance &&
                std::abs(qGreen(line[x]) - colour.green()) <= tolerance &&
                std::abs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++count;
    }
    return count;
}

// Default columns: 0 Page, 2 Name, 4 Format, 8 Status.
constexpr int kNameColumn = 2, kFormatColumn = 4, kStatusColumn = 8;

TEST(BrowserViews, ListAndGridShowThumbnailsAndStatusColoursInLightAndDark) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QTemporaryDir home;
        const QString list = home.filePath("list.png"), grid = home.filePath("grid.png");
        QStringList arguments{"--project", kSampleProject};
        if (dark) arguments << "--dark";
        // The first column shows the status, so that it lies in view.
        arguments << "--invoke"
                  << "Norvel Lumora…"
                  << "--wait"
                  << "300"
                  << "--context-menu"
                  << "listTableView:0=Column Attribute>Status"
                  << "--wait"
                  << "1500"
                  << "--print-view"
                  << "listTableView"
                  << "--grab" << list << "--click"
                  << "gridViewButton"
                  << "--wait"
                  << "1500"
                  << "--grab" << grid << "--click"
                  << "doneButton"
                  << "--wait"
                  << "100"
                  << "--quit";
        const HostRun run = RunHost(home, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

        const auto listings = Listings(run.out, "listTableView");
        ASSERT_EQ(listings.size(), 1u);
        ASSERT_EQ(listings[0].size(), 14u);
        EXPECT_EQ(listings[0][0].cells.size(), 14);
        EXPECT_TRUE(Column(listings[0], 0).contains("Missing"));

        // The missing picture's status in its red, bold: a solid run of it.
        const QImage listImage(list);
        ASSERT_FALSE(listImage.isNull());
        EXPECT_GT(CountPixels(listImage, QColor(255, 59, 48), 30), 30);
        // The harbour's sky and sea in the grid's thumbnails, large.
        const QImage gridImage(grid);
        ASSERT_FALSE(gridImage.isNull());
        EXPECT_GT(CountPixels(gridImage, QColor(30, 100, 150), 40), 4000);
        EXPECT_LT(CountPixels(listImage, QColor(30, 100, 150), 40), CountPixels(gridImage, QColor(30, 100, 150), 40));
        EXPECT_EQ(StoredNumber(home, SettingsKey::viewType), 1);
    }
}

TEST(BrowserViews, HeaderAndPullDownSortAndSelectSameFormatSelectsTheJpegs) {
    QTemporaryDir home;
    const QString header = QStringLiteral("listTableView:%1").arg(kNameColumn);
    // A click on another column sorts by it ascending; a second click flips it.
    const HostRun run = RunHost(home, {"--project",      kSampleProject,
                                       "--invoke",       "Norvel Lumora…",
                                       "--wait",         "300",
                                       "--click-header", header,
                                       "--print-view",   "listTableView",
                                       "--click-header", header,
                                       "--print-view",   "listTableView",
                                       "--select",       "listTableView:5",
                                       "--choose",       "selectMenuButton=Same Format",
                                       "--print-view",   "listTableView",
                                       "--choose",       "sortAttributePopUp=Status",
                                       "--print-view",   "listTableView",
                                       "--click",        "doneButton",
                                       "--wait",         "100",
                                       "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto listings = Listings(run.out, "listTableView");
    ASSERT_EQ(listings.size(), 4u);

    QStringList ascending = Column(listings[0], kNameColumn);
    QStringList sorted = ascending;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(ascending, sorted);
    QStringList descending = Column(listings[1], kNameColumn);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);

    ASSERT_EQ(listings[2][5].cells.value(kFormatColumn), "JPEG");
    int jpegs = 0;
    for (const PrintedRow& row : listings[2]) {
        const bool jpeg = row.cells.value(kFormatColumn) == "JPEG";
        jpegs += jpeg;
        EXPECT_EQ(row.selected, jpeg) << row.cells.join(" | ").toStdString();
    }
    EXPECT_EQ(jpegs, 2);

    // By status: the OK pictures apart from the others, in one run.
    const QStringList statuses = Column(listings[3], kStatusColumn);
    EXPECT_EQ(statuses.size(), 14);
    EXPECT_EQ(QSet<QString>(statuses.begin(), statuses.end()).size(), 4);
    for (int i = 1; i < statuses.size(); ++i)
        if (statuses[i] != statuses[i - 1]) {
            EXPECT_FALSE(statuses.mid(0, i - 1).contains(statuses[i]));
        }
    EXPECT_EQ(StoredNumber(home, SettingsKey::sortAttribute), 21);
}

TEST(BrowserViews, ContextMenuShowInLayoutSelectsTheBoxInTheHost) {
    QTemporaryDir home;
    // PrintedRow 5 in page order is Map LZW.tif, box 121; the layout starts with box 101.
    const HostRun run = RunHost(
        home, {"--project", kSampleProject, "--print-text", "projectView", "--invoke", "Norvel Lumora…", "--wait",
               "300", "--context-menu", "listTableView:5=Show in Layout", "--print-view", "listTableView", "--click",
               "doneButton", "--wait", "300", "--print-text", "projectView", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const qsizetype before = run.out.indexOf("Selected: box 101");
    const qsizetype after = run.out.indexOf("Selected: box 121");
    EXPECT_GE(before, 0);
    EXPECT_GT(after, before);
    const auto listings = Listings(run.out, "listTableView");
    ASSERT_EQ(listings.size(), 1u);
    // The right click on an unselected row selected it alone.
    for (size_t i = 0; i < listings[0].size(); ++i) EXPECT_EQ(listings[0][i].selected, i == 5);
    EXPECT_EQ(listings[0][5].cells.value(kNameColumn), "Map LZW.tif");
}

// Each way to show a picture in the layout shows a master-page box on the
// master pages (the context menu and the list's double click used to leave
// the host on the document pages), and a document box on the document pages.
TEST(BrowserViews, EveryShowInLayoutShowsAMasterBoxOnTheMasterPages) {
    QTemporaryDir home;
    // Row 0 is the master page's Logo.png, box 100; row 5 Map LZW.tif, box 121.
    const QStringList showDocumentBox{"--context-menu", "listTableView:5=Show in Layout"};
    const QList<std::pair<const char*, QStringList>> entries = {
        {"context menu", {"--context-menu", "listTableView:0=Show in Layout"}},
        {"list double click", {"--double-click", "listTableView:0"}},
        {"info panel", {"--select", "listTableView:0", "--click", "showInDocument"}},
        {"gallery double click",
         {"--click", "galleryViewButton", "--wait", "300", "--double-click", "galleryTableView:0", "--click",
          "listViewButton"}},
    };
    const QStringList open{"--invoke", "Norvel Lumora…", "--wait", "300"};
    const QStringList close{"--click", "doneButton", "--wait", "200", "--print-text", "projectView"};
    QStringList arguments = QStringList{"--project", kSampleProject} + open +
                            QStringList{"--click",  "generalSettingsButton",
                                        "--choose", "doubleClickPopUp=Show in Document",
                                        "--click",  "generalSettingsPopoverCloseButton"} +
                            close;
    for (const auto& [name, show] : entries) arguments += open + show + close + open + showDocumentBox + close;
    const HostRun run = RunHost(home, arguments + QStringList{"--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList shown = run.out.split("projectView: ");
    shown.removeFirst();
    ASSERT_EQ(shown.size(), 1 + 2 * entries.size()) << run.out.toStdString();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString master = shown[1 + 2 * i], document = shown[2 + 2 * i];
        EXPECT_TRUE(master.contains("Showing the master pages") && master.contains("Selected: box 100"))
            << entries[i].first << ": " << master.toStdString();
        EXPECT_FALSE(document.contains("Showing the master pages")) << entries[i].first;
        EXPECT_TRUE(document.contains("Selected: box 121")) << entries[i].first;
    }
}

// The layer of box `id` in a saved project file; -1 when there is none.
int BoxLayer(const QJsonValue& value, int id) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            if (const int layer = BoxLayer(item, id); layer >= 0) return layer;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.value("id").toInt() == id && object.contains("layer")) return object.value("layer").toInt();
        for (const QJsonValue& member : object)
            if (const int layer = BoxLayer(member, id); layer >= 0) return layer;
    }
    return -1;
}

TEST(BrowserViews, MoveToLayerIsOneStepOfTheHostsUndo) {
    QTemporaryDir home;
    ScratchProject scratch;
    // PrintedRow 5 in page order is Map LZW.tif, box 121, on layer 2 ("Pictures").
    const HostRun run =
        RunHost(home, {"--project", scratch.project, "--invoke", "Norvel Lumora…", "--wait", "300", "--context-menu",
                       "listTableView:5=Move to Layer>Default", "--click", "doneButton", "--wait", "300", "--invoke",
                       "Undo", "--invoke", "Save", "--quit"});
    // Undo is disabled, and the run fails, unless the move was recorded.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile saved(scratch.project);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(BoxLayer(QJsonDocument::fromJson(saved.readAll()).object().value("layouts"), 121), 2);
}

}  // namespace
