/*
 * Pins down the outward behaviour of a few small Qt widgets and helper functions: restoring the
 * enabled state of child controls, checking typed integers, describing a picture file, showing a
 * hover popover and choosing row colours. The tests start with lumora_test::App(), since QWidget
 * and QPixmap need an application object. They then call the objects directly or push events
 * through sendEvent, which returns after the handler has run, so results can be checked at once
 * without an event loop. The row colours also depend on a program-wide flag, which its test must
 * put back.
 */
#include "core/widgets/SmallViews.h"

#include "core/PluginFixture.h"
#include "core/ProgramState.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(StatePreservingBoxTest, EnableGivesBackExactlyWhatWasEnabled) {
    lumora_test::App();
    StatePreservingBox box;
    // The line edit sits one level deeper than the check box, so the box has to reach nested
    // controls and not just its direct children.
    auto* inner = new QWidget(&box);
    auto* field = new QLineEdit(inner);
    auto* check = new QCheckBox(&box);
    field->setEnabled(false);

    box.setControlsEnabled(false);
    EXPECT_FALSE(check->isEnabled());
    box.setControlsEnabled(false);  // a second disable records the disabled flags
    box.setControlsEnabled(true);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(field->isEnabled());

    field->setEnabled(false);
    check->setEnabled(true);
    // Enabling a parent does not enable a child that was itself disabled, so the box now holds a
    // mix: field off, check and inner on.
    inner->setEnabled(true);
    box.setControlsEnabled(false);
    EXPECT_EQ(box.storedControlStates().value(field), false);
    EXPECT_EQ(box.storedControlStates().value(check), true);
    // Deleting a child also takes it off its parent's list, so the box will not delete it again.
    // The recorded state still has its old address as a key, which must not be followed.
    delete check;  // a control gone meanwhile is skipped
    box.setControlsEnabled(true);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
}

TEST(NumberFormatterTest, IntegerEditsWithinRange) {
    lumora_test::App();
    const NumberFormatterSubclass formatter(0, 9999);
    struct Case {
        const char* name;
        QString original;
        int originalStart;
        QString partial;
        int proposedStart;
        QString error;  // empty: accepted
    };
    // The partial string is the whole text after the edit, and each start is a cursor position.
    // "40960" fails because it exceeds 9999, while "4096" lies inside the range.
    const std::vector<Case> cases = {
        {"letter after digits", "12", 2, "12a", 3, "Input is not an integer"},
        {"four digits pasted", "", 0, "4096", 4, ""},
        {"five digits pasted", "", 0, "40960", 5, "Input is out of range"},
        {"deletion", "4096", 4, "409", 3, ""},
        {"all deleted reads as 0", "4", 1, "", 0, ""},
        {"minus sign", "", 0, "-1", 2, "Input is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from "unset" proves that an accepted edit clears the message instead of leaving
        // it untouched.
        QString error = QStringLiteral("unset");
        const bool accepted =
            formatter.isPartialStringValid(c.partial, c.proposedStart, c.original, c.originalStart, &error);
        EXPECT_EQ(accepted, c.error.isEmpty());
        EXPECT_EQ(error, c.error);
    }
    // An empty text reads as 0, which was fine for 0 to 9999 but lies below 10 here, so deleting
    // the last digit is refused.
    const NumberFormatterSubclass from10(10, 20);
    QString error;
    EXPECT_FALSE(from10.isPartialStringValid(QString(), 0, QStringLiteral("1"), 1, &error));
    EXPECT_EQ(error, QStringLiteral("Input is out of range"));
}

TEST(ThumbnailFactsTest, FormatAndColourFromFileContents) {
    lumora_test::App();
    QTemporaryDir dir;
    QImage gray(4, 4, QImage::Format_Grayscale8);
    gray.fill(128);
    ASSERT_TRUE(gray.save(dir.filePath("scan.png"), "PNG"));
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    // The format is named explicitly because Qt has no suffix to infer it from. The expected label
    // is then the plain "Image", though the colour is still found.
    ASSERT_TRUE(rgb.save(dir.filePath("noextension"), "PNG"));
    QFile eps(dir.filePath("art.eps"));
    ASSERT_TRUE(eps.open(QIODevice::WriteOnly));
    eps.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");
    eps.close();

    struct Case {
        const char* file;
        QString start;
    };
    for (const Case& c : {Case{"scan.png", "\nPNG | Gray | "}, Case{"noextension", "\nImage | RGB | "},
                          Case{"art.eps", "\nUnknown format | Unknown color | "}}) {
        SCOPED_TRACE(c.file);
        const ThumbnailFacts facts = ThumbnailFactsForPath(dir.filePath(c.file));
        EXPECT_EQ(facts.fileName, QString::fromLatin1(c.file));
        EXPECT_TRUE(facts.details.startsWith(c.start)) << facts.details.toStdString();
        EXPECT_TRUE(facts.details.contains(" KB\nModified: ")) << facts.details.toStdString();
    }
    EXPECT_TRUE(ThumbnailFactsForPath(dir.filePath("gone.png")).details.endsWith("Modified: Unknown date"));
    // A FIFO in a picture's place is never opened for reading (that would wait).
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    // The .png suffix alone must not earn the label PNG.
    EXPECT_TRUE(ThumbnailFactsForPath(dir.filePath("pipe.png")).details.startsWith("\nUnknown format | "));
}

TEST(ThumbnailToolTipTest, PopoverOnlyWithImage) {
    lumora_test::App();
    ThumbnailToolTip tip;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&tip, &enter);
    EXPECT_EQ(tip.popover(), nullptr);

    QPixmap image(16, 16);
    image.fill(Qt::blue);
    tip.setImage(image);
    // sendEvent leaves ownership with the caller, so the same stack event can be delivered twice.
    QApplication::sendEvent(&tip, &enter);
    ASSERT_NE(tip.popover(), nullptr);
    EXPECT_EQ(tip.popover()->findChild<QLabel*>(QStringLiteral("facts")), nullptr) << "no path, image alone";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tip, &leave);
    EXPECT_EQ(tip.popover(), nullptr);
}

TEST(RowViewsTest, ColoursFollowPdfExportAndRowKind) {
    lumora_test::App();
    // The tolerance absorbs rounding of the alpha channel: 0.1 of 255 is 25.5, and 26 / 255 is
    // about 0.102.
    EXPECT_NEAR(TableRowSubclass::backgroundColor().alphaF(), 0.1, 0.005);
    Inventory().generatingPdfExport = true;
    EXPECT_NEAR(TableRowSubclass::backgroundColor().alphaF(), 0.8, 0.005);
    // The flag outlives this test, so leaving it set would change the colours seen by later tests
    // in the same process.
    Inventory().generatingPdfExport = false;

    SearchTableHighlight row;
    EXPECT_EQ(row.selectionColor(), QColor(0x00, 0x7A, 0xFF));
    // The name changes after construction, so the colour cannot be settled in the constructor.
    row.setObjectName(QStringLiteral("MyFolderTableRow"));
    EXPECT_NE(row.selectionColor(), QColor(0x00, 0x7A, 0xFF));
    EXPECT_FALSE(TableRowSubclass().isEmphasized());
}

}  // namespace
