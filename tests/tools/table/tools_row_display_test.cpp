/*
 * Turns picture records into row displays and checks the texts, colours and flags that a table row
 * would show, without making a widget. The tests start from the plain record(), set the status
 * fields of one tool's area, and pass the record with that tool's mode to BuildToolsRowDisplay.
 * The tool number decides which status fields count: the search status for 0 and 1, the link
 * status for 3 to 6, and the rename pair for 8. The remaining tests look at the part common to the
 * tools, at the found files, and at how names with direction controls and symbol glyphs are shown.
 */
#include "QtTextPrinters.h"
#include "RegisteredTool.h"
#include "tools/RegisteredTools.h"
#include "tools/look/ToolsSymbols.h"
#include "tools/search/SearchRowDisplay.h"
#include "tools/table/ToolsRowDisplay.h"

#include <gtest/gtest.h>

namespace {

using Role = ToolsColorRole;

// Base record for the tests, with a value in each field that the common part of a row prints. The
// tool status fields are left at their defaults, so a test sets just those it is about.
PicInfo record() {
    PicInfo r;
    r.pictureID = 9;
    r.fileNameString = "pic.tif";
    r.pictureStatusString = "OK";
    r.pageNumberString = "3";
    r.formatString = "TIFF";
    r.colorModelString = "CMYK";
    r.folderString = "Images";
    r.volumeString = "Work";
    return r;
}

// The tool-area status of every tool and row state.
TEST(ToolsRowDisplay, StatusTextAndColourByToolAndState) {
    // Each case gives the four status fields and the expected line. For tool 8 renameRun is looked
    // at first: 0 waits for a scan, 3, 4 and 5 are outcomes of their own, and with 1 the
    // renameType picks the text. The same link status can read differently by tool: 14 is "Swap
    // failed" for tool 3 and "Move failed" for tool 4.
    const struct {
        long toolsType;
        long search, link, renameRun, renameType;
        const char* text;
        Role color;
        bool spinning;
    } cases[] = {
        {0, 0, 0, 0, 0, "Ready to locate", Role::Label, false},
        {0, 1, 0, 0, 0, "No search folder", Role::Red, false},
        {0, 2, 0, 0, 0, "N/A", Role::Secondary, false},
        {0, 3, 0, 0, 0, "", Role::Label, false},  // not missing: stays empty
        {0, 5, 0, 0, 0, "\u274C Not Found", Role::Red, false},
        {0, 6, 0, 0, 0, "\u2705 Relinked", Role::Green, false},
        {0, 7, 0, 0, 0, "\u274C Relinking Failed", Role::Red, false},
        {1, 0, 0, 0, 0, "Can be relinked to any found file", Role::Secondary, false},
        {1, 1, 0, 0, 0, "No search folder", Role::Red, false},
        {1, 7, 0, 0, 0, "\u274C Relinking Failed", Role::Red, false},
        {3, 0, 2, 0, 0, "Ready to scan", Role::Label, false},
        {3, 0, 10, 0, 0, "\u274C Not Found", Role::Red, false},
        {3, 0, 11, 0, 0, "Scanning\u2026", Role::Label, true},
        {3, 0, 12, 0, 0, "No swap folder", Role::Red, false},
        {3, 0, 13, 0, 0, "\u2705 Swapped and relinked", Role::Green, false},
        {3, 0, 14, 0, 0, "\u274C Swap failed", Role::Red, false},
        {4, 0, 0, 0, 0, "Can be moved", Role::Label, false},
        {5, 0, 0, 0, 0, "Can be copied", Role::Label, false},
        {6, 0, 0, 0, 0, "Can be collected", Role::Label, false},
        {4, 0, 3, 0, 0, "No destination folder selected", Role::Red, false},
        {5, 0, 7, 0, 0, "Excluded by file extension", Role::Red, false},
        {6, 0, 5, 0, 0, "Duplicate file would be created", Role::Red, false},
        {6, 0, 13, 0, 0, "\u2705 Collected", Role::Green, false},
        {4, 0, 14, 0, 0, "\u274C Move failed", Role::Red, false},
        // Files and destinations the tools leave alone.
        {3, 0, 17, 0, 0, "In a hidden folder", Role::Red, false},
        {4, 0, 16, 0, 0, "In a system folder", Role::Red, false},
        {5, 0, 15, 0, 0, "Not a picture file", Role::Red, false},
        {6, 0, 18, 0, 0, "Protected destination folder", Role::Red, false},
        {8, 0, 0, 1, 18, "Not a picture file", Role::Red, false},
        {8, 0, 0, 1, 20, "In a hidden folder", Role::Red, false},
        {8, 0, 0, 0, 0, "Ready to scan", Role::Label, false},
        {8, 0, 0, 1, 0, "No change", Role::Label, false},
        {8, 0, 0, 1, 1, "Ready to rename as:", Role::Label, false},
        {8, 0, 0, 1, 5, "Ruled out", Role::Accent, false},
        {8, 0, 0, 1, 12, "Illegal ':' character", Role::Red, false},
        {8, 0, 0, 3, 0, "Missing image", Role::Red, false},
        {8, 0, 0, 4, 0, "\u2705 Renamed and relinked", Role::Green, false},
        {8, 0, 0, 5, 0, "\u274C Rename failed", Role::Red, false},
        // A result of another tool's area does not show.
        {8, 7, 14, 1, 0, "No change", Role::Label, false},
    };
    for (const auto& c : cases) {
        // A new record for each case keeps the status of one case out of the next.
        PicInfo r = record();
        // Search status 3 belongs to a picture that is not missing, so that case alone gets
        // picture status 0; the others run as missing.
        r.pictureStatus = c.search == 3 ? 0 : 1;
        r.search_foundStatus = c.search;
        r.link_relinkStatus = c.link;
        r.rename_relinkStatus = c.renameRun;
        r.renameType = c.renameType;
        const ToolsRowDisplay d = BuildToolsRowDisplay(r, Tool(c.toolsType));
        // Names the failing case, as the loop shares its expectations: the case {3, 0, 10, 0, 0}
        // prints as "tool 3 states 0/10/0/0".
        const QString where = QStringLiteral("tool %1 states %2/%3/%4/%5")
                                  .arg(c.toolsType)
                                  .arg(c.search)
                                  .arg(c.link)
                                  .arg(c.renameRun)
                                  .arg(c.renameType);
        EXPECT_EQ(d.toolStatus.text, QString::fromUtf8(c.text)) << qPrintable(where);
        EXPECT_EQ(d.toolStatus.color, c.color) << qPrintable(where);
        EXPECT_EQ(d.spinning, c.spinning) << qPrintable(where);
    }
}

TEST(ToolsRowDisplay, CommonPart) {
    // Status 0 is green, 1 red and the other listed values brown. Revealing is open for 0 and 2
    // alone, so the colour does not tell whether it is enabled. The instances text needs a count
    // above zero: 3 gives "+3 instances", 1 the singular form, and both 0 and -1 give nothing.
    const struct {
        long status;
        long occurrencies;
        Role statusColor;
        bool reveal;
        const char* instances;
    } cases[] = {
        {0, 0, Role::Green, true, ""},
        {1, 1, Role::Red, false, "\U001003ED +1 instance"},
        {2, 3, Role::Brown, true, "\U001003ED +3 instances"},
        {7, -1, Role::Brown, false, ""},
        {8, 0, Role::Brown, false, ""},
        {20, 0, Role::Brown, false, ""},
    };
    for (const auto& c : cases) {
        PicInfo r = record();
        r.pictureStatus = c.status;
        r.occurrenciesCount = c.occurrencies;
        const ToolsRowDisplay d = BuildToolsRowDisplay(r, Tool(9));  // no tool: common part only
        EXPECT_EQ(d.status.color, c.statusColor) << c.status;
        EXPECT_EQ(d.revealEnabled, c.reveal) << c.status;
        EXPECT_EQ(d.occurrencesText, QString::fromUtf8(c.instances)) << c.status;
        EXPECT_EQ(d.tab, ToolsRowTab::None);
    }
    // With a tool of the search segment the same record also gets a tab. Page, format and colour
    // model are joined by bars, and folder and volume each carry their own glyph.
    const ToolsRowDisplay d = BuildToolsRowDisplay(record(), Tool(0));
    EXPECT_EQ(d.pageText, "Page 3 | TIFF | CMYK");
    EXPECT_EQ(d.imageInfoText, QString::fromUtf8("\U00100216 Images | \U00100903 Work"));
    EXPECT_EQ(d.tab, ToolsRowTab::Search);
}

TEST(ToolsRowDisplay, LocateCandidates) {
    PicInfo r = record();
    r.pictureStatus = 1;
    r.search_foundStatus = 4;
    // The number beside each path picks the symbol in the list of choices checked below: 1 and 2
    // have symbols of their own, while 103 is shown as 3.
    r.search_FoundList = {{"/v/A/pic.tif", 1}, {"/v/B/pic-2.tif", 2}, {"/v/C/pix.tif", 103}};
    // The step buttons follow the shown index within three files: 0 has no previous, 1 has both,
    // and 2 has no next. The folder text is just the last folder, so "/v/B/pic-2.tif" gives "B".
    const struct {
        long shown;
        bool previous, next;
        const char* folder;
    } cases[] = {{0, false, true, "\U00100216 A"}, {1, true, true, "\U00100216 B"}, {2, true, false, "\U00100216 C"}};
    for (const auto& c : cases) {
        r.search_foundShownIndex = c.shown;
        const ToolsRowDisplay d = BuildToolsRowDisplay(r, Tool(0));
        EXPECT_EQ(d.previousEnabled, c.previous) << c.shown;
        EXPECT_EQ(d.nextEnabled, c.next) << c.shown;
        EXPECT_EQ(d.foundFolder.text, QString::fromUtf8(c.folder));
        // The path stays complete, although the row prints only the name and the last folder.
        EXPECT_EQ(d.foundPath, r.search_FoundList[c.shown].foundFilePath);
        EXPECT_EQ(d.shownChoice, c.shown);
        EXPECT_EQ(d.foundCount.text, "3 found");
        EXPECT_EQ(d.toolStatus.text, QString::fromUtf8("\U00100185 Found \u2013 Ready to relink with:"));
        EXPECT_TRUE(d.toolStatus.bold && d.dividerVisible && d.pathButtonVisible);
    }
    // The shown index is still 2 from the loop, yet the choices list all three files in their
    // stored order.
    const ToolsRowDisplay d = BuildToolsRowDisplay(r, Tool(0));
    ASSERT_EQ(d.choices.size(), 3);
    EXPECT_EQ(d.choices[0], (ToolsFoundChoice{"pic.tif", "checkmark.circle", Role::Green}));
    EXPECT_EQ(d.choices[1], (ToolsFoundChoice{"pic-2.tif", "checkmark.seal", Role::Orange}));
    EXPECT_EQ(d.choices[2], (ToolsFoundChoice{"pix.tif", "3.circle", Role::Accent}));
    // Numbers below a hundred go into the symbol name as they are, so 7 gives "7.circle".
    EXPECT_EQ(FoundChoiceFor({"/x", 7}).symbolName, "7.circle");

    // A shown index past the list selects nothing and claims no path.
    r.search_foundShownIndex = 5;
    const ToolsRowDisplay past = BuildToolsRowDisplay(r, Tool(0));
    EXPECT_EQ(past.shownChoice, -1);
    EXPECT_TRUE(past.foundPath.isEmpty());
    EXPECT_FALSE(past.nextEnabled);
}

TEST(ToolsRowDisplay, FindOneShowsTheResultOnlyOnTheSingleSelectedRow) {
    PicInfo r = record();
    r.pictureStatus = 1;
    // The first flag is false here, and the chosen file stays hidden although a result and its
    // path are passed in.
    EXPECT_FALSE(BuildToolsRowDisplay(r, Tool(1), {false, true, "/f/x.tif"}).foundFolder.visible);
    // With the first flag set but no result, the folder line carries the hint on where to search.
    const ToolsRowDisplay noResult = BuildToolsRowDisplay(r, Tool(1), {true, false, QString()});
    EXPECT_EQ(noResult.foundFolder.text, "<< Search for a file on the left sidebar");
    // The search status in the record is untouched, so the ready line comes from the passed
    // selection alone. Its path also supplies the folder "Sub" and the single choice "x.tif".
    const ToolsRowDisplay ready = BuildToolsRowDisplay(r, Tool(1), {true, true, "/f/Sub/x.tif"});
    EXPECT_EQ(ready.toolStatus.text, QString::fromUtf8("\U00100185 Ready to relink with:"));
    EXPECT_EQ(ready.toolStatus.color, Role::Green);
    EXPECT_EQ(ready.foundFolder.text, QString::fromUtf8("\U00100216 Sub"));
    ASSERT_EQ(ready.choices.size(), 1);
    EXPECT_EQ(ready.choices[0].title, "x.tif");
}

TEST(ToolsRowDisplay, SwapFoundFileAndResults) {
    PicInfo r = record();
    // Status 8 is a found swap file. Its name, folder and path are all taken from
    // link_swapFilePath.
    r.link_relinkStatus = 8;
    r.link_swapFilePath = "/s/New/pic.psd";
    ToolsRowDisplay d = BuildToolsRowDisplay(r, Tool(3));
    EXPECT_EQ(d.foundFileName, (ToolsText{"pic.psd", Role::Green, false, true}));
    EXPECT_EQ(d.foundFolder.text, QString::fromUtf8("\U00100216 New"));
    EXPECT_EQ(d.foundPath, "/s/New/pic.psd");

    // Status 9 finds the file the box already uses: the same name is shown, but in the secondary
    // colour instead of green.
    r.link_relinkStatus = 9;
    d = BuildToolsRowDisplay(r, Tool(3));
    EXPECT_EQ(d.toolStatus, (ToolsText{QString::fromUtf8("Found \u2013 Same file"), Role::Secondary, true, true}));
    EXPECT_EQ(d.foundFileName.color, Role::Secondary);

    // A failure puts its message in place of the found file. The swap path is still set in the
    // record, so the status, not an empty path, hides the name, folder and path button.
    r.link_relinkStatus = 14;
    r.link_relinkErrorMessage = "Import failed.";
    d = BuildToolsRowDisplay(r, Tool(3));
    EXPECT_EQ(d.error, (ToolsText{"Import failed.", Role::Red, false, true}));
    EXPECT_FALSE(d.foundFileName.visible || d.foundFolder.visible || d.pathButtonVisible);

    // Status 13 shares the message field with the failure above. An empty message shows no line,
    // and a filled one is a note in the secondary colour.
    r.link_relinkStatus = 13;
    r.link_relinkErrorMessage.clear();
    EXPECT_FALSE(BuildToolsRowDisplay(r, Tool(3)).error.visible);
    r.link_relinkErrorMessage = "2 instance(s) also relinked";
    EXPECT_EQ(BuildToolsRowDisplay(r, Tool(3)).error,
              (ToolsText{"2 instance(s) also relinked", Role::Secondary, false, true}))
        << "a success note, not a failure";
}

TEST(ToolsRowDisplay, RenamePlanShowsTheNewName) {
    PicInfo r = record();
    r.rename_relinkStatus = 1;
    r.renamedName = "new.tif";
    // Type 1 is a name that will be used, shown in green with the icon. Type 10 keeps the planned
    // name visible but disabled and without the icon, and type 0 hides it even though renamedName
    // is still filled.
    r.renameType = 1;
    ToolsRowDisplay d = BuildToolsRowDisplay(r, Tool(8));
    EXPECT_EQ(d.renamedName, (ToolsText{"new.tif", Role::Green, false, true}));
    EXPECT_TRUE(d.renameIconVisible);
    r.renameType = 10;
    d = BuildToolsRowDisplay(r, Tool(8));
    EXPECT_EQ(d.renamedName, (ToolsText{"new.tif", Role::Disabled, false, true}));
    EXPECT_FALSE(d.renameIconVisible);
    r.renameType = 0;
    EXPECT_FALSE(BuildToolsRowDisplay(r, Tool(8)).renamedName.visible);
}

// A name that reverses its own end ("photo<RLO>gpj.exe" reads "photoexe.jpg")
// shows the reversal mark and its real order wherever the row names a file.
TEST(ToolsRowDisplay, NamesShowTheirDirectionControls) {
    // U+202E, U+202D and U+2067 change the direction of the text after them without being visible.
    // Each is replaced by one U+FFFD, so the other characters keep their stored order and the real
    // ending ".exe" stays at the end.
    const QString spoofed = QStringLiteral("photo\u202Egpj.exe");
    const QString shown = QStringLiteral("photo\uFFFDgpj.exe");
    PicInfo r = record();
    r.fileNameString = spoofed;
    r.folderString = QStringLiteral("in\u2067box");
    r.link_relinkStatus = 8;
    r.link_swapFilePath = QStringLiteral("/p/\u202Dfolder/") + spoofed;
    ToolsRowDisplay d = BuildToolsRowDisplay(r, Tool(3));
    EXPECT_EQ(d.fileName, shown);
    EXPECT_TRUE(d.imageInfoText.contains(QStringLiteral("in\uFFFDbox")));
    EXPECT_EQ(d.foundFileName.text, shown);
    EXPECT_TRUE(d.foundFolder.text.endsWith(QStringLiteral("\uFFFDfolder")));
    EXPECT_EQ(d.foundPath, r.link_swapFilePath);  // the file itself, as it is named

    // The rename fields are set beside the link fields from above; tool 8 reads its own.
    r.rename_relinkStatus = 1;
    r.renameType = 1;
    r.renamedName = spoofed;
    EXPECT_EQ(BuildToolsRowDisplay(r, Tool(8)).renamedName.text, shown);
    EXPECT_EQ(FoundChoiceFor({r.link_swapFilePath, 1}).title, shown);
}

// Known glyph code points map to symbol names, and an ordinary letter gives an empty name, which
// lets a caller tell text from symbols.
TEST(ToolsRowDisplay, GlyphSymbols) {
    EXPECT_EQ(SymbolNameForGlyph(0x100185), "checkmark.circle.fill");
    EXPECT_EQ(SymbolNameForGlyph(0x100216), "folder");
    EXPECT_TRUE(SymbolNameForGlyph(U'a').isEmpty());
}

}  // namespace
