/*
 * Tests a reader that loads image files in the background and hands each result over in a signal
 * with the request's ID and the image. A newer request replaces an older one, and a file above the
 * size limit is answered with a null image. The signal arrives through the event loop, so the
 * tests wait for it.
 */
#include "browser/thumbnails/BackgroundPreviewReader.h"

#include "BrowserTestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A plain colour for each file lets a test tell from one pixel which file an image came from.
QString writePng(const QTemporaryDir& dir, const QString& name, const QColor& colour) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

}  // namespace

TEST(BackgroundPreviewReader, OnlyTheLatestRequestIsDelivered) {
    browser_test::App();
    QTemporaryDir dir;
    const QString first = writePng(dir, "first.png", Qt::red);
    const QString second = writePng(dir, "second.png", Qt::blue);
    BackgroundPreviewReader reader;
    QSignalSpy ready(&reader, &BackgroundPreviewReader::previewReady);
    reader.request(1, first, QSize(100, 100));
    reader.request(2, second, QSize(100, 100));
    ASSERT_TRUE(ready.wait(5000));
    // The wait above ends with the first signal. This pause gives a late result of the first
    // request time to arrive and be counted.
    QTest::qWait(100);
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready.first().at(0).toLongLong(), 2);
    const QImage image = ready.first().at(1).value<QImage>();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
}

// A sparse file of gigabytes that begins like a JPEG would keep a decoder
// busy for a long time: it is not decoded at all.
TEST(BackgroundPreviewReader, AHugeSparseFileIsNotDecoded) {
    browser_test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF\xE0");
    // One byte above the limit, the smallest size that must be turned away.
    ASSERT_TRUE(file.resize(BackgroundPreviewReader::kFileSizeLimit + 1));
    file.close();
    BackgroundPreviewReader reader;
    QSignalSpy ready(&reader, &BackgroundPreviewReader::previewReady);
    reader.request(7, path, QSize(100, 100));
    ASSERT_TRUE(ready.wait(5000));
    // The refusal is still signalled, with a null image, so whoever asked is not left waiting.
    EXPECT_TRUE(ready.first().at(1).value<QImage>().isNull());
}
