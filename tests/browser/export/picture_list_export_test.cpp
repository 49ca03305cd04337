// Picture-list export: file names by format, RTF text, PDF pages and paper,
// safe writing and the export button's flow.
#include "RootSettings.h"
#include "browser/export/PictureListExport.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"

#include "RecordingOpener.h"
#include "TestApplication.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "core/settings/LumoraGlobals.h"
#include "ui/AlertPanel.h"
#include "ui/PluginServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// Fixture for the tests that touch settings or files. The default locale and the root settings
// belong to the whole process, so they are saved and put back around a test, while the inventory,
// the temporary folder and the list of alerts are new for each one.
class ExportTest : public testing::Test {
protected:
    // The application comes first because fonts and painting need one. The old locale and settings
    // are saved before they are replaced, and both before the assertion at the end: TearDown runs
    // even when SetUp fails, and must then have the real values to restore.
    void SetUp() override {
        lumora_test::App();
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale::c());
        savedPreferences_ = lumora_test::RootGlobals().getPreferencesValue();
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        // Alerts are noted and answered with the first button, so no dialog waits for a user and a
        // test can compare the messages afterwards.
        services_.alertHandler = [this](const AlertRequest& request) {
            alerts_.push_back(request.message);
            return kAlertFirstButton;
        };
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override {
        QLocale::setDefault(savedLocale_);
        lumora_test::RootGlobals().setPreferencesValue(savedPreferences_);
    }

    // Changes the live map behind the root settings, so the code under test sees the value at its
    // next read. TearDown drops it by putting the saved map back.
    static void setPreference(const QString& key, const QVariant& value) {
        lumora_test::RootGlobals().getPreferencesValue().insert(key, value);
    }
    // A key that is not set gives an invalid QVariant, which reads as 0, false or an empty string.
    static QVariant preference(const QString& key) {
        return lumora_test::RootGlobals().getPreferencesValue().value(key);
    }

    // Built with the fixture, before SetUp installs the defaults. The tests change settings
    // afterwards and rely on this object reading them at the time of a call, not when it is
    // constructed.
    PreferenceAccess settings_{lumora_test::RootSettings()};

    // Only the given column options; every other column shows nothing.
    static void setColumns(const std::vector<std::pair<long, long>>& optionsAndWidths) {
        // Column settings are numbered from 1 to 14, the vector from 0. Slots past the end of the
        // vector are set to 0 explicitly, or the default columns would stay in the list: {{12,
        // 160}, {15, 60}} fills slots 1 and 2 and clears 3 to 14.
        for (int n = 1; n <= 14; ++n) {
            const size_t i = size_t(n - 1);
            setPreference(SettingsKey::optionsColumn(n),
                          qlonglong(i < optionsAndWidths.size() ? optionsAndWidths[i].first : 0));
            setPreference(SettingsKey::widthColumn(n),
                          qlonglong(i < optionsAndWidths.size() ? optionsAndWidths[i].second : 0));
        }
    }

    // The inventory keeps its counts apart from its lists, so both must be set together. The count
    // is taken from the stored list because `records` has been moved from by then. The full list
    // gets the same records, as if no filter were on; a test that wants hidden pictures changes
    // fullPicCount after this call.
    void setDisplayList(std::vector<PicInfo> records) {
        inventory.displayPicList = std::move(records);
        inventory.displayPicCount = long(inventory.displayPicList.size());
        inventory.fullPicList = inventory.displayPicList;
        inventory.fullPicCount = inventory.displayPicCount;
    }

    // Names count from 1, so namedRecords(2) gives "Picture 1.tif" and "Picture 2.tif"; the other
    // fields keep their defaults.
    static std::vector<PicInfo> namedRecords(int count) {
        std::vector<PicInfo> records(size_t(count), PicInfo{});
        for (int i = 0; i < count; ++i) records[size_t(i)].fileNameString = QStringLiteral("Picture %1.tif").arg(i + 1);
        return records;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    PictureInventory inventory;
    QTemporaryDir dir_;
    PluginServices services_;
    QStringList alerts_;

private:
    QLocale savedLocale_;
    QVariantMap savedPreferences_;
};

// Joins the runs without their size, weight and colour. The text is still unescaped here: tabs and
// carriage returns are the raw characters that the RTF writer later turns into control words.
QString plainText(const std::vector<RtfRun>& runs) {
    QString text;
    for (const RtfRun& run : runs) text += run.text;
    return text;
}

// A file that cannot be opened reads as empty, so the checks on its first bytes fail instead of
// the helper.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- File names and format controls ------------------------------------------

struct FileNameCase {
    const char* name;
    long format;
    const char* expected;
};

class ExportFileName : public testing::TestWithParam<FileNameCase> {};

TEST_P(ExportFileName, LastExtensionIsReplacedByTheFormats) {
    const FileNameCase& c = GetParam();
    // The names are UTF-8 in this source, so both sides are decoded before they are compared;
    // "Ünïcode" would not survive being read as Latin-1.
    EXPECT_EQ(exportFileNameForFormat(QString::fromUtf8(c.name), c.format), QString::fromUtf8(c.expected));
}

// Just the last extension is replaced: "list.v2.final.rtf" keeps ".v2.final". A name without one
// gets the format's extension added. 7 is no known format, so the old extension goes and nothing
// takes its place.
INSTANTIATE_TEST_SUITE_P(Formats, ExportFileName,
                         testing::Values(FileNameCase{"Untitled.rtf", ExportFormatPDF, "Untitled.pdf"},
                                         FileNameCase{"Untitled.pdf", ExportFormatRTF, "Untitled.rtf"},
                                         FileNameCase{"list.v2.final.rtf", ExportFormatWord, "list.v2.final.doc"},
                                         FileNameCase{"No extension", ExportFormatRTF, "No extension.rtf"},
                                         FileNameCase{"Untitled.rtf", 7, "Untitled"},
                                         FileNameCase{"Ünïcode.rtf", ExportFormatPDF, "Ünïcode.pdf"}));

// Follows the handlers of the controls through the settings they store. Choosing a format also
// rewrites the stored file name, so the order of the calls matters: each check sees the name left
// by the step before it.
TEST_F(ExportTest, FormatActionStoresFormatAndNameAndPaperFollowsPdf) {
    exportFormatAction(settings_, ExportFormatPDF);
    EXPECT_EQ(preference(SettingsKey::exportFormat).toLongLong(), ExportFormatPDF);
    EXPECT_EQ(preference(SettingsKey::exportFileName).toString(), "Untitled.pdf");
    EXPECT_TRUE(exportFormatUsesPaper(ExportFormatPDF));

    exportFormatAction(settings_, ExportFormatRTF);
    EXPECT_EQ(preference(SettingsKey::exportFileName).toString(), "Untitled.rtf");
    EXPECT_FALSE(exportFormatUsesPaper(ExportFormatRTF));
    EXPECT_FALSE(exportFormatUsesPaper(ExportFormatWord));

    // A typed name is stored as it is, and the next change of format works on that name: ".rtf"
    // becomes ".doc", while ".2024" stays because it is not the last extension.
    exportFileNameDidChange(settings_, "Report.2024.rtf");
    exportFormatAction(settings_, ExportFormatWord);
    EXPECT_EQ(preference(SettingsKey::exportFileName).toString(), "Report.2024.doc");

    // Both orientation buttons write the same setting, so the second one must undo the first.
    landscapeButtonAction(settings_);
    EXPECT_FALSE(preference(SettingsKey::exportPortrait).toBool());
    portraitButtonAction(settings_);
    EXPECT_TRUE(preference(SettingsKey::exportPortrait).toBool());
    exportPageAction(settings_, ExportPageSizeA4);
    EXPECT_EQ(preference(SettingsKey::exportPageSize).toLongLong(), ExportPageSizeA4);
    openExportedFileButtonAction(settings_, false);
    EXPECT_FALSE(preference(SettingsKey::openWithOpenExportedFile).toBool());
}

// ---- Dates -------------------------------------------------------------------

TEST_F(ExportTest, FormattedDateUsesMediumDateAndShortTimeOfTheLocale) {
    // This day was a Saturday, so a long date format would show the weekday that the checks below
    // rule out in both languages. The afternoon hour tells the 12-hour clock, 3:30, from the
    // 24-hour one, 15:30.
    const QDateTime date(QDate(1952, 1, 12), QTime(15, 30));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = formattedDate(date);
    // Parts are compared, not the whole text, because the separators and the AM/PM mark come from
    // the locale data, which differs between Qt versions.
    EXPECT_TRUE(english.startsWith("Jan 12, 1952")) << english.toStdString();
    EXPECT_TRUE(english.contains("3:30")) << english.toStdString();
    EXPECT_FALSE(english.contains("Saturday")) << english.toStdString();

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = formattedDate(date);
    EXPECT_TRUE(german.contains("1952") && german.contains("15:30")) << german.toStdString();
    EXPECT_FALSE(german.contains("Samstag")) << german.toStdString();

    // An invalid date has no text of its own in QLocale, so a word stands in its place.
    EXPECT_EQ(formattedDate(QDateTime()), "Unknown");
}

// ---- RTF ---------------------------------------------------------------------

struct EscapeCase {
    const char16_t* text;
    const char* rtf;
};

class RtfEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(RtfEscaping, SpecialAndNonAsciiCharacters) {
    EXPECT_EQ(rtfEscapedText(QString::fromUtf16(GetParam().text)), QByteArray(GetParam().rtf));
}

// RTF writes a character outside ASCII as a signed 16-bit number, followed by a "?" for readers
// that cannot show it. U+FF21 is 65313, and 65313 - 65536 = -223. U+1F600 takes two UTF-16 units,
// 0xD83D and 0xDE00, which give -10179 and -8704. A tab and a carriage return become control
// words, and the bell, which has none, is dropped.
INSTANTIATE_TEST_SUITE_P(Characters, RtfEscaping,
                         testing::Values(EscapeCase{u"C:\\pics\\a.tif", "C:\\\\pics\\\\a.tif"},
                                         EscapeCase{u"{x}", "\\{x\\}"}, EscapeCase{u"café", "caf\\u233?"},
                                         EscapeCase{u"× €", "\\u215? \\u8364?"},
                                         EscapeCase{u"\uFF21", "\\u-223?"},                 // above 0x7fff: negative
                                         EscapeCase{u"\U0001F600", "\\u-10179?\\u-8704?"},  // surrogate pair
                                         EscapeCase{u"a\tb\rc", "a\\tab b\\par\nc"}, EscapeCase{u"bell\a", "bell"}));

// Braces outside escapes must balance, or readers reject the document.
bool bracesBalance(const QByteArray& rtf) {
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            // Steps over the character after a backslash, so "\{" and "\\" do not count as
            // structure. In a control word this skips just its first letter, which is no brace.
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++depth;
        // The depth is lowered only at a closing brace. Falling below zero fails at once, since
        // "}{" would otherwise end at zero and pass.
        if (rtf[i] == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

// Compares the runs as plain text first, then the RTF made from them, so a failure shows whether
// the content or the escaping is at fault. Braces and a backslash in the names check that user
// text cannot open or close an RTF group.
TEST_F(ExportTest, TextExportHasHeaderColumnTitlesInOrderAndOneTabAfterEachCell) {
    inventory.docStatus.layoutName = QStringLiteral("Brochure {draft}");
    // Name, Thumb (skipped), None (skipped), Status, a separator (kept, untitled), Size.
    setColumns({{12, 160}, {22, 36}, {0, 0}, {21, 90}, {1, 10}, {20, 60}});
    std::vector<PicInfo> records(2);
    records[0].fileNameString = QStringLiteral("a\\b {1}.tif");
    records[0].pictureStatusString = QStringLiteral("OK");
    records[0].fileSizeString = QStringLiteral("1 MB");
    records[1].fileNameString = QStringLiteral("Ünïcødé.tif");
    records[1].pictureStatus = PictureStatusMissing;
    records[1].pictureStatusString = QStringLiteral("Missing");
    setDisplayList(records);

    // A fixed time goes in as an argument, so the expected "Date:" line can be built from the same
    // value.
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 15));
    const std::vector<RtfRun> runs = pictureListExportRuns(settings_, inventory, now);
    // The untitled separator still takes its tab, which is why two tabs stand between Status and
    // Size, in the titles and in the rows. The second picture has no size, so its row ends in
    // three tabs: after the status, the separator and the empty size.
    const QString expected = QStringLiteral("Picture List for Document: Brochure {draft}") + kExportCreditLine +
                             "Date: " + formattedDate(now) + "\r\r\r" + "Name\tStatus\t\tSize\t\r\r" +
                             "a\\b {1}.tif\tOK\t\t1 MB\t\r\r\r" + "Ünïcødé.tif\tMissing\t\t\t\r\r\r";
    EXPECT_EQ(plainText(runs), expected);

    // The missing picture's status is red and bold; the other cells black.
    const auto missing = std::find_if(runs.begin(), runs.end(), [](const RtfRun& r) { return r.text == "Missing"; });
    // Fatal, because the lines below dereference the iterator. The search relies on a cell being a
    // run of its own whose text is exactly "Missing".
    ASSERT_NE(missing, runs.end());
    EXPECT_TRUE(missing->bold);
    EXPECT_EQ(missing->color, QColor(255, 0, 0));

    const QByteArray rtf = rtfDocument(runs);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(bracesBalance(rtf));
    EXPECT_TRUE(rtf.contains("Brochure \\{draft\\}"));
    EXPECT_TRUE(rtf.contains("a\\\\b \\{1\\}.tif"));
    // The same name after escaping: Ü is 220, ï 239, ø 248 and é 233, while the ASCII letters
    // between them stay as they are.
    EXPECT_TRUE(rtf.contains("\\u220?n\\u239?c\\u248?d\\u233?.tif"));
    // The space after "\tab" ends the control word and is not part of the text, so the empty
    // separator column shows as two "\tab " in a row.
    EXPECT_TRUE(rtf.contains("Name\\tab Status\\tab \\tab Size\\tab "));
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;"));
    EXPECT_TRUE(rtf.contains("\\b\\cf"));
}

// Word processors place a tab at the next stop: a cell wider than its
// column's stop pushes every later cell of its row one column on. Each stop
// leaves room for the widest text before it, on the user's paper.
TEST_F(ExportTest, TextExportTabStopsGiveEachColumnRoomForItsWidestCell) {
    setColumns({{12, 40}, {21, 30}, {20, 60}});  // Name, Status, Size: narrower than their texts
    std::vector<PicInfo> records(2);
    records[0].fileNameString = QStringLiteral("A very long picture file name for the brochure cover.tif");
    records[0].pictureStatus = PictureStatusMissing;
    records[0].pictureStatusString = QStringLiteral("Missing");
    records[0].fileSizeString = QStringLiteral("67.7 KB");
    records[1].fileNameString = QStringLiteral("b.tif");
    setDisplayList(records);

    const RtfPage page = pictureListExportPage(settings_, inventory, QPageSize(QPageSize::Letter));
    ASSERT_EQ(page.tabStops.size(), 3u);
    // Measures with the page that is being checked, so the widths belong to the layout its stops
    // were made for. Weight is a parameter because bold text is wider.
    const auto width = [&page](const QString& text, double points, bool bold) {
        return rtfTextWidth(RtfRun{text, points, bold, QColor()}, page);
    };
    const double cell = listFontPointSize(settings_);
    // The text must end before the stop: a cell that reached it would send its tab on to the next
    // one. The first column starts at zero; the later ones are measured from the stop before them.
    // "Missing" is measured in bold, as the export writes it.
    EXPECT_GT(page.tabStops[0], width(records[0].fileNameString, cell, false));
    EXPECT_GT(page.tabStops[1] - page.tabStops[0], width("Missing", cell, true));
    EXPECT_GT(page.tabStops[2] - page.tabStops[1], width("67.7 KB", cell, false));
    // Stops count from the left margin, not from the edge of the paper, so both margins are added
    // before comparing with the paper's width.
    EXPECT_LE(page.tabStops.back() + 2 * page.margin, page.width);
    EXPECT_EQ(QSizeF(page.width, page.height), QSizeF(612, 792));  // Letter, upright
    EXPECT_EQ(page.textScale, 1);

    const QByteArray rtf = rtfDocument(pictureListExportRuns(settings_, inventory, QDateTime::currentDateTime()), page);
    EXPECT_TRUE(bracesBalance(rtf));
    // Captures the whole run of "\tx" stops between "\pard" and the font, so the stops can be
    // counted in one group: three columns must give three. A second "\pard" would reset them for
    // the lines after it.
    static const QRegularExpression stops(QStringLiteral("\\\\pard((?:\\\\tx\\d+)+)\\\\f0"));
    const auto match = stops.match(QString::fromLatin1(rtf));
    ASSERT_TRUE(match.hasMatch()) << rtf.left(400).toStdString();
    EXPECT_EQ(match.captured(1).count(QStringLiteral("\\tx")), 3);
    EXPECT_EQ(rtf.count("\\pard"), 1) << "one set of stops for every line";
}

// The list goes on the paper the user has (the locale's Letter or A4, which
// is what printers take): turned when a row is wider than the upright page,
// every text smaller when it is wider still, never a paper of its own.
TEST_F(ExportTest, TextExportFitsItsTableToTheUsersPaper) {
    std::vector<PicInfo> records(1);
    records[0].fileNameString = QStringLiteral("Brochure cover, spring.tif");
    records[0].filePathString =
        QStringLiteral("/media/studio/Clients/Harbour Festival 2024/Links/") + records[0].fileNameString;
    records[0].folderString = QStringLiteral("Links");
    records[0].volumeString = QStringLiteral("studio");
    records[0].pictureStatusString = QStringLiteral("Missing");
    records[0].pictureStatus = PictureStatusMissing;
    setDisplayList(records);
    // The default columns with the path in place of the thumbnail.
    const std::vector<std::pair<long, long>> fourteen = {{15, 80}, {16, 300}, {12, 160}, {20, 75}, {10, 75},
                                                         {13, 75}, {18, 75},  {4, 125},  {21, 90}, {6, 95},
                                                         {11, 75}, {19, 115}, {23, 75},  {9, 100}};
    struct Case {
        const char* name;
        std::vector<std::pair<long, long>> columns;
        QPageSize::PageSizeId paper;
        // `turned` expects the paper on its side, `smaller` a text scale below 1. The second case
        // needs the first step alone; the fourteen columns need both.
        bool turned, smaller;
    };
    const Case cases[] = {
        {"one column, Letter", {{12, 160}}, QPageSize::Letter, false, false},
        {"name, path, folder and volume, A4", {{12, 160}, {16, 300}, {9, 100}, {23, 75}}, QPageSize::A4, true, false},
        {"fourteen columns, Letter", fourteen, QPageSize::Letter, true, true},
        {"fourteen columns, A4", fourteen, QPageSize::A4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColumns(c.columns);
        const QSizeF upright = QPageSize(c.paper).size(QPageSize::Point);
        const RtfPage page = pictureListExportPage(settings_, inventory, QPageSize(c.paper));
        // Turning swaps the two sides and changes nothing else: Letter goes from 612 x 792 to 792
        // x 612 points.
        EXPECT_EQ(QSizeF(page.width, page.height), c.turned ? upright.transposed() : upright);
        EXPECT_EQ(page.textScale < 1, c.smaller);
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(page.tabStops.empty());
        EXPECT_LE(page.tabStops.back() + 2 * page.margin, page.width);
        // Each column has room for its widest text at the size it is written in.
        const auto width = [&page](const RtfRun& run) { return rtfTextWidth(run, page); };
        const std::vector<ExportColumn> columns = exportedListColumns(settings_);
        for (size_t i = 0; i < columns.size(); ++i) {
            // The room of a column is the distance from the stop before it, or from zero for the
            // first: stops at 100 and 250 would give rooms of 100 and 150.
            const double room = page.tabStops[i] - (i ? page.tabStops[i - 1] : 0);
            // The run comes from the exporter's own function, so it is measured with the size and
            // weight it is written in. The title below must fit the same column.
            EXPECT_GT(room, width(exportCellRun(records[0], columns[i], DimensionUnitsChoice{},
                                                listFontPointSize(settings_))));
            EXPECT_GT(room, width(RtfRun{columns[i].title, 0, false, QColor()}));
        }
        const QByteArray rtf =
            rtfDocument(pictureListExportRuns(settings_, inventory, QDateTime::currentDateTime()), page);
        EXPECT_EQ(rtf.contains("\\landscape"), c.turned);
        // RTF gives paper sizes in twentieths of a point: 612 points are written as 12240, and 792
        // as 15840.
        EXPECT_TRUE(rtf.contains("\\paperw" + QByteArray::number(qRound(page.width * 20))));
    }
}

TEST_F(ExportTest, EmptyDisplayListStillExportsTitlesWithNoRows) {
    setColumns({{12, 160}, {15, 60}});
    setDisplayList({});
    // Set after setDisplayList, which has just made it 0. A layout with pictures but none on
    // display is a different case from an empty layout, which the export button refuses.
    inventory.fullPicCount = 3;  // the filters hide every picture of the layout
    EXPECT_TRUE(plainText(pictureListExportRuns(settings_, inventory, QDateTime::currentDateTime()))
                    .endsWith("Name\tPage\t\r\r"));
}

// ---- PDF ---------------------------------------------------------------------

std::vector<QSizeF> mediaBoxes(const QByteArray& pdf) {
    // Reads the page sizes, in points, straight from the file's bytes. Latin-1 maps each byte to
    // one character, so the binary parts of the PDF do no harm to the search. Boxes are matched
    // only when their origin is 0 0.
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    std::vector<QSizeF> sizes;
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto match = it.next();
        sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

// Takes the total from the page tree's own dictionary; "[^>]*" keeps the match from running past
// that dictionary's end. -1 means that no tree was found, which no real count can be.
int pageTreeCount(const QByteArray& pdf) {
    static const QRegularExpression count(QStringLiteral("/Type\\s*/Pages[^>]*/Count\\s+(\\d+)"));
    const auto match = count.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// `width` and `height` are the paper as it must appear in the file, in points and already turned;
// `pages` is the expected length for 100 rows.
struct PdfCase {
    long pageSize;
    bool portrait;
    double width, height;
    int pages;
};

class PdfExport : public ExportTest, public testing::WithParamInterface<PdfCase> {};

// One 200-point column (201 with spacing), a 17-point header and 100 rows of
// 50 points (row size 49 + 1 spacing): the pages hold as many whole rows as
// fit inside 46-point margins.
TEST_P(PdfExport, PaperOrientationAndPageCount) {
    // Letter upright: 792 - 92 for the margins - 17 for the header leaves 683 points, which hold
    // 13 whole rows of 50, so 100 rows take 8 pages. The header counts on every page. The A5
    // passed to the writer stands for the printer's paper.
    const PdfCase& c = GetParam();
    setColumns({{12, 200}});
    setPreference(SettingsKey::listViewRowSize, qlonglong(49));
    setDisplayList(namedRecords(100));

    const QString file = path("list.pdf");
    ASSERT_TRUE(writePictureListPdf(settings_, inventory, file, c.pageSize, c.portrait, QPageSize(QPageSize::A5)).ok());
    const QByteArray pdf = readAll(file);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pageTreeCount(pdf), c.pages);
    const std::vector<QSizeF> boxes = mediaBoxes(pdf);
    ASSERT_EQ(int(boxes.size()), c.pages);
    for (const QSizeF& box : boxes) {
        // A point of tolerance, because the expected sizes are rounded to a tenth and the writer
        // may round as well.
        EXPECT_NEAR(box.width(), c.width, 1.0);
        EXPECT_NEAR(box.height(), c.height, 1.0);
    }
    // The flag must be down again once the writer has returned.
    EXPECT_FALSE(inventory.generatingPdfExport);
}

// Orientation still applies to the printer's paper: the unknown value 9 with portrait off gives A5
// on its side, where 310.5 points hold 6 rows and 100 rows take 17 pages. Fit view makes its own
// paper from the list, 293 x 5109 points.
INSTANTIATE_TEST_SUITE_P(Papers, PdfExport,
                         testing::Values(PdfCase{ExportPageSizeLetter, true, 612, 792, 8},    // 13 rows a page
                                         PdfCase{ExportPageSizeLetter, false, 792, 612, 10},  // 10 rows a page
                                         PdfCase{ExportPageSizeLegal, true, 612, 1008, 6},    // 17 rows a page
                                         PdfCase{ExportPageSizeA4, true, 595.3, 841.9, 8},    // 14 rows a page
                                         PdfCase{ExportPageSizeB5, false, 708.7, 498.9, 15},  // 7 rows a page
                                         PdfCase{ExportPageSizeTabloid, true, 792, 1224, 5},  // 22 rows a page
                                         // The printer's paper (A5 here), also for unknown values.
                                         PdfCase{ExportPageSizePrintSettings, true, 419.5, 595.3, 12},  // 9 rows a page
                                         PdfCase{9, false, 595.3, 419.5, 17},                           // 6 rows a page
                                         // The whole list on one page, portrait whatever the setting.
                                         PdfCase{ExportPageSizeFitView, false, 201 + 92, 17 + 100 * 50 + 92, 1}));

TEST_F(ExportTest, WideListIsScaledToPageWidthSoMoreRowsFitAPage) {
    // With its spacing the column is 1040 points wide, and Letter has 612 - 92 = 520 between the
    // margins, so the scale is one half. The 700 printable points of height then hold 1400 points
    // of list, and 27 rows a page make 4 pages where unscaled rows would take 8.
    setColumns({{12, 1039}});  // twice the printable width of Letter portrait
    setPreference(SettingsKey::listViewRowSize, qlonglong(49));
    setDisplayList(namedRecords(100));
    const QString file = path("wide.pdf");
    ASSERT_TRUE(
        writePictureListPdf(settings_, inventory, file, ExportPageSizeLetter, true, QPageSize(QPageSize::A4)).ok());
    EXPECT_EQ(pageTreeCount(readAll(file)), 4);  // (1400 - 17) / 50 = 27 rows a page
}

// ---- Writing and the export button ---------------------------------------------

class CannedSavePanel : public ExportSavePanel {
public:
    // Answers with a fixed path, or with nullopt for a cancelled panel. The proposed names are
    // kept, so a test can also tell whether the panel was asked at all.
    explicit CannedSavePanel(std::optional<QString> answer) : answer_(std::move(answer)) {}
    std::optional<QString> chooseSavePath(const QString& proposedName) override {
        proposed.push_back(proposedName);
        return answer_;
    }
    QStringList proposed;

private:
    std::optional<QString> answer_;
};

class ExportFailure : public ExportTest, public testing::WithParamInterface<long> {};

// The panel's answer lies in a folder that does not exist, so the write itself fails. Exactly one
// alert must follow, in each of the three formats, and the opener must not be called.
TEST_P(ExportFailure, MissingFolderIsReportedAndLeavesNoFileAndOpensNothing) {
    setPreference(SettingsKey::exportFormat, qlonglong(GetParam()));
    setDisplayList(namedRecords(3));
    const QString target = path("missing/list") + exportExtensionForFormat(GetParam());
    CannedSavePanel panel(target);
    RecordingOpener opener;
    exportButtonAction(settings_, services_, inventory, panel, opener);
    EXPECT_EQ(alerts_, QStringList{"Error saving the picture list."});
    EXPECT_TRUE(opener.opened.isEmpty());
    // Hidden entries are listed too, so a temporary file left behind would be found, as would a
    // "missing" folder made on the way.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(inventory.generatingPdfExport);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFailure, testing::Values(ExportFormatRTF, ExportFormatWord, ExportFormatPDF));

TEST_F(ExportTest, WritersReportAFailedWriteAsAnInputOutputErrorWithTheSystemsReason) {
    setDisplayList(namedRecords(2));
    const QString target = path("missing/list");
    // Both writers are called directly, without the button, to see the error itself: the code is
    // EIO for either, and the reason travels in the message.
    const Result<void> results[] = {writeExportData(target + ".rtf", "{\\rtf1}"),
                                    writePictureListPdf(settings_, inventory, target + ".pdf", ExportPageSizeA4, true)};
    for (const Result<void>& written : results) {
        EXPECT_EQ(written.code(), EIO);
        EXPECT_FALSE(written.message().isEmpty());
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(ExportTest, ExportButtonWritesChosenPathThenOpensIt) {
    setColumns({{12, 160}});
    setDisplayList(namedRecords(2));
    exportFormatAction(settings_, ExportFormatWord);
    const QString target = path("Untitled.doc");
    {
        // The block closes the file before the export starts, so the old contents are on disk when
        // they are replaced.
        QFile old(target);  // the user agreed in the panel to replace it
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    CannedSavePanel panel(target);
    RecordingOpener opener;
    exportButtonAction(settings_, services_, inventory, panel, opener);

    EXPECT_EQ(panel.proposed, QStringList{"Untitled.doc"});
    EXPECT_TRUE(alerts_.isEmpty());
    const QByteArray written = readAll(target);
    EXPECT_TRUE(written.startsWith("{\\rtf1"));  // RTF content under the .doc name
    EXPECT_TRUE(written.contains("Picture 2.tif"));
    EXPECT_EQ(opener.opened, QStringList{target});
    // One entry, hidden ones included: the export replaced the old file and left no temporary file
    // beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Untitled.doc"});

    // The same panel and opener are used again, so the count staying at 1 shows that the second
    // export was written but not opened.
    openExportedFileButtonAction(settings_, false);
    exportButtonAction(settings_, services_, inventory, panel, opener);
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(ExportTest, CancelledPanelWritesNothing) {
    setDisplayList(namedRecords(2));
    // nullopt is the cancelled panel. It was asked once, and a cancel is no error, so there is no
    // alert either.
    CannedSavePanel panel(std::nullopt);
    RecordingOpener opener;
    exportButtonAction(settings_, services_, inventory, panel, opener);
    EXPECT_EQ(panel.proposed.size(), 1);
    EXPECT_TRUE(alerts_.isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(ExportTest, EmptyLayoutRefusesBeforeAskingForAPath) {
    // This leaves the full list empty as well as the display list. The check must come before the
    // panel, so that nobody picks a path for nothing.
    setDisplayList({});
    CannedSavePanel panel(path("x.rtf"));
    RecordingOpener opener;
    exportButtonAction(settings_, services_, inventory, panel, opener);
    EXPECT_EQ(alerts_, QStringList{"There's no picture list to export."});
    EXPECT_TRUE(panel.proposed.isEmpty());
    EXPECT_FALSE(QFile::exists(path("x.rtf")));
}

}  // namespace
