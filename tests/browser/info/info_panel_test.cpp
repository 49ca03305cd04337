/*
 * Checks the info panel on its own, with a real background reader and a JPEG whose camera make is
 * written by Exiv2. Calls to the panel set what it shows, rows() tells what the table holds, and
 * user actions are imitated by emitting the signals of its child widgets. Metadata arrives after
 * showPicture has returned, so the test waits for that row.
 */
#include "browser/info/BackgroundMetadataReader.h"
#include "browser/info/InfoPanel.h"

#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <exiv2/exiv2.hpp>

namespace {

QString rowText(const InfoPanel& panel, const QString& label) {
    for (const InfoRow& row : panel.rows())
        if (row.label() == label + " ") return row.value();
    return "<none>";
}

class InfoPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(dir_.isValid());
        jpeg_ = dir_.filePath("camera.jpg");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(jpeg_));
        auto picture = Exiv2::ImageFactory::open(QFile::encodeName(jpeg_).toStdString());
        picture->readMetadata();
        // The trailing blank is deliberate input: the panel is expected to show the make without
        // it.
        picture->exifData()["Exif.Image.Make"] = "NIKON CORPORATION ";
        picture->writeMetadata();

        picture_.fileNameString = "camera.jpg";
        picture_.filePathString = jpeg_;
        picture_.pictureInternalType = PictureInternalTypeExternalFile;
        picture_.pictureStatusString = "OK";
    }

    QTemporaryDir dir_;
    QString jpeg_;
    PicInfo picture_;
};

TEST_F(InfoPanelTest, PlaceholdersAndButtonsFollowTheSelection) {
    BackgroundMetadataReader reader;
    InfoPanel panel(&reader);
    auto* reveal = panel.findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(reveal);
    EXPECT_EQ(panel.selectionText(), "No Selection");
    // 4 titles, 13 + 2 + 3 values and 3 spacers; the Metadata group has only its title.
    EXPECT_EQ(panel.rows().size(), 25u);
    EXPECT_FALSE(reveal->isEnabled());

    panel.showPlaceholder(3, {});
    EXPECT_EQ(panel.selectionText(), "Multiple Selection");
    EXPECT_TRUE(reveal->isEnabled());

    panel.showPicture(picture_, "1 in × 1 in", {}, QImage());
    EXPECT_EQ(panel.selectionText(), "");
    // The 25 rows from before plus 23 metadata values and the spacer that follows them.
    EXPECT_EQ(panel.rows().size(), 49u);
    EXPECT_EQ(rowText(panel, "Dimensions"), "1 in × 1 in");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowText(panel, "Camera") == "NIKON CORPORATION"; }, 10000));
}

TEST_F(InfoPanelTest, TitleClickTogglesGroupAndActionsLeaveAsSignals) {
    BackgroundMetadataReader reader;
    InfoPanel panel(&reader);
    panel.showPicture(picture_, "-", {}, QImage());
    QSignalSpy toggled(&panel, &InfoPanel::groupToggled);
    QSignalSpy path(&panel, &InfoPanel::pathItemChosen);

    auto* table = panel.findChild<QTreeWidget*>();
    ASSERT_TRUE(table);
    QTreeWidgetItem* general = table->topLevelItem(0);
    emit table->itemClicked(general, 0);
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled[0][0].toInt(), InfoGroupGeneral);
    EXPECT_FALSE(toggled[0][1].toBool());
    // Closing General removes its 13 values, while its title and spacer stay.
    EXPECT_EQ(panel.rows().size(), 49u - 13u);
    // With General closed, items 0 to 2 are its title, its spacer and the Default App title, which
    // puts "Name" at 3.
    emit table->itemClicked(table->topLevelItem(3), 0);  // "Name", a value row: nothing
    EXPECT_EQ(toggled.size(), 1);

    auto* pathButton = panel.findChild<QToolButton*>("pathPopUp");
    ASSERT_TRUE(pathButton);
    // Sent by hand because the menu is never popped up here; the actions are read only after this
    // signal.
    emit pathButton->menu()->aboutToShow();
    const QList<QAction*> items = pathButton->menu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "camera.jpg");
    EXPECT_EQ(items[1]->text(), QFileInfo(dir_.path()).fileName());
    items[1]->trigger();
    ASSERT_EQ(path.size(), 1);
    // The numbers count from 1, so the second entry, the file's folder, reports 2, the value the
    // controller's path action takes for the folder.
    EXPECT_EQ(path[0][0].toInt(), 2);
}

}  // namespace
