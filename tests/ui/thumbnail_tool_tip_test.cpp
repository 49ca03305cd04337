// The hover popover of the found files: the facts under the picture for
// each kind of file, and the popover that opens on an icon and closes off it.
#include "ui/ThumbnailToolTip.h"

#include "TestApplication.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the full path. The file is closed, and its bytes flushed, when the local QFile goes out
// of scope.
QString Written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// Saves an 8 by 8 picture and returns its path. The type is passed separately from the name, so a
// file without an extension can still be a real PNG.
QString Image(const QTemporaryDir& dir, const QString& name, QImage::Format format, const char* type) {
    QImage image(8, 8, format);
    // An indexed image needs its colour table before it is filled: the 1 below is then an index,
    // here red, whereas in the other formats it is a raw pixel value.
    if (format == QImage::Format_Indexed8) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    image.fill(1);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, type)) << qPrintable(name);
    return path;
}

// The start of a JPEG whose one frame has four components (CMYK).
QByteArray CmykJpegHeader() {
    return QByteArray::fromHex(
        "FFD8"                                            // start of image
        "FFE000104A46494600010100000100010000"            // JFIF
        "FFC00014080008000804011100021100031100041100");  // frame: 8 x 8, 4 components
}

// The format name follows the extension (TIF, not TIFF) once the file is recognised as a picture,
// and falls back to "Image" without one. The JPEG is a bare header with no image data, so its
// colour model has to come from the header. Files that are not readable pictures lose both facts,
// whatever their extension says.
TEST(ThumbnailFacts, FormatAndColourModelByWhatTheFileHolds) {
    lumora_test::App();
    QTemporaryDir dir;
    const struct {
        QString path;
        const char* format;
        const char* colorModel;
    } cases[] = {
        {Image(dir, "photo.png", QImage::Format_RGB32, "PNG"), "PNG", "RGB"},
        {Image(dir, "photo", QImage::Format_RGB32, "PNG"), "Image", "RGB"},  // no extension
        {Image(dir, "scan.tif", QImage::Format_Grayscale8, "TIFF"), "TIF", "Gray"},
        {Image(dir, "logo.png", QImage::Format_Indexed8, "PNG"), "PNG", "Indexed"},
        {Written(dir, "print.jpg", CmykJpegHeader()), "JPG", "CMYK"},
        {Written(dir, "vector.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"), "Unknown format",
         "Unknown color"},
        {Written(dir, "page.pdf", "%PDF-1.4\n%%EOF\n"), "Unknown format", "Unknown color"},
        {dir.filePath("gone.tif"), "Unknown format", "Unknown color"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ThumbnailFacts facts = ThumbnailFactsFor(c.path);
        EXPECT_EQ(facts.format, QLatin1String(c.format));
        EXPECT_EQ(facts.colorModel, QLatin1String(c.colorModel));
    }
    // A missing file still gives its name, taken from the path, but neither size nor date.
    const ThumbnailFacts gone = ThumbnailFactsFor(dir.filePath("gone.tif"));
    EXPECT_EQ(gone.fileName, "gone.tif");
    EXPECT_TRUE(gone.fileSize.isEmpty());
    EXPECT_EQ(gone.modified, "Unknown date");
    // Written by the table above. It exists without being a readable picture, so size and date are
    // known while format and colour are not.
    const ThumbnailFacts pdf = ThumbnailFactsFor(dir.filePath("page.pdf"));
    EXPECT_FALSE(pdf.fileSize.isEmpty());
    EXPECT_NE(pdf.modified, "Unknown date");
    EXPECT_EQ(ThumbnailFactsText(pdf),
              QStringLiteral("Unknown format | Unknown color | %1\nModified: %2").arg(pdf.fileSize, pdf.modified));
}

// Hands the move straight to the viewport, so the result does not depend on where the real pointer
// is.
void MoveTo(QWidget* viewport, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

// Three rows cover a path with a picture, a path without one, and no path at all. The pointer
// visits them in turn, and the popover must follow each move before sendEvent returns, as no event
// loop runs in between.
TEST(ThumbnailToolTip, OpensOnAnIconWithItsPictureAndFactsAndClosesOffIt) {
    lumora_test::App();
    QTemporaryDir dir;
    const QString path = Image(dir, "Harbour.png", QImage::Format_RGB32, "PNG");
    QListWidget list;
    list.setIconSize({32, 32});
    for (const QString& tip : {path, dir.filePath("none.png"), QString()}) {
        auto* item = new QListWidgetItem(QStringLiteral("row"), &list);
        item->setToolTip(tip);
    }
    list.resize(300, 200);
    // Shown so that the rows are laid out and visualRect() gives usable rectangles.
    list.show();
    // Treats the icon as a square at the left of the row, as wide as the row is high. The popover
    // and the test share this function, so they agree on where the icon is.
    const auto iconOf = [&list](const QModelIndex& index) {
        const QRect row = list.visualRect(index);
        return QRect(row.topLeft(), QSize(row.height(), row.height()));
    };
    // A picture for every path but one; the row without a path still has one.
    const ThumbnailToolTip hover(&list, iconOf, [&](const QString& file) {
        // A null image means there is no picture. The row without a path asks with a different
        // string and so receives one.
        if (file == dir.filePath("none.png")) return QImage();
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        return picture;
    });
    QWidget* viewport = list.viewport();
    const auto iconCentre = [&](int row) { return iconOf(list.model()->index(row, 0)).center(); };

    MoveTo(viewport, iconCentre(0));
    ASSERT_TRUE(hover.popover());
    EXPECT_TRUE(hover.popover()->isVisible());
    QStringList texts;
    QSize pictureSize;
    // A label with a pixmap is the picture; the others are text. The two text labels expected
    // below are the file name and the line of facts.
    for (QLabel* label : hover.popover()->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            pictureSize = label->pixmap().size();
        else
            texts << label->text();
    }
    EXPECT_EQ(pictureSize, QSize(120, 80));  // unscaled
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Harbour.png");
    EXPECT_TRUE(texts[1].startsWith("PNG | RGB | ")) << texts[1].toStdString();

    // Off the icon, on the row's name: closed.
    MoveTo(viewport, iconCentre(0) + QPoint(150, 0));
    EXPECT_FALSE(hover.popover());
    // No picture: no popover.
    MoveTo(viewport, iconCentre(1));
    EXPECT_FALSE(hover.popover());
    // No path: the picture alone.
    MoveTo(viewport, iconCentre(2));
    ASSERT_TRUE(hover.popover());
    int textLabels = 0;
    // Counts the labels without a pixmap, which are the text labels.
    for (QLabel* label : hover.popover()->findChildren<QLabel*>()) textLabels += label->pixmap().isNull();
    EXPECT_EQ(textLabels, 0);
    // The pointer was last on an icon with an open popover, so the leave event alone must close
    // it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(hover.popover());
}

}  // namespace
