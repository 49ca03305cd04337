/*
 * Tests a panel that lists applications for opening pictures, and a dialog that offers
 * applications to choose from. The fixture builds the panel on callbacks that read the fixture's
 * own fields, so a test changes what is installed, recommended, chosen or refused by assigning a
 * field, and the panel meets the new value at its next call. Launches travel the other way, as
 * strings the launch callback appends to a list. Each panel test calls loadControls first, because
 * that fills the table; whether Open is enabled depends on updatePanel as well.
 */
#include "RootSettings.h"
#include "browser/panels/ApplicationChooserDialog.h"
#include "browser/panels/OpenWithPanel.h"

#include "BrowserTestSupport.h"
#include "DefaultSettingsScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

// Each picture built here names the viewer as its default application, which is why opening with
// the default row shows up as a launch of /apps/viewer.desktop.
PicInfo picture(long status, const QString& path) {
    PicInfo info;
    info.pictureStatus = status;
    info.pictureInternalType = PictureInternalTypeExternalFile;
    info.filePathString = path;
    info.hasDefaultApplication = true;
    info.defaultApplicationFullPath = "/apps/viewer.desktop";
    return info;
}

// A desktop of fake applications: installed ones are described by their
// base name; launches are recorded and may be refused.
class OpenWithPanelTest : public ::testing::Test {
protected:
    OpenWithPanelTest() {
        browser_test::App();
        OpenWithPanel::Services services;
        services.recommendedApplications = [this] { return recommended_; };
        services.isStillInstalled = [this](const QString& a) { return installed_.contains(a); };
        services.describe = [this](const QString& a) -> Result<platform::ApplicationEntry> {
            // Fails for a path that is no longer installed, which is how a test makes an entry
            // vanish between two draws.
            if (!installed_.contains(a)) return Failure{-1, "gone"};
            // The shown name is cut from the path: "/apps/editor.desktop" gives "editor.desktop"
            // after the last slash, then "editor" before the first dot.
            return platform::ApplicationEntry{QString(), a, a.section('/', -1).section('.', 0, 0), QString()};
        };
        services.chooseApplication = [this](QWidget*) { return chosen_; };
        services.launch = [this](const QString& a, const QStringList& files) -> Result<void> {
            // Recorded before the refusal is decided, so a refused launch still leaves its entry
            // and tests can count attempts.
            launches_ << a + ":" + files.join(',');
            if (refuse_) return Failure{-1, "refused"};
            return Success();
        };
        panel_ = std::make_unique<OpenWithPanel>(entries_, settings_, services);
    }

    // Gives -1 when no row is selected, so a test can tell an empty selection from row 0, the
    // default application.
    int selectedRow() const {
        const auto rows = panel_->table()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    DefaultSettingsScope scope_;
    PreferenceAccess settings_{lumora_test::RootSettings()};
    QVariantList entries_;
    QStringList installed_ = {"/apps/viewer.desktop", "/apps/editor.desktop", "/apps/browser.desktop",
                              "/apps/other.desktop"};
    QStringList recommended_ = {"/apps/viewer.desktop", "/apps/editor.desktop", "/apps/browser.desktop"};
    std::optional<QString> chosen_;
    QStringList launches_;
    bool refuse_ = false;
    // Declared last, so it is destroyed first, while the fields its callbacks reach through the
    // captured pointer still exist.
    std::unique_ptr<OpenWithPanel> panel_;
};

TEST_F(OpenWithPanelTest, FirstLoadSeedsAndKeepsTheDefaultApplication) {
    panel_->loadControls();
    // One row for the default application plus the three recommended ones, which follow in their
    // given order: viewer 1, editor 2, browser 3.
    ASSERT_EQ(panel_->table()->rowCount(), 4);
    EXPECT_EQ(panel_->table()->item(0, 1)->text(), "Default App");
    EXPECT_TRUE(panel_->table()->item(0, 1)->font().italic());
    EXPECT_EQ(panel_->table()->item(3, 1)->text(), "browser");
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(panel_->summary()->text(), "Default App");
    EXPECT_FALSE(panel_->removeButton()->isEnabled());
    EXPECT_FALSE(panel_->openButton()->isEnabled());  // no picture selected
    panel_->updatePanel(true);
    EXPECT_TRUE(panel_->openButton()->isEnabled());

    // Recommendations seed the table at the first load only. Seeding again from this single entry
    // would change the row count, by replacing the three rows or by adding a fifth.
    recommended_ = {"/apps/other.desktop"};
    panel_->loadControls();
    EXPECT_EQ(panel_->table()->rowCount(), 4);
}

TEST_F(OpenWithPanelTest, AddChooseRemoveAndAVanishedApplication) {
    panel_->loadControls();
    panel_->updatePanel(true);
    chosen_ = "/apps/other.desktop";
    panel_->addButton()->click();
    // Rows 0 to 3 were taken, so the added application lands in row 4 and is selected at once.
    EXPECT_EQ(selectedRow(), 4);
    EXPECT_EQ(panel_->summary()->text(), "other");
    EXPECT_EQ(panel_->summary()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(panel_->removeButton()->isEnabled());

    panel_->table()->selectRow(2);
    EXPECT_EQ(panel_->summary()->text(), "editor");
    // Removes the editor, leaving default, viewer, browser and other. The selection falls back to
    // the default in row 0, and "other" moves up from row 4 to row 3, which is the row selected
    // further down.
    panel_->removeButton()->click();
    EXPECT_EQ(panel_->table()->rowCount(), 4);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(panel_->summary()->text(), "Default App");

    // The chosen application is uninstalled: the next draw drops it and Open
    // shows that nothing is chosen.
    panel_->table()->selectRow(3);
    installed_.removeAll("/apps/other.desktop");
    panel_->loadControls();
    EXPECT_EQ(panel_->table()->rowCount(), 3);
    // Unlike a removal by button, a vanished application does not fall back to the default row:
    // the selection stays empty until the user picks again.
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_FALSE(panel_->openButton()->isEnabled());
    EXPECT_EQ(panel_->summary()->text(), "");
}

TEST_F(OpenWithPanelTest, OpeningLaunchesEachPictureAndSignalsOneFailure) {
    panel_->loadControls();
    QSignalSpy failures(panel_.get(), &OpenWithPanel::someImagesCouldNotBeOpen);
    const QList<PicInfo> selection = {picture(PictureStatusOK, "/p/a b.jpg"), picture(PictureStatusMissing, "/p/m.jpg"),
                                      picture(PictureStatusModified, "/p/c.jpg")};
    panel_->openPictures(selection);
    // The missing picture is skipped without a launch, while the modified one is opened like an
    // intact one. Each file gets a launch of its own, and the space in "a b.jpg" arrives
    // unchanged.
    EXPECT_EQ(launches_, QStringList({"/apps/viewer.desktop:/p/a b.jpg", "/apps/viewer.desktop:/p/c.jpg"}));
    ASSERT_EQ(failures.count(), 1);
    // The first argument is true here, where a picture was missing, and false below, where the
    // only trouble is a refused launch whose message comes as the last argument.
    EXPECT_TRUE(failures.first().first().toBool());

    launches_.clear();
    panel_->table()->selectRow(2);
    refuse_ = true;
    // Both pictures can be opened, so only the refusal can cause a failure. The second launch is
    // tried although the first was refused, and the two refusals add one signal, taking the count
    // from 1 to 2.
    panel_->openPictures({selection[0], selection[2]});
    EXPECT_EQ(launches_, QStringList({"/apps/editor.desktop:/p/a b.jpg", "/apps/editor.desktop:/p/c.jpg"}));
    ASSERT_EQ(failures.count(), 2);
    EXPECT_FALSE(failures.last().first().toBool());
    EXPECT_EQ(failures.last().last().toString(), "refused");
}

TEST(ApplicationChooserDialogTest, ListsApplicationsAndReturnsTheChosenEntry) {
    browser_test::App();
    // The second entry names an icon file that does not exist; it must be listed and be choosable
    // all the same.
    ApplicationChooserDialog dialog({{"v.desktop", "/apps/v.desktop", "Viewer", ""},
                                     {"e.desktop", "/apps/e.desktop", "Editor", "/no/such/icon.png"}});
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->item(1)->text(), "Editor");
    // Nothing is preselected, so a dialog in which no row was picked reports no application
    // instead of the first one.
    EXPECT_FALSE(dialog.chosenApplication().has_value());
    dialog.list()->setCurrentRow(1);
    EXPECT_EQ(dialog.chosenApplication(), "/apps/e.desktop");
}

}  // namespace
