/*
 * Drives the panel the way a user does, with mouse clicks and typed keys, and compares the stored
 * preferences, the widgets' look and the emitted rerun signals after the steps. The fixture puts
 * default preferences into the shared root settings and gives the panel a file chooser with canned
 * answers. Each test builds its own panel, since the second one must store a folder before the
 * panel reads it. The first test follows user edits, which ask for a pre-scan; the second follows
 * a reload, which must not.
 */
#include "RootSettings.h"
#include "tools/link/MoveCopyCollectPanel.h"

#include "PluginFixture.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "ui/Appearance.h"
#include "ui/PluginServices.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MoveCopyCollectPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(root.isValid());
        // The root preferences outlive a single test, so they go back to defaults here, whatever
        // an earlier test stored.
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        // The fixture and the services share this chooser, so a test can still queue answers after
        // the panel has been built.
        chooser = std::make_shared<platform::CannedFileChooser>();
        services.fileChooser = chooser;
    }

    // A widget that is absent or of another type is reported by its object name, but the null
    // pointer is still returned, because EXPECT does not end the test.
    template <class T>
    T* find(const QWidget& panel, const char* name) {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTemporaryDir root;
    std::shared_ptr<platform::CannedFileChooser> chooser;
    PluginServices services;
    PreferenceAccess access{lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges};
};

TEST_F(MoveCopyCollectPanelTest, ControlsStoreTheirSettingsAndAskForThePreScan) {
    MoveCopyCollectPanel panel(access, services);
    // Attached after construction, so the count covers the user's actions and nothing the
    // constructor may emit.
    QSignalSpy reruns(&panel, &MoveCopyCollectPanel::rerunRequested);
    auto* name = find<QLabel>(panel, "destinationFolderName");
    auto* icon = find<QLabel>(panel, "destinationFolderIcon");
    EXPECT_EQ(name->text(), "<No folder selected>");
    EXPECT_EQ(icon->accessibleDescription(), "Missing Folder");
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_FALSE(find<QPushButton>(panel, "removeFolderButton")->isEnabled());
    EXPECT_EQ(find<QLabel>(panel, "explanationText")->text(), "Copy links to destination folder and relink");
    // Choose, reveal and remove in the accent colour; the exclusion, its switch off, dimmed.
    const QColor accent = colorForButton(panel.palette());
    for (const char* button : {"selectFolderButton", "showDestinationFolderButton", "exclusionRemoveFolderButton"})
        EXPECT_EQ(find<QPushButton>(panel, button)->palette().color(QPalette::Active, QPalette::ButtonText), accent)
            << button;
    // The dimmed look is the palette's Disabled text colour placed in the label's Active group.
    const QPalette exclusion = find<QLabel>(panel, "exclusionFolderName")->palette();
    EXPECT_EQ(exclusion.color(QPalette::Active, QPalette::WindowText),
              panel.palette().color(QPalette::Disabled, QPalette::WindowText));

    // The answer has to be queued first: mouseClick delivers the click synchronously, and the
    // chooser is asked during that call.
    chooser->queueAnswer(root.path());
    QTest::mouseClick(find<QPushButton>(panel, "selectFolderButton"), Qt::LeftButton);
    EXPECT_EQ(access.get(SettingsKey::linkDestFolderPath), root.path());
    EXPECT_TRUE(access.get(SettingsKey::linkDestFolderChosen));
    EXPECT_EQ(name->text(), QDir(root.path()).dirName());
    // The folder's own icon now.
    EXPECT_TRUE(icon->accessibleDescription().isEmpty());
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_TRUE(find<QPushButton>(panel, "removeFolderButton")->isEnabled());

    QTest::mouseClick(find<QPushButton>(panel, "moveButton"), Qt::LeftButton);
    EXPECT_EQ(access.get(SettingsKey::toolsType), 4);
    EXPECT_FALSE(find<QCheckBox>(panel, "replaceExistingFilesButton")->isEnabled());
    // Collect must come before the click on the replace box below. Move mode has disabled that
    // box, and a disabled checkbox ignores clicks.
    QTest::mouseClick(find<QPushButton>(panel, "collectButton"), Qt::LeftButton);
    EXPECT_EQ(access.get(SettingsKey::linkManagementType), 2);

    auto* replace = find<QCheckBox>(panel, "replaceExistingFilesButton");
    QTest::mouseClick(replace, Qt::LeftButton);
    EXPECT_TRUE(access.get(SettingsKey::linkReplaceExistingFiles));
    EXPECT_TRUE(replace->isChecked());

    auto* field = find<QLineEdit>(panel, "extensionField");
    EXPECT_FALSE(field->isEnabled());
    // The switch has to be on before typing, since a disabled line edit takes no keys.
    QTest::mouseClick(find<QCheckBox>(panel, "excludeImagesWithExtensionButton"), Qt::LeftButton);
    EXPECT_TRUE(field->isEnabled());
    QTest::keyClicks(field, "tif");
    EXPECT_EQ(access.get(SettingsKey::relinkExcludeImagesWithExtensionText), "tif");

    // Folder, two modes, replace, extension switch, three letters typed.
    EXPECT_EQ(reruns.count(), 8);
    for (const auto& call : reruns) EXPECT_EQ(call.at(0).value<PanelRerun>(), PanelRerun::LinkPreScan);
}

TEST_F(MoveCopyCollectPanelTest, ALoadDropsAVanishedFolderAndAsksForNothing) {
    const QString gone = root.filePath("gone");
    QDir().mkpath(gone);
    access.set(SettingsKey::linkDestFolderPath, gone);
    access.set(SettingsKey::linkDestFolderChosen, true);
    MoveCopyCollectPanel panel(access, services);
    QSignalSpy reruns(&panel, &MoveCopyCollectPanel::rerunRequested);
    EXPECT_EQ(find<QLabel>(panel, "destinationFolderName")->text(), "gone");

    // The folder disappears behind the panel's back, so the labels stay stale until loadControls
    // checks the disk again. That reload clears the chosen flag without emitting a rerun.
    QDir(gone).removeRecursively();
    panel.loadControls();
    EXPECT_EQ(find<QLabel>(panel, "destinationFolderName")->text(), "<No folder selected>");
    EXPECT_FALSE(access.get(SettingsKey::linkDestFolderChosen));
    EXPECT_FALSE(find<QPushButton>(panel, "showDestinationFolderButton")->isEnabled());
    EXPECT_EQ(reruns.count(), 0);

    // A cancelled chooser changes nothing.
    QTest::mouseClick(find<QPushButton>(panel, "selectFolderButton"), Qt::LeftButton);
    // No answer was queued, which the canned chooser treats as a cancel. The stored path is still
    // that of the deleted folder, because the reload cleared the flag alone.
    EXPECT_EQ(access.get(SettingsKey::linkDestFolderPath), gone);
    EXPECT_EQ(reruns.count(), 0);
}

}  // namespace
