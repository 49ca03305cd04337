// The main window's rebuild, layouts pull-down, modes and thumbnail folder,
// with the real plug-in code over the stand-in host.
#include "PluginFixture.h"
#include "core/settings/SettingsKeys.h"

#include "core/DisplayFilter.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "plugin/LumoraMenu.h"
#include "ui/CustomButtons.h"
#include "ui/LumoraWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>

#include <filesystem>

namespace {

using lumora_test::PluginFixture;

// Two layouts: "Print" with two pictures on page 1, "Web" with one.
QByteArray TwoLayoutProject(const QString& picture) {
    const QString box = QStringLiteral(
        R"({"id":%1,"kind":"picture","page":1,"bounds":[0,0,100,100],
          "picture":{"path":"%2","fileType":"PNGf","bounds":[0,0,100,100],"scale":[1,1]}})");
    return QStringLiteral(R"({"format":"xthost-project","version":1,"name":"Two",
    "layouts":[{"name":"Print","spreads":[{"pages":1,"boxes":[%1,%2]}]},
               {"name":"Web","spreads":[{"pages":1,"boxes":[%3]}]}]})")
        .arg(box.arg(1).arg(picture), box.arg(2).arg(picture + "-gone"), box.arg(3).arg(picture))
        .toUtf8();
}

class MainWindowTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_EQ(host().activate(&LumoraActivate), 0);
        menu = std::make_unique<QMenu>("Utilities");
        tools = std::make_unique<QMenu>("XTensions Tools");
        menu->addMenu(tools.get())->setProperty("xtTag", 9);
        host().menuBuild(menu.get());  // loads the interface definition: the window wakes
        window = &LumoraPlugin::instance().window();
        ASSERT_NE(window->mainWindow(), nullptr);
        QFile file(pictures.filePath("a.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really a png");
    }

    void openProject() {
        QString error;
        ASSERT_TRUE(host().openProjectFromJson(TwoLayoutProject(pictures.filePath("a.png")), QString(), &error))
            << error.toStdString();
    }

    template <typename T>
    T* find(const char* name) {
        return window->mainWindow()->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<QMenu> menu, tools;
    QTemporaryDir pictures;
    LumoraWindow* window = nullptr;
};

TEST_F(MainWindowTest, RebuildWithoutDocumentLeavesPlaceholdersAndDisablesControls) {
    window->resetAndLoadAgain();
    EXPECT_EQ(Inventory().fullPicCount, 0);
    EXPECT_EQ(Inventory().layoutCount, 0);
    EXPECT_EQ(Inventory().docStatus.layoutName, "[Layout]");
    EXPECT_EQ(Inventory().docStatus.projectName, "[Project]");
    EXPECT_FALSE(find<QComboBox>("documentsPopUp")->isEnabled());
    EXPECT_EQ(find<QComboBox>("documentsPopUp")->count(), 0);
    EXPECT_FALSE(find<QAbstractButton>("reloadPictureListButton")->isEnabled());
    EXPECT_TRUE(Inventory().initializationFinished);
}

TEST_F(MainWindowTest, RebuildReadsTheLayoutAndReturnsFiltersToAll) {
    openProject();
    Inventory().filterByStatusType = 4;  // Missing only
    Inventory().showPagesType = 1;
    window->resetAndLoadAgain();
    EXPECT_EQ(Inventory().fullPicCount, 2);
    EXPECT_EQ(Inventory().displayPicCount, 2) << "every picture shows after a rebuild";
    EXPECT_EQ(Inventory().filterByStatusType, 1);
    EXPECT_EQ(Inventory().showPagesType, 0);
    EXPECT_EQ(Inventory().docStatus.layoutName, "Print");
    auto* popup = find<QComboBox>("documentsPopUp");
    EXPECT_TRUE(popup->isEnabled());
    ASSERT_EQ(popup->count(), 3);  // title item and two layouts
    EXPECT_EQ(popup->currentIndex(), 1);
    EXPECT_EQ(popup->itemText(0), "Print");
}

TEST_F(MainWindowTest, ChoosingAnotherLayoutMakesItCurrentAndRebuilds) {
    openProject();
    window->resetAndLoadAgain();
    window->documentsPopUpAction(0);  // the title item does nothing
    EXPECT_EQ(Inventory().docStatus.layoutName, "Print");
    window->documentsPopUpAction(2);
    EXPECT_EQ(Inventory().docStatus.layoutName, "Web");
    EXPECT_EQ(Inventory().fullPicCount, 1);
}

TEST_F(MainWindowTest, RebuildFromTheToolsTabReturnsToBrowsing) {
    openProject();
    window->resetAndLoadAgain();
    window->toolsModeButtonAction();
    EXPECT_FALSE(Inventory().inBrowsingMode);
    window->resetAndLoadAgain();
    EXPECT_TRUE(Inventory().inBrowsingMode);
    EXPECT_EQ(find<QStackedWidget>("mainTabView")->currentIndex(), 0);
}

TEST_F(MainWindowTest, ModeSwitchIsRefusedWhileToolsAreBusy) {
    openProject();
    window->resetAndLoadAgain();
    Inventory().searchInProgress = true;
    window->toolsModeButtonAction();
    Inventory().searchInProgress = false;
    EXPECT_TRUE(Inventory().inBrowsingMode);
    EXPECT_EQ(find<QStackedWidget>("mainTabView")->currentIndex(), 0);
}

TEST_F(MainWindowTest, DoneStoresTheWindowSize) {
    window->mainWindow()->resize(900, 600);
    window->doneButtonAction();
    EXPECT_EQ(window->getGlobalDouble(SettingsKey::windowWidth), 900);
    EXPECT_EQ(window->getGlobalDouble(SettingsKey::windowHeight), 600);
}

TEST_F(MainWindowTest, ResetSizeRestoresTheDefaultSizeCentred) {
    // A stored size from an earlier session is not what Reset Size goes back to.
    window->setGlobal(900.0, SettingsKey::windowWidth);
    window->setGlobal(600.0, SettingsKey::windowHeight);
    QDialog* dialog = window->mainWindow();
    dialog->resize(1000, 700);
    dialog->move(5, 5);

    find<QAbstractButton>("resetWindowSizeButton")->click();

    EXPECT_EQ(dialog->size(), QSize(1098, 767));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((dialog->frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST_F(MainWindowTest, ReloadIsASymbolButtonThatDropsItsBorderOnceTheLayoutsAreListed) {
    auto* reload = find<CustomSymbolButton>("reloadPictureListButton");
    ASSERT_NE(reload, nullptr);
    EXPECT_TRUE(reload->drawBorder());
    openProject();
    reload->click();
    EXPECT_EQ(Inventory().fullPicCount, 2);
    EXPECT_FALSE(reload->drawBorder());
}

// The window's own events: full screen, activation and a settled resize.
TEST_F(MainWindowTest, FullScreenActivationAndSettledResizeReachTheControls) {
    QDialog* dialog = window->mainWindow();
    auto* resetSize = find<QAbstractButton>("resetWindowSizeButton");
    dialog->setWindowState(Qt::WindowFullScreen);  // tells the window at once
    EXPECT_FALSE(resetSize->isEnabled()) << "no size of its own to go back to";
    dialog->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(resetSize->isEnabled());

    QSignalSpy becameMain(window, &LumoraWindow::becameMain);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dialog, &activate);
    EXPECT_EQ(becameMain.count(), 1);

    openProject();
    window->resetAndLoadAgain();
    QSignalSpy resized(window, &LumoraWindow::resizeEnded);
    dialog->resize(dialog->width() + 10, dialog->height());
    QResizeEvent resize(dialog->size(), dialog->size() - QSize(10, 0));
    QCoreApplication::sendEvent(dialog, &resize);
    QCoreApplication::sendEvent(dialog, &resize);
    EXPECT_TRUE(resized.wait(2000));
    EXPECT_EQ(resized.count(), 1) << "one notice once the resize settled";
}

TEST(ThumbnailFolder, IsMadeAnewWithoutFollowingALinkPlantedInItsPlace) {
    namespace fs = std::filesystem;
    QTemporaryDir cache, elsewhere;
    const fs::path product = fs::path(cache.path().toStdString()) / "com.norvelsoftware.XTension.Lumora";
    fs::create_directories(product);
    const fs::path keep = fs::path(elsewhere.path().toStdString()) / "keep.png";
    QFile(QString::fromStdString(keep.string())).open(QIODevice::WriteOnly);
    fs::create_directory_symlink(elsewhere.path().toStdString(), product / "Thumbnails");

    const QString folder = createTempThumbnailFolder(cache.path());
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder.toStdString())));
    EXPECT_TRUE(fs::exists(keep)) << "the link's target is left alone";

    // A second load empties the folder.
    QFile(folder + "/thumbnail_1.png").open(QIODevice::WriteOnly);
    EXPECT_EQ(createTempThumbnailFolder(cache.path()), folder);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

}  // namespace
