/*
 * Drives the info panel's controller through a real dialog and a four-picture inventory. A test
 * marks pictures as selected and announces the change; the controller then updates the panel, and
 * its actions work on that same selection. File manager, message bubble and save dialog are
 * replaced by lambdas that record what they receive, so no user is needed. The last test covers
 * the separate full-size window and its end together with the main window.
 */
#include "browser/info/InfoPanelController.h"

#include "core/PictureInventory.h"
#include "plugin/LumoraPlugin.h"
#include "ui/LumoraWindow.h"

#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// An empty path makes a picture without an external file; its file name is then empty too.
PicInfo InfoPicture(long id, const QString& path, long status) {
    PicInfo r;
    r.pictureID = r.theboxid = id;
    r.fileNameString = QFileInfo(path).fileName();
    r.filePathString = path;
    r.pictureStatus = status;
    r.pictureInternalType = path.isEmpty() ? PictureInternalTypeNoExternalFile : PictureInternalTypeExternalFile;
    return r;
}

class InfoPanelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        window_ = std::make_unique<QDialog>();
        auto* left = new QWidget(window_.get());
        left->setObjectName("leftPanelView");
        new QVBoxLayout(left);
        // Four statuses, one each: usable file, missing file, no disk file, and modified, which
        // still counts as usable for revealing.
        inventory_.displayPicList = {InfoPicture(1, dir_.filePath("a.jpg"), PictureStatusOK),
                                     InfoPicture(2, dir_.filePath("lost.tif"), PictureStatusMissing),
                                     InfoPicture(3, QString(), PictureStatusNoDiskFile),
                                     InfoPicture(4, dir_.filePath("sub/b.tif"), PictureStatusModified)};
        // The count is a separate field and has to match the length of the list set above.
        inventory_.displayPicCount = 4;
        const PluginParts parts = LumoraPlugin::instance().parts();
        controller_ = new InfoPanelController(window_.get(), inventory_, parts.host, parts.settings, parts.services,
                                              parts.window, parts.tables);  // the window owns it
        // Each reveal is stored as one entry with its paths joined by "|", so the size of
        // revealed_ counts calls, not files. The constant failure lets a test see that the message
        // reaches the bubble.
        controller_->setRevealer([this](const QStringList& paths) -> Result<void> {
            revealed_ << paths.join('|');
            return Failure{-1, "no file manager"};
        });
        controller_->setBubble([this](const QString& text) { bubbles_ << text; });
    }
    // Every picture's flag is rewritten, so a new selection replaces the former one. The flags
    // must be set before the announcement, which is what tells listeners to look at them. "First
    // selected" means first in the list, not in ids.
    void select(std::initializer_list<long> ids) {
        for (PicInfo& r : inventory_.displayPicList)
            r.hilited = std::find(ids.begin(), ids.end(), r.pictureID) != ids.end();
        inventory_.announceSelectionChanged();
    }

    QTemporaryDir dir_;
    PictureInventory inventory_;
    // Declared after inventory_, so it is destroyed before it: the controller owned by the window
    // goes while the inventory it was given still exists.
    std::unique_ptr<QDialog> window_;
    InfoPanelController* controller_ = nullptr;
    QStringList revealed_, bubbles_;
};

TEST_F(InfoPanelControllerTest, PanelFollowsTheInventorysSelection) {
    ASSERT_TRUE(controller_->panel());
    EXPECT_EQ(controller_->panel()->selectionText(), "No Selection");
    select({1, 4});
    EXPECT_EQ(controller_->panel()->selectionText(), "Multiple Selection");
    select({4});
    EXPECT_EQ(controller_->panel()->selectionText(), "");
}

TEST_F(InfoPanelControllerTest, RevealTakesEverySelectedFileUnlessTheFirstHasNone) {
    select({1, 3, 4});  // the one without a disk file is skipped
    controller_->revealInFolderAction();
    ASSERT_EQ(revealed_.size(), 1);
    EXPECT_EQ(revealed_[0], dir_.filePath("a.jpg") + "|" + dir_.filePath("sub/b.tif"));
    EXPECT_EQ(bubbles_, QStringList{"no file manager"});

    for (long first : {2L, 3L}) {  // missing, no disk file: a beep and nothing else
        // Picture 4 has a usable file, yet nothing is revealed, because the first selected picture
        // decides; the count below therefore stays at 1.
        select({first, 4});
        controller_->revealInFolderAction();
    }
    EXPECT_EQ(revealed_.size(), 1);

    select({4});
    controller_->pathPopUpAction(2);  // the file's folder
    EXPECT_EQ(revealed_.last(), dir_.filePath("sub"));
}

TEST_F(InfoPanelControllerTest, ExportWritesThePanelsRowsWhereTheUserChose) {
    const QString target = dir_.filePath(R"(Image Info.rtf)");
    QString proposed;
    // The chooser receives the proposed file name and returns the full path to write to; an empty
    // string means the user cancelled.
    controller_->setSavePathChooser([&](const QString& name) {
        proposed = name;
        return target;
    });
    select({4});
    controller_->exportSingleImageInfoButtonAction();
    EXPECT_EQ(proposed, "Image Info.rtf");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("b.tif"));
    EXPECT_TRUE(rtf.contains("General Image Info"));

    // Cancelled: nothing written.
    QFile::remove(target);
    // The earlier export was removed just before, so a file found afterwards could only come from
    // this cancelled one.
    controller_->setSavePathChooser([](const QString&) { return QString(); });
    controller_->exportSingleImageInfoButtonAction();
    EXPECT_FALSE(QFile::exists(target));
}

// The Full Size window is Lumora's: it floats over the others, is cleared when
// the pointer comes back over its button and closes when Lumora's window does.
TEST_F(InfoPanelControllerTest, TheFullSizeWindowClosesWithLumorasWindow) {
    select({4});
    controller_->displayFullSizeThumbnail();
    // A QPointer turns null when the window is deleted, so the last check can tell a deleted
    // window from a hidden one without touching freed memory.
    QPointer<QWidget> fullSize = window_->findChild<QDialog*>(QStringLiteral("fullSizeThumbnailWindow"));
    ASSERT_TRUE(fullSize);
    EXPECT_TRUE(fullSize->isVisible());
    EXPECT_TRUE(fullSize->windowFlags() & Qt::WindowStaysOnTopHint);
    // The pointer back over Full Size clears the shown picture.
    auto* view = fullSize->findChild<QLabel*>(QStringLiteral("fullSizeThumbnailView"));
    ASSERT_TRUE(view);
    // A picture has to be there first, otherwise the null check below would hold without any
    // clearing.
    view->setPixmap(QPixmap(8, 8));
    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once, so the result can be checked on the next line without an event
    // loop.
    QCoreApplication::sendEvent(window_->findChild<QWidget*>(QStringLiteral("fullSizeThumbnailButton")), &enter);
    EXPECT_TRUE(view->pixmap().isNull());
    emit LumoraPlugin::instance().window().closed();
    // deleteLater only takes effect when its event is handled, and no event loop runs here, so the
    // pending deletions are carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!fullSize || !fullSize->isVisible());
}

}  // namespace
