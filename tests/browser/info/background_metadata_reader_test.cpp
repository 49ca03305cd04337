/*
 * Checks that a reader working in the background reports on the main thread, drops answers
 * overtaken by a newer request or a cancel, and still answers for a file that does not exist. The
 * test makes its own JPEG files and takes one reader through these cases in order, telling the
 * answers apart by the token given with each request.
 */
#include "browser/info/BackgroundMetadataReader.h"

#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <exiv2/exiv2.hpp>

namespace {

// The image is saved first because Exiv2 opens an existing file; its metadata is read before the
// model is set, so that writeMetadata stores the change on top of what was there.
QString writeCameraJpeg(const QTemporaryDir& dir, const char* name, const char* model) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    EXPECT_TRUE(image.save(path));
    auto picture = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    picture->readMetadata();
    picture->exifData()["Exif.Image.Model"] = model;
    picture->writeMetadata();
    return path;
}

TEST(BackgroundMetadataReader, DeliversOnlyTheLatestSelectionOnTheMainThread) {
    lumora_test::App();
    QTemporaryDir dir;
    const QString first = writeCameraJpeg(dir, "first.jpg", "First");
    const QString second = writeCameraJpeg(dir, "second.jpg", "Second");

    BackgroundMetadataReader reader;
    QStringList models;
    bool onMainThread = true;
    // With no context object the lambda runs directly in the emitting thread, so the check sees
    // where the signal comes from.
    QObject::connect(
        &reader, &BackgroundMetadataReader::metadataRead,
        [&](quint64 token, const image_metadata::ImageMetadataRecord& record) {
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            models << QString::number(token) + ":" +
                          (record.properties ? record.properties->model.value_or("?") : QStringLiteral("none"));
        });
    reader.request(1, first);
    reader.request(2, second);  // the selection moved on before the first read came back
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.isReading(); }, 10000));
    // Gives a late answer to request 1 time to arrive; it would show as an extra entry in models.
    QTest::qWait(50);
    EXPECT_EQ(models, QStringList({"2:Second"}));
    EXPECT_TRUE(onMainThread);

    models.clear();
    reader.request(3, first);
    reader.cancel();  // nothing or several selected now
    QTest::qWait(200);
    EXPECT_TRUE(models.isEmpty());

    // The missing file still yields a record, but one without properties, hence "4:none".
    reader.request(4, dir.filePath("gone.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !models.isEmpty(); }, 10000));
    EXPECT_EQ(models, QStringList({"4:none"}));
}

}  // namespace
