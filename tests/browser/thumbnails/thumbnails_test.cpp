/*
 * Checks how a picture's record, the resolution asked for and the files on disk decide which image
 * is shown, how decoded images are kept and dropped, and how they are fitted into a cell. The
 * fixture writes a readable PNG, an undecodable one and a ready host rendering into a temporary
 * folder, and routes preview making through a counter. Tests pass records to the chooser and read
 * that counter to tell a cached answer from a new decode. Later tests go through the inventory's
 * shared cache, where renewing the cache or forgetting a picture must come before the next request
 * to have an effect.
 */
#include "browser/thumbnails/Thumbnails.h"
#include "browser/thumbnails/ThumbnailLoader.h"
#include "browser/thumbnails/ThumbnailsGeometry.h"
#include "core/ImageCache.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "ui/LumoraWindow.h"

#include "TestApplication.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// RGB32 takes four bytes a pixel, so the sizes passed here also set the memory an image costs in
// the cache tests: 400 by 400 is 640,000 bytes.
QImage filled(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool savePng(const QString& path, const QImage& image) {
    return image.save(path, "PNG");
}

// Real previews of real files; icons that tell themselves apart; a count of
// the previews attempted.
class ThumbnailFiles : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so no test works on a half-built
    // folder. The application object comes first because the image and widget code below relies on
    // it.
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(QDir(dir.path()).mkdir("thumbs"));
        folder = dir.filePath("thumbs");
        good = dir.filePath("good.png");
        broken = dir.filePath("broken.png");
        ASSERT_TRUE(savePng(good, filled(200, 100, Qt::green)));
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists, has a length and ends in .png, but its bytes are no PNG, so decoding it
        // fails where a missing file would take another path.
        file.write(QByteArray(2048, 'x'));
        file.close();
        ASSERT_TRUE(savePng(QDir(folder).filePath("thumbnail_1.png"), filled(60, 30, Qt::magenta)));
        // Counts before decoding, so a failed attempt counts too. The lambda holds this, which is
        // fine as long as the providers stay inside the fixture.
        providers.preview = [this](const QString& path, const QSize& size) {
            ++previewsMade;
            return quickLookImageForPath(path, false, size);
        };
        providers.fileIcon = [](const QString&) { return filled(3, 3, Qt::gray); };
        providers.genericIcon = [] { return filled(2, 2, Qt::white); };
    }

    // Every record gets ID 1. A test that puts several records in one list has to give them IDs of
    // their own.
    PicInfo picture(long status, const QString& path, long thumbnailType = 0, const QString& png = QString()) {
        PicInfo record;
        record.pictureID = 1;
        record.pictureStatus = status;
        record.filePathString = path;
        record.thumbnailType = thumbnailType;
        record.thumbnailFileNameString = png;
        return record;
    }

    PictureInventory inventory;
    QTemporaryDir dir;
    QString folder, good, broken;
    ThumbnailProviders providers;
    // GoogleTest builds a new fixture for each test, so the count starts at zero every time.
    int previewsMade = 0;
};

using Source = ThumbnailSource;

// Each row is one record and one request. The mark for the host appears only in high-resolution
// rows that have a folder, yield no real image, and have neither a host rendering (type 3) nor a
// failed host attempt (type 4) on record.
TEST_F(ThumbnailFiles, ImageChoiceByStatusAndThumbnailState) {
    const QString png = QStringLiteral("thumbnail_1.png");
    const QString absent = QStringLiteral("thumbnail_9.png");
    struct Case {
        const char* what;
        long status;
        QString path;
        long type;
        QString pngName;
        bool hasFolder;
        bool hiRes;
        Source source;
        bool marked;
    };
    // Some rows are built to rule out a lucky pass. "ok, host png gone" has a readable picture and
    // still expects the file icon, so type 3 keeps the chooser from trying the file. "missing,
    // low" has a rendering on disk that a low-resolution request must leave alone. "../good.png"
    // leads from the thumbs folder to a file that exists, so the generic icon there means the name
    // was refused, not that nothing was found.
    const Case cases[] = {
        {"ok without path", PictureStatusOK, "", 0, "", true, true, Source::GenericIcon, false},
        {"ok without path, low", PictureStatusOK, "", 0, "", true, false, Source::GenericIcon, false},
        {"ok, low", PictureStatusOK, good, 0, "", true, false, Source::FileIcon, false},
        {"ok", PictureStatusOK, good, 0, "", true, true, Source::Preview, false},
        {"ok without folder", PictureStatusOK, good, 0, "", false, true, Source::Preview, false},
        {"modified, no preview", PictureStatusModified, broken, 0, "", true, true, Source::FileIcon, true},
        {"host failed before", PictureStatusOK, broken, 4, "", true, true, Source::FileIcon, false},
        {"missing, host failed before", PictureStatusMissing, "", 4, "", true, true, Source::GenericIcon, false},
        {"ok, host png", PictureStatusOK, broken, 3, png, true, true, Source::HostRendering, false},
        {"ok, host png gone", PictureStatusOK, good, 3, absent, true, true, Source::FileIcon, false},
        {"missing", PictureStatusMissing, good, 0, "", true, true, Source::GenericIcon, true},
        {"missing, low", PictureStatusMissing, good, 3, png, true, false, Source::GenericIcon, false},
        {"missing, host png", PictureStatusMissing, "", 3, png, true, true, Source::HostRendering, false},
        {"missing, host png gone", PictureStatusMissing, "", 3, absent, true, true, Source::GenericIcon, false},
        {"missing, name leaves folder", PictureStatusMissing, "", 3, "../good.png", true, true, Source::GenericIcon,
         false},
        {"missing without folder", PictureStatusMissing, good, 0, "", false, true, Source::GenericIcon, false},
        {"embedded", PictureStatusEmbedded, "", 0, "", true, true, Source::GenericIcon, true},
        {"no disk file", PictureStatusNoDiskFile, "", 2, "", true, true, Source::GenericIcon, true},
        {"no disk file without folder", PictureStatusNoDiskFile, "", 0, "", false, true, Source::GenericIcon, false},
        {"other status", 3, good, 0, "", true, true, Source::None, false},
        {"other status without folder", 3, good, 0, "", false, true, Source::GenericIcon, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Many rows share good.png and broken.png, so a cache kept across rows would let one row's
        // result answer for the next.
        ImageCache cache;
        const ThumbnailChoice chosen = chooseThumbnail(picture(c.status, c.path, c.type, c.pngName), c.hiRes,
                                                       c.hasFolder ? folder : QString(), &cache, providers);
        EXPECT_EQ(chosen.source, c.source);
        EXPECT_EQ(chosen.markForHostRendering, c.marked);
        // A null image goes with Source::None and with nothing else: every other source must
        // deliver something to draw.
        EXPECT_EQ(chosen.image.isNull(), c.source == Source::None);
        if (c.source == Source::Preview) {
            // The size identifies the file: 200 by 100 is good.png, 60 by 30 the host rendering,
            // while the icons are 3 by 3 and 2 by 2.
            EXPECT_EQ(chosen.image.size(), QSize(200, 100));
        }
        if (c.source == Source::HostRendering) {
            EXPECT_EQ(chosen.image.size(), QSize(60, 30));
        }
    }
}

// The low-resolution request comes first on purpose. If its icon were stored under the picture's
// path, the next request would find the icon there and never make the preview.
TEST_F(ThumbnailFiles, PreviewIsMadeOncePerCacheAndIconsDoNotShadowIt) {
    ImageCache cache;
    const PicInfo record = picture(PictureStatusOK, good);
    EXPECT_EQ(chooseThumbnail(record, false, folder, &cache, providers).source, Source::FileIcon);
    EXPECT_EQ(previewsMade, 0);
    EXPECT_EQ(chooseThumbnail(record, true, folder, &cache, providers).source, Source::Preview);
    EXPECT_EQ(chooseThumbnail(record, true, folder, &cache, providers).source, Source::Preview);
    EXPECT_EQ(previewsMade, 1);
    EXPECT_TRUE(cache.contains(good));

    const PicInfo host = picture(PictureStatusMissing, "", 3, "thumbnail_1.png");
    // A host rendering is read through the same preview provider and cached under its own full
    // path, so two requests add one to the count: 1 + 1 = 2.
    chooseThumbnail(host, true, folder, &cache, providers);
    chooseThumbnail(host, true, folder, &cache, providers);
    EXPECT_EQ(previewsMade, 2);
    EXPECT_TRUE(cache.contains(QDir(folder).filePath("thumbnail_1.png")));
}

// The failed attempt has to be remembered apart from the images: three draws make one attempt, yet
// the cache does not claim to contain the path.
TEST_F(ThumbnailFiles, BrokenFileIsNotCachedNorDecodedAgainUntilItChanges) {
    ImageCache cache;
    const PicInfo record = picture(PictureStatusOK, broken);
    for (int draw = 0; draw < 3; ++draw) {
        const ThumbnailChoice chosen = chooseThumbnail(record, true, folder, &cache, providers);
        EXPECT_EQ(chosen.source, Source::FileIcon);
        EXPECT_TRUE(chosen.markForHostRendering);  // until the host has had its try
    }
    EXPECT_EQ(previewsMade, 1);
    EXPECT_FALSE(cache.contains(broken));

    // The user repairs the file: it is tried afresh.
    ASSERT_TRUE(QFile::remove(broken));
    ASSERT_TRUE(savePng(broken, filled(10, 40, Qt::blue)));
    // Same cache and same record as before, so the new attempt can come only from the change in
    // the file itself.
    const ThumbnailChoice repaired = chooseThumbnail(record, true, folder, &cache, providers);
    EXPECT_EQ(repaired.source, Source::Preview);
    EXPECT_EQ(repaired.image.size(), QSize(10, 40));
    EXPECT_EQ(previewsMade, 2);
}

// The updated picture is of type 0 but still names thumbnail_1.png, the rendering that the third
// record shows. Forgetting the one must therefore also drop what was cached for the other.
TEST_F(ThumbnailFiles, ARereadPictureIsFetchedAfreshWhileTheOthersStayCached) {
    const QString other = dir.filePath("other.png");
    ASSERT_TRUE(savePng(other, filled(30, 30, Qt::red)));
    inventory.thumbnailFolder = folder;
    createNewImageCache(inventory);
    // A reference into the inventory's current cache. The test must not renew the cache while
    // using it.
    ImageCache& cache = currentImageCache(inventory);
    const PicInfo updated = picture(PictureStatusOK, good, 0, "thumbnail_1.png");
    const PicInfo kept = picture(PictureStatusOK, other);
    const PicInfo rendered = picture(PictureStatusMissing, "", 3, "thumbnail_1.png");
    for (const PicInfo& record : {updated, kept, rendered}) {
        chooseThumbnail(record, true, folder, &cache, providers);
        chooseThumbnail(record, false, folder, &cache, providers);
    }
    // Three high-resolution requests read good.png, other.png and thumbnail_1.png once each. The
    // low-resolution ones add nothing.
    ASSERT_EQ(previewsMade, 3);

    forgetCachedImagesOf(inventory, updated);  // its file and its host rendering
    EXPECT_EQ(chooseThumbnail(updated, true, folder, &cache, providers).source, Source::Preview);
    EXPECT_EQ(chooseThumbnail(kept, true, folder, &cache, providers).source, Source::Preview);
    EXPECT_EQ(previewsMade, 4);  // only the forgotten file was decoded again
    // Checked before anything asks for the rendering again, since that request would put it back.
    EXPECT_FALSE(cache.contains(QDir(folder).filePath("thumbnail_1.png")));
}

// The colour in the middle of an image.
QColor centre(const QImage& image) {
    // A null image gives an invalid colour here, which equals neither green nor blue, so a view
    // that shows nothing fails the comparison.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The list, the gallery and the info panel draw from the inventory's one
// cache, each at its own size; a picture re-read after its file changed in
// place shows its new image in every one of them.
TEST_F(ThumbnailFiles, ARereadPictureShowsItsNewImageInEveryViewSharingTheCache) {
    const std::shared_ptr<ImageCache> cache = sharedImageCache(inventory);
    // The loaders work on the cache by reference. Declared after the shared pointer, they are
    // destroyed before it lets go of the cache.
    ThumbnailLoader list(*cache), gallery(*cache);
    list.setCellGeometry(64, 20);
    gallery.setCellGeometry(150, 12);
    // Each loader adds its own share to the common limit. The list's cell of 64 is budgeted at 64,
    // while the gallery's 150 is budgeted at 256.
    EXPECT_EQ(cache->maxBytes(),
              ImageCache::kDefaultMaxBytes + thumbnailCacheBudget(20, 64) + thumbnailCacheBudget(12, 256));
    const PicInfo record = picture(PictureStatusOK, good);
    // What a view shows of the record once its decode, if any, is done; no
    // loader: the info panel's full preview.
    auto shown = [&](ThumbnailLoader* loader) {
        if (!loader) return thumbnailImageForPicture(inventory, record, true, kPreviewThumbnailSize);
        // The spy is connected before the request, so the signal cannot slip by between asking and
        // waiting.
        QSignalSpy ready(loader, &ThumbnailLoader::thumbnailReady);
        const ThumbnailChoice first = loader->thumbnailFor(record, true, folder);
        if (!first.pending) return first.image;
        EXPECT_TRUE(WaitFor([&] { return !ready.isEmpty(); }, 10000));
        // The first answer was a placeholder for a pending decode; asking again fetches the
        // finished image.
        return loader->thumbnailFor(record, true, folder).image;
    };
    const QList<ThumbnailLoader*> views{&list, &gallery, nullptr};
    // This round fills the cache at each view's size. Without it the blue round below would pass
    // even if nothing were ever forgotten.
    for (ThumbnailLoader* view : views) EXPECT_EQ(centre(shown(view)), QColor(Qt::green));

    ASSERT_TRUE(savePng(good, filled(200, 100, Qt::blue)));  // updated in place
    forgetCachedImagesOf(inventory, record);                 // as the views do when the re-read is announced
    for (ThumbnailLoader* view : views) EXPECT_EQ(centre(shown(view)), QColor(Qt::blue));
}

TEST(ImageCacheTest, GlobalCacheHitMissAndRenewal) {
    PictureInventory inventory;
    addImageToCache(inventory, filled(4, 4, Qt::red), "/pictures/a.png");  // no cache: nothing happens
    EXPECT_TRUE(cachedImageForPath(inventory, "/pictures/a.png").isNull());

    createNewImageCache(inventory);
    // Keeping a second owner of the first cache lets the test look into it after the inventory has
    // moved on to another.
    const std::shared_ptr<ImageCache> first = inventory.imageCache;
    ASSERT_TRUE(first);
    EXPECT_TRUE(cachedImageForPath(inventory, "/pictures/a.png").isNull());
    addImageToCache(inventory, filled(4, 4, Qt::red), "/pictures/a.png");
    // A null image and an empty path are both turned away, which is why the count below stays at
    // 1.
    addImageToCache(inventory, QImage(), "/pictures/b.png");
    addImageToCache(inventory, filled(4, 4, Qt::red), QString());
    EXPECT_EQ(cachedImageForPath(inventory, "/pictures/a.png").size(), QSize(4, 4));
    EXPECT_EQ(first->count(), 1);

    createNewImageCache(inventory);
    EXPECT_NE(inventory.imageCache, first);
    EXPECT_EQ(first->count(), 0);  // emptied for anyone still holding it
    EXPECT_TRUE(cachedImageForPath(inventory, "/pictures/a.png").isNull());
}

TEST(ImageCacheTest, MemoryIsBoundedOldestGoFirst) {
    // The budget is 1,048,576 bytes and each image takes 640,000. Two would need 1,280,000, so
    // every new one pushes out the one before and "c" is left alone.
    ImageCache cache(qint64(1) << 20);
    const QImage big = filled(400, 400, Qt::red);  // about 640 KB
    cache.setImage(big, "a");
    cache.setImage(big, "b");
    cache.setImage(big, "c");
    EXPECT_EQ(cache.count(), 1);
    EXPECT_TRUE(cache.contains("c"));
    // 2000 by 2000 at four bytes a pixel is 16,000,000 bytes, about fifteen times the budget.
    cache.setImage(filled(2000, 2000, Qt::red), "huge");  // larger than the whole budget
    EXPECT_FALSE(cache.contains("huge"));
}

// A session whose thumbnail folder is the test's.
class DisplayListThumbnails : public ThumbnailFiles {
protected:
    // The base class goes first because it creates the folder whose path is handed to the
    // inventory here.
    void SetUp() override {
        ThumbnailFiles::SetUp();
        inventory.thumbnailFolder = folder;
        createNewImageCache(inventory);
    }
};

TEST_F(DisplayListThumbnails, MissingPictureIsMarkedThenShowsTheHostPng) {
    PicInfo missing = picture(PictureStatusMissing, dir.filePath("gone.png"));
    missing.pictureID = 7;
    PicInfo other = picture(PictureStatusOK, good);
    other.pictureID = 3;
    // The missing picture stands in the list twice to show how far the mark reaches. The count is
    // a separate field and has to be set along with the list.
    inventory.displayPicList = {other, missing, missing};
    inventory.displayPicCount = 3;

    EXPECT_EQ(thumbnailImageForPicture(inventory, missing, true, {800, 800}), unknownImage());
    EXPECT_EQ(inventory.displayPicList[1].thumbnailType, ThumbnailStateHostRenderWanted);
    EXPECT_EQ(inventory.displayPicList[2].thumbnailType, ThumbnailStateNormalPreview);  // only the first
    EXPECT_EQ(inventory.displayPicList[0].thumbnailType, ThumbnailStateNormalPreview);

    // Puts the record by hand into the state in which a rendering is available, so the next
    // request reads thumbnail_1.png in place of the unknown image.
    missing.thumbnailType = ThumbnailStateHostRenderReady;
    missing.thumbnailFileNameString = QStringLiteral("thumbnail_1.png");
    EXPECT_EQ(thumbnailImageForPicture(inventory, missing, true, {150, 150}).size(), QSize(60, 30));

    // A list build drops the cache; the next image asked for starts a new one.
    inventory.imageCache.reset();
    // The limit of 800 does not enlarge a 200 by 100 picture. The lookup that follows shows that
    // the new cache was stored in the inventory, not just used for this one call.
    EXPECT_EQ(thumbnailImageForPicture(inventory, other, true, {800, 800}).size(), QSize(200, 100));
    EXPECT_EQ(cachedImageForPath(inventory, good).size(), QSize(200, 100));
}

TEST_F(ThumbnailFiles, SingleThumbAndSearchIconFitTheSize) {
    const QString fifo = dir.filePath("pipe.png");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. Code that
    // opened it blindly would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The longer side decides: 200 goes into 50 at a quarter, which makes 100 into 25.
    EXPECT_EQ(synchronousIconForFile(good, {50, 50}).size(), QSize(50, 25));
    EXPECT_EQ(synchronousIconForFile(broken, {50, 50}).size(), QSize(50, 50));  // the icon
    EXPECT_EQ(synchronousIconForFile(fifo, {50, 50}).size(), QSize(50, 50));    // never blocks
    EXPECT_EQ(quickLookImageForPath(good, true, {100, 100}).size(), QSize(100, 50));

    QLabel view;
    displaySingleQuickLookThumb(good, &view, {40, 40});
    EXPECT_EQ(view.pixmap().size(), QSize(40, 20));
    // Asks for a different size than before, so a redraw would show up as a changed pixmap.
    displaySingleQuickLookThumb(QString(), &view, {80, 80});  // no path: left alone
    EXPECT_EQ(view.pixmap().size(), QSize(40, 20));
}

// Ratios are single precision: equal to within a ten-thousandth of a point.
bool near(const QRectF& a, const QRectF& b) {
    const qreal e = 1e-4;
    return qAbs(a.x() - b.x()) < e && qAbs(a.y() - b.y()) < e && qAbs(a.width() - b.width()) < e &&
           qAbs(a.height() - b.height()) < e;
}

// The source is the part of the image to draw, the destination the place it goes to. Fitting keeps
// the whole image and centres it; square mode fills the target with the image's middle.
TEST(ThumbnailGeometry, FittedAndSquareRectangles) {
    struct Case {
        QSizeF image;
        QRectF target;
        bool square;
        QRectF source;
        QRectF destination;
    };
    // In the first row the scale is the smaller of 50/200 and 50/100, so 0.25, giving 50 by 25
    // with (50 - 25) / 2 = 12.5 above. Squared, the same image is cut to its middle 100, starting
    // at (200 - 100) / 2 = 50. The 40 by 10 cell is limited by its height: 0.1 gives 20 by 10. An
    // image of no width ends as an empty rectangle at the target's centre, not as a division by
    // zero.
    const Case cases[] = {
        {{200, 100}, {0, 0, 50, 50}, false, {0, 0, 200, 100}, {0, 12.5, 50, 25}},
        {{200, 100}, {0, 0, 50, 50}, true, {50, 0, 100, 100}, {0, 0, 50, 50}},
        {{100, 200}, {10, 10, 50, 50}, true, {0, 50, 100, 100}, {10, 10, 50, 50}},
        {{100, 200}, {10, 10, 50, 50}, false, {0, 0, 100, 200}, {22.5, 10, 25, 50}},
        {{200, 100}, {0, 0, 40, 10}, false, {0, 0, 200, 100}, {10, 0, 20, 10}},  // wide cell: still inside
        {{0, 100}, {0, 0, 50, 50}, false, {0, 0, 0, 100}, {25, 25, 0, 0}},
    };
    for (const Case& c : cases) {
        QRectF source;
        const QRectF destination = drawingRectForThumbnail(&source, c.image, c.target, c.square);
        EXPECT_TRUE(near(source, c.source));
        EXPECT_TRUE(near(destination, c.destination))
            << destination.x() << "," << destination.y() << " " << destination.width() << "x" << destination.height();
    }
    EXPECT_EQ(fittedDisplaySize({300, 600}, {150, 150}), QSizeF(75, 150));
    EXPECT_EQ(fittedDisplaySize({600, 300}, {150, 150}), QSizeF(150, 75));
}

}  // namespace
