// The PDF of the view on screen and the export popover's controls: every
// item of a long view lands on exactly one page as text, the view is put
// back, and the popover stores each control and writes through Export.
#include "CannotRunHere.h"
#include "RootSettings.h"
#include "browser/export/PictureListExportControls.h"
#include "browser/export/ViewPdfExport.h"
#include "core/settings/SettingsKeys.h"

#include "DefaultSettingsScope.h"
#include "RecordingOpener.h"
#include "TestApplication.h"
#include "core/PictureInventory.h"
#include "ui/PluginServices.h"

#include <gtest/gtest.h>

#include <poppler/qt6/poppler-qt6.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>

namespace {

// Returns one text per page, read by Poppler independently of the code that wrote the file. A null
// rectangle asks for the whole page. A file that cannot be loaded gives an empty list, so the
// checks on the page count fail.
QStringList pdfPageTexts(const QString& path) {
    QStringList pages;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) return pages;
    for (int i = 0; i < document->numPages(); ++i) pages << document->page(i)->text(QRectF());
    return pages;
}

// A page ends at the last top within its room: from 0 with 50 points the limit is 50, so it ends
// at 40. A top exactly on the limit counts. When no later top is in reach, the page is filled to
// the limit and the item is cut: 0 + 10 ends at 10.
TEST(ViewPdfExport, PagesEndAtTheTopOfTheItemThatDoesNotFit) {
    const std::vector<int> tops = {0, 20, 40, 60, 80};
    struct Case {
        int start, room, end;
    };
    for (const Case& c : {Case{0, 50, 40}, Case{40, 50, 80}, Case{0, 10, 10}, Case{80, 50, 130}, Case{0, 40, 40}})
        EXPECT_EQ(viewPageBreak(tops, c.start, c.room), c.end) << c.start << "+" << c.room;
}

TEST(ViewPdfExport, TheLastPageNeverHoldsOneRowAlone) {
    std::vector<int> fourteen;
    for (int i = 0; i < 14; ++i) fourteen.push_back(i * 20);
    const std::vector<int> thirteen(fourteen.begin(), fourteen.end() - 1);
    struct Case {
        std::vector<int> tops;
        int content, room;
        std::vector<int> starts;
    };
    // With room for 270 the plain break would be at 260, leaving the 14th row alone, so the last
    // page starts at 240 instead. In the longer run 240 moves back to 220 for the same reason.
    // With one item a page nothing can move, as the page before would be left empty. An item from
    // 500 to 1000 is cut at 800.
    const Case cases[] = {
        {fourteen, 280, 300, {0}},                  // fits
        {fourteen, 280, 270, {0, 240}},             // the 14th alone: the 13th goes along
        {thirteen, 260, 90, {0, 80, 160, 220}},     // the same at the end of a longer run
        {fourteen, 280, 140, {0, 140}},             // a fair split stays
        {{0, 200}, 400, 250, {0, 200}},             // one item a page: nothing to move
        {{0, 500}, 1000, 300, {0, 300, 500, 800}},  // a tall item runs over pages
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewPageStarts(c.tops, c.content, c.room), c.starts) << c.content << " in " << c.room;
}

TEST(ViewPdfExport, EveryItemOfALongViewIsPrintedOnceAsTextAndTheViewIsPutBack) {
    lumora_test::App();
    PictureInventory inventory;
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < 150; ++i) names << QStringLiteral("Picture %1.tif").arg(i, 3, 10, QLatin1Char('0'));
    QStringListModel model(names);
    QListView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    // Away from the top, so the check at the end can tell a restored position from one that was
    // merely reset to 0.
    view.verticalScrollBar()->setValue(7);

    const QString path = dir.filePath("view.pdf");
    ASSERT_TRUE(writeViewPdf(inventory, path, view, ExportPageSizeA4, true).ok());

    const QStringList pages = pdfPageTexts(path);
    EXPECT_GT(pages.size(), 1);
    const QString all = pages.join('\n');
    // Exactly one match per name: none would be a row lost at a page break, two a row printed on
    // both sides of it.
    for (const QString& name : names) EXPECT_EQ(all.count(name), 1) << name.toStdString();
    EXPECT_EQ(view.verticalScrollBar()->value(), 7);
    EXPECT_FALSE(inventory.generatingPdfExport);

    // Paper 6 puts the whole view on one page.
    ASSERT_TRUE(writeViewPdf(inventory, path, view, ExportPageSizeFitView, true).ok());
    EXPECT_EQ(pdfPageTexts(path).size(), 1);
}

// Black texts need white paper: a view in a dark window is printed on a
// light palette, and afterwards follows the window's palette again, roles
// of its own kept.
TEST(ViewPdfExport, ADarkViewIsPrintedOnWhitePaperAndFollowsThePaletteAfterwards) {
    lumora_test::App();
    PictureInventory inventory;
    QTemporaryDir dir;
    QWidget window;
    // The dark base is set on the window and only inherited by the view, while the highlight below
    // is set on the view itself. The export must leave both kinds of role as they were.
    QPalette dark = window.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, Qt::white);
    window.setPalette(dark);
    QStringListModel model(QStringList{"Harbour.jpg"});
    auto* view = new QListView(&window);
    view->setModel(&model);
    QPalette own = view->palette();
    own.setColor(QPalette::Highlight, Qt::transparent);
    view->setPalette(own);
    window.resize(300, 200);
    window.show();

    const QString path = dir.filePath("view.pdf");
    ASSERT_TRUE(writeViewPdf(inventory, path, *view, ExportPageSizeA4, true).ok());
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_TRUE(document && document->numPages() == 1);
    // At 72 dots per inch a pixel is a point, and the sampled pixel lies in the view's empty area,
    // below its single row.
    const QImage page = document->page(0)->renderToImage(72, 72);
    const QPoint inView(page.width() / 2, page.height() / 2);  // a view on one page sits in its middle
    EXPECT_GT(qGray(page.pixel(inView)), 240) << "printed on the dark base";

    EXPECT_EQ(view->palette().color(QPalette::Highlight), QColor(Qt::transparent));
    // A second, different base shows that the view still inherits: a light palette left behind, or
    // the old dark one pinned to the view, would not follow the window to 40.
    dark.setColor(QPalette::Base, QColor(40, 40, 40));
    window.setPalette(dark);
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(40, 40, 40));
}

// Answers with whatever `path` holds at the time of the call, so a test can hand the panel over
// first and choose the path later.
class RecordingSavePanel : public ExportSavePanel {
public:
    std::optional<QString> chooseSavePath(const QString& proposed) override {
        proposedNames << proposed;
        return path;
    }
    QString path;
    QStringList proposedNames;
};

TEST(PictureListExportControls, ControlsStoreTheirSettingsAndExportWritesAndOpens) {
    lumora_test::App();
    PictureInventory inventory;
    // Must stand before the controls are made and loaded, so that they start from the default
    // settings.
    DefaultSettingsScope settings;
    QTemporaryDir dir;
    PicInfo picture;
    picture.pictureID = 1;
    picture.fileNameString = "Harbour.jpg";
    inventory.fullPicList = inventory.displayPicList = {picture};
    inventory.fullPicCount = inventory.displayPicCount = 1;

    RecordingSavePanel savePanel;
    RecordingOpener opener;
    QStringListModel model(QStringList{"Harbour.jpg"});
    QListView view;
    view.setModel(&model);
    view.show();
    PluginServices services;
    PictureListExportControls controls(inventory, PreferenceAccess(lumora_test::RootSettings()), services, savePanel,
                                       opener, [&view] { return &view; });
    controls.loadControls();
    EXPECT_EQ(controls.fileNameField()->text(), "Untitled.rtf");
    EXPECT_FALSE(controls.pagePopUp()->isEnabled());

    controls.formatPopUp()->setCurrentIndex(ExportFormatPDF);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    emit controls.formatPopUp()->activated(ExportFormatPDF);
    EXPECT_EQ(controls.fileNameField()->text(), "Untitled.pdf");
    EXPECT_TRUE(controls.pagePopUp()->isEnabled());
    controls.landscapeButton()->click();
    EXPECT_FALSE(lumora_test::RootGlobals().getPreferencesValue().value(SettingsKey::exportPortrait).toBool());
    controls.fileNameField()->selectAll();
    // Replaces the selected text as an edit would; setText() would not emit textEdited().
    controls.fileNameField()->insert("List.pdf");

    savePanel.path = dir.filePath("List.pdf");
    controls.exportButton()->click();
    EXPECT_EQ(savePanel.proposedNames, QStringList{"List.pdf"});
    EXPECT_EQ(opener.opened, QStringList{savePanel.path});
    EXPECT_TRUE(pdfPageTexts(savePanel.path).join(' ').contains("Harbour.jpg"));

    // Not opened afterwards once the box is cleared.
    controls.openExportedFileButton()->click();
    controls.exportButton()->click();
    EXPECT_EQ(opener.opened.size(), 1);
}

// The ".doc" holds RTF; LibreOffice Writer must read it as a formatted
// document, not as plain text.
TEST(PictureListExportControls, WordDocumentOpensInLibreOfficeAsAFormattedDocument) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        CANNOT_RUN_HERE() << "soffice is not installed (scripts/setup.sh installs LibreOffice Writer)";
    lumora_test::App();
    PictureInventory inventory;
    DefaultSettingsScope settings;
    QTemporaryDir dir;
    PicInfo picture;
    picture.fileNameString = "Harbour.jpg";
    inventory.fullPicList = inventory.displayPicList = {picture};
    inventory.fullPicCount = inventory.displayPicCount = 1;
    lumora_test::RootGlobals().getPreferencesValue().insert(SettingsKey::exportFormat, qlonglong(ExportFormatWord));
    const QString doc = dir.filePath("List.doc");
    ASSERT_TRUE(savePictureListExport(PreferenceAccess(lumora_test::RootSettings()), inventory, doc).ok());

    QProcess office;
    office.setProgram(soffice);
    // A profile of its own in the temporary folder keeps the user's LibreOffice settings out of
    // the test, and keeps a running LibreOffice from taking over the conversion.
    office.setArguments({"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless", "--convert-to", "pdf",
                         "--outdir", dir.path(), doc});
    office.start();
    // False when the program does not start or takes longer than two minutes.
    ASSERT_TRUE(office.waitForFinished(120000));
    // The converter names its output after the source, so List.doc becomes List.pdf in the folder
    // given by --outdir. Read as plain text, the document would show its control words on the
    // page.
    const QString text = pdfPageTexts(dir.filePath("List.pdf")).join(' ');
    EXPECT_TRUE(text.contains("Harbour.jpg"));
    EXPECT_FALSE(text.contains("\\rtf1")) << "read as plain text";
}

}  // namespace
