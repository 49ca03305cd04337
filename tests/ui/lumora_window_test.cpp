// The main window's rebuild, layouts pull-down, modes and thumbnail folder,
// with the real plug-in code over the stand-in host.
#include "PluginFixture.h"
#include "WaitFor.h"
#include "core/settings/SettingsKeys.h"

#include "core/DisplayFilter.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "plugin/LumoraMenu.h"
#include "ui/Appearance.h"
#include "ui/CustomButtons.h"
#include "ui/LumoraWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace {

using lumora_test::PluginFixture;

// Two layouts: "Print" with two pictures on page 1, "Web" with one.
QByteArray TwoLayoutProject(const QString& picture) {
    // Each box is filled in before it goes into the outer template, because both number their
    // markers from %1. The outer arg call replaces its three markers in one pass, so a percent
    // sign in a picture's path cannot be mistaken for another marker.
    const QString box = QStringLiteral(
        R"({"id":%1,"kind":"picture","page":1,"bounds":[0,0,100,100],
          "picture":{"path":"%2","fileType":"PNGf","bounds":[0,0,100,100],"scale":[1,1]}})");
    // The second box on Print points to a path ending in "-gone" that the fixture does not create,
    // which gives that layout one picture on disk and one missing.
    return QStringLiteral(R"({"format":"xthost-project","version":1,"name":"Two",
    "layouts":[{"name":"Print","spreads":[{"pages":1,"boxes":[%1,%2]}]},
               {"name":"Web","spreads":[{"pages":1,"boxes":[%3]}]}]})")
        .arg(box.arg(1).arg(picture), box.arg(2).arg(picture + "-gone"), box.arg(3).arg(picture))
        .toUtf8();
}

// Brings the plug-in up to an awake window with no project open. The tests then drive the window
// through its action methods or through widgets found by object name, and read the outcome from
// pluginInventory() and those widgets.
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
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the main window without checking it again.
        ASSERT_NE(window->mainWindow(), nullptr);
        QFile file(pictures.filePath("a.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really a png");
    }

    // Opening a project does not fill the picture list by itself; the tests follow it with
    // resetAndLoadAgain or a click on the reload button. A failed assertion here leaves only this
    // helper, and the calling test carries on.
    void openProject() {
        QString error;
        ASSERT_TRUE(host().openProjectFromJson(TwoLayoutProject(pictures.filePath("a.png")), QString(), &error))
            << error.toStdString();
    }

    // Looks a widget up by object name and type together, and gives null if either does not match.
    // Renaming a widget or changing its class therefore shows up here at run time, not when
    // compiling.
    template <typename T>
    T* find(const char* name) {
        return window->mainWindow()->findChild<T*>(QString::fromLatin1(name));
    }

    // QMenu::addMenu does not take ownership of a menu passed to it, so both are held here.
    // Members are destroyed in reverse order, which removes the submenu before its parent.
    std::unique_ptr<QMenu> menu, tools;
    QTemporaryDir pictures;
    // Borrowed from the plug-in instance; the fixture does not delete it.
    LumoraWindow* window = nullptr;
};

TEST_F(MainWindowTest, RebuildWithoutDocumentLeavesPlaceholdersAndDisablesControls) {
    window->resetAndLoadAgain();
    EXPECT_EQ(pluginInventory().fullPicCount, 0);
    EXPECT_EQ(pluginInventory().layoutCount, 0);
    EXPECT_EQ(pluginInventory().docStatus.layoutName, "[Layout]");
    EXPECT_EQ(pluginInventory().docStatus.projectName, "[Project]");
    EXPECT_FALSE(find<QComboBox>("documentsPopUp")->isEnabled());
    EXPECT_EQ(find<QComboBox>("documentsPopUp")->count(), 0);
    EXPECT_FALSE(find<QAbstractButton>("reloadPictureListButton")->isEnabled());
    // A rebuild that found nothing to read still counts as finished.
    EXPECT_TRUE(pluginInventory().initializationFinished);
}

TEST_F(MainWindowTest, RebuildReadsTheLayoutAndReturnsFiltersToAll) {
    openProject();
    // Both filters start away from their defaults, or the checks for 1 and 0 below would prove
    // nothing. If the status filter survived the rebuild, a.png, which exists, would be hidden and
    // the display count would fall short of 2.
    pluginInventory().filterByStatusType = 4;  // Missing only
    pluginInventory().showPagesType = 1;
    window->resetAndLoadAgain();
    EXPECT_EQ(pluginInventory().fullPicCount, 2);
    EXPECT_EQ(pluginInventory().displayPicCount, 2) << "every picture shows after a rebuild";
    EXPECT_EQ(pluginInventory().filterByStatusType, 1);
    EXPECT_EQ(pluginInventory().showPagesType, 0);
    EXPECT_EQ(pluginInventory().docStatus.layoutName, "Print");
    auto* popup = find<QComboBox>("documentsPopUp");
    EXPECT_TRUE(popup->isEnabled());
    ASSERT_EQ(popup->count(), 3);  // title item and two layouts
    EXPECT_EQ(popup->currentIndex(), 1);
    // The title item carries the current layout's name, so it reads the same as item 1. The
    // layouts themselves begin at index 1: Print is 1 and Web is 2.
    EXPECT_EQ(popup->itemText(0), "Print");
}

TEST_F(MainWindowTest, ChoosingAnotherLayoutMakesItCurrentAndRebuilds) {
    openProject();
    window->resetAndLoadAgain();
    window->documentsPopUpAction(0);  // the title item does nothing
    EXPECT_EQ(pluginInventory().docStatus.layoutName, "Print");
    // The action rebuilds on its own: the picture count goes from Print's 2 to Web's 1 without
    // another call to resetAndLoadAgain.
    window->documentsPopUpAction(2);
    EXPECT_EQ(pluginInventory().docStatus.layoutName, "Web");
    EXPECT_EQ(pluginInventory().fullPicCount, 1);
}

TEST_F(MainWindowTest, RebuildFromTheToolsTabReturnsToBrowsing) {
    openProject();
    window->resetAndLoadAgain();
    window->toolsModeButtonAction();
    // Makes sure the switch to the tools took place; otherwise the return to browsing below would
    // pass without testing anything.
    EXPECT_FALSE(pluginInventory().inBrowsingMode);
    window->resetAndLoadAgain();
    EXPECT_TRUE(pluginInventory().inBrowsingMode);
    EXPECT_EQ(find<QStackedWidget>("mainTabView")->currentIndex(), 0);
}

TEST_F(MainWindowTest, ModeSwitchIsRefusedWhileToolsAreBusy) {
    openProject();
    window->resetAndLoadAgain();
    // Set by hand in place of a running search, and cleared right after the attempt so that the
    // fixture is not torn down with a search apparently in progress.
    pluginInventory().searchInProgress = true;
    window->toolsModeButtonAction();
    pluginInventory().searchInProgress = false;
    EXPECT_TRUE(pluginInventory().inBrowsingMode);
    EXPECT_EQ(find<QStackedWidget>("mainTabView")->currentIndex(), 0);
}

// How well the text drawn in `image` reads: its most common colour is the
// ground, and the text's colour is the one that stands out most from it.
double DrawnTextContrast(const QImage& picture) {
    // The conversion makes each pixel opaque, so equal colours are counted under one key whatever
    // alpha the grabbed image had.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    // Zero cannot be a key, since opaque pixels carry alpha 255. Its count reads as 0, so the
    // first colour visited replaces it.
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground)) ground = it.key();
    // One is the contrast of a colour with itself. An image of a single colour, where no text was
    // drawn, therefore returns 1 and fails the 4.5 asked for below.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(it.key()), QColor(ground)));
    return best;
}

TEST_F(MainWindowTest, TheCurrentLayoutReadsInThePullDownInEitherPaletteAndAfterASwitch) {
    openProject();
    window->resetAndLoadAgain();
    auto* popup = find<QComboBox>("documentsPopUp");
    auto* list = qobject_cast<QListView*>(popup->view());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isRowHidden(0)) << "the title item shows as a row of its own";
    EXPECT_FALSE(popup->model()->flags(popup->model()->index(0, 0)) & Qt::ItemIsEnabled);

    const QPalette start = QApplication::palette();
    QPalette dark = start;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(10, 95, 200));
    // The third entry repeats the first on purpose: it catches colours that were worked out for
    // dark and then kept.
    const struct {
        const char* what;
        QPalette palette;
    } looks[] = {{"light", start}, {"switched to dark", dark}, {"switched back to light", start}};
    QRgb lightTitle = 0;
    for (const auto& look : looks) {
        QApplication::setPalette(look.palette);
        // Lets work queued by the palette change run before anything is drawn and grabbed.
        QCoreApplication::processEvents();
        window->mainWindow()->resize(1098, 767);
        window->mainWindow()->show();
        // The closed pull-down: the layout's name right of its icon.
        QStyleOptionComboBox option;
        option.initFrom(popup);
        QRect title = popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
        // Leaves the icon out of the grabbed area, so that its colours cannot pass for readable
        // text. With a 16-pixel icon the area starts 22 pixels further right.
        title.setLeft(title.left() + popup->iconSize().width() + 6);
        const QImage closed = popup->grab(title).toImage();
        // A ratio of 4.5 to 1 is the usual accessibility minimum for text of ordinary size.
        EXPECT_GE(DrawnTextContrast(closed), 4.5) << look.what << ", closed";
        // The open list: the current layout's row, selected.
        popup->showPopup();
        // The row has a place on screen only while the list is open, so it is measured after
        // showPopup. The current index is a layout's, not that of the hidden title row.
        const QRect row = list->visualRect(popup->model()->index(popup->currentIndex(), 0));
        ASSERT_TRUE(row.isValid()) << look.what;
        // Skips the icon at the left and two pixels at the top and bottom, so a row 20 pixels high
        // is judged on its middle 16.
        const QImage open = list->viewport()->grab(row.adjusted(list->iconSize().width() + 12, 2, 0, -2)).toImage();
        EXPECT_GE(DrawnTextContrast(open), 4.5) << look.what << ", open";
        popup->hidePopup();
        window->mainWindow()->hide();
        // The tint follows the palette: the light one comes back after dark.
        const QRgb tint = popup->palette().color(QPalette::ButtonText).rgb();
        // Zero means no tint has been stored yet; a real one cannot be zero, because rgb() returns
        // it with full alpha.
        if (!lightTitle) {
            lightTitle = tint;
        } else {
            // Both sides must agree: in dark the tint differs and the palette is not the starting
            // one, so false equals false; back in light both are true.
            EXPECT_EQ(tint == lightTitle, look.palette == start) << look.what;
        }
    }
    // The palette belongs to the whole application, so later tests in the same process would
    // otherwise draw in the last one set.
    QApplication::setPalette(start);
}

TEST_F(MainWindowTest, DoneStoresTheWindowSize) {
    // Differs from the 1098 by 767 default, so storing the default would not pass.
    window->mainWindow()->resize(900, 600);
    window->doneButtonAction();
    EXPECT_EQ(window->getGlobalDouble(SettingsKey::windowWidth), 900);
    EXPECT_EQ(window->getGlobalDouble(SettingsKey::windowHeight), 600);
}

// Whatever size was stored, the window opens no smaller than its minimum and
// no larger than its screen (unless the minimum is), its top left corner on
// the screen; Reset Size does the same with the default size.
TEST_F(MainWindowTest, StoredAndDefaultSizesOpenWithinTheScreen) {
    const struct {
        const char* what;
        // Kept as doubles because 1e12 does not fit in an int, and converting such a value is
        // undefined in C++. The limit has to be applied before the conversion.
        double width, height;
    } stored[] = {{"far beyond any screen", 1e12, 1e12}, {"negative", -1, -1}, {"below the minimum", 200, 100}};
    for (const auto& c : stored) {
        window->setGlobal(c.width, SettingsKey::windowWidth);
        window->setGlobal(c.height, SettingsKey::windowHeight);
        // Setting the globals and saving them are separate steps. The save comes before the wake,
        // so that the window finds these values when it reads its size.
        ASSERT_TRUE(window->globalsOutlet().saveAllGlobalsToDisk().ok());
        host().menuBuild(menu.get());  // the window wakes again with the stored size
        // Fetched again in each round instead of being kept across the wake, which may set up the
        // dialog anew.
        QDialog* dialog = window->mainWindow();
        const QRect screen = dialog->screen()->availableGeometry();
        const QSize minimum = dialog->minimumSizeHint();
        EXPECT_GE(dialog->width(), minimum.width()) << c.what;
        EXPECT_GE(dialog->height(), minimum.height()) << c.what;
        EXPECT_LE(dialog->width(), std::max(minimum.width(), screen.width())) << c.what;
        EXPECT_LE(dialog->height(), std::max(minimum.height(), screen.height())) << c.what;
        EXPECT_GE(dialog->frameGeometry().left(), screen.left()) << c.what;
        EXPECT_GE(dialog->frameGeometry().top(), screen.top()) << c.what;
    }

    // Reset Size goes to the default size as far as the screen has room.
    QDialog* dialog = window->mainWindow();
    dialog->resize(dialog->minimumSizeHint());
    find<QAbstractButton>("resetWindowSizeButton")->click();
    const QRect screen = dialog->screen()->availableGeometry();
    // With a minimum of 800, a screen 1024 wide gives 1024 and one 1920 wide gives 1098. Taking
    // the larger of minimum and screen as the upper bound keeps it from falling below the lower
    // one, which std::clamp requires.
    EXPECT_EQ(dialog->width(), std::clamp(1098, dialog->minimumSizeHint().width(),
                                          std::max(dialog->minimumSizeHint().width(), screen.width())));
    EXPECT_LE(dialog->height(), std::min(767, std::max(dialog->minimumSizeHint().height(), screen.height())));
    // The dialog was shrunk to its minimum before the click, so a greater height shows that the
    // button did something.
    EXPECT_GT(dialog->height(), dialog->minimumSizeHint().height());
}

// The window has no minimise box; a window manager that minimises it all
// the same gets it straight back, for a modal window out of sight would
// leave the host blocked.
TEST_F(MainWindowTest, AMinimisedWindowComesBack) {
    const Qt::WindowFlags flags = window->mainWindow()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "without it the window manager shows its own set of boxes";

    QDialog* dialog = window->mainWindow();
    dialog->show();
    dialog->setWindowState(Qt::WindowMinimized);
    // The way back may need the event loop to run, so the state is awaited for up to two seconds
    // instead of being read at once.
    EXPECT_TRUE(WaitFor([&] { return !dialog->isMinimized(); }, 2000));
    dialog->hide();
}

// A click on the window's background ends the editing of a text field; a
// click on a control leaves the field to that control's own rules.
TEST_F(MainWindowTest, AClickOnTheBackgroundEndsTextEditing) {
    QDialog* dialog = window->mainWindow();
    dialog->show();
    // A widget has keyboard focus only while its window is the active one, so hasFocus() would
    // stay false without this.
    QApplication::setActiveWindow(dialog);
    auto* field = find<QLineEdit>("findInListTextField");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(WaitFor([&] { return field->hasFocus(); }, 2000));
    QTest::keyClicks(field, QStringLiteral("Harb"));
    // Created after the typing, so it counts only what the click sets off.
    QSignalSpy finished(field, &QLineEdit::editingFinished);

    QTest::mouseClick(find<QWidget>("statusBox"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(finished.count(), 1);
    // The focus is given up altogether, not passed on to the next control.
    EXPECT_EQ(dialog->focusWidget(), nullptr);

    // A click a control takes is no click on the background.
    field->setFocus();
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());
    dialog->hide();
}

TEST_F(MainWindowTest, ReloadIsASymbolButtonThatDropsItsBorderOnceTheLayoutsAreListed) {
    auto* reload = find<CustomSymbolButton>("reloadPictureListButton");
    ASSERT_NE(reload, nullptr);
    EXPECT_TRUE(reload->drawBorder());
    openProject();
    // Goes through the button's own connection, so this also shows that a click starts the
    // rebuild.
    reload->click();
    EXPECT_EQ(pluginInventory().fullPicCount, 2);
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
    // Sent directly, so the result does not hang on a window manager granting activation.
    QCoreApplication::sendEvent(dialog, &activate);
    EXPECT_EQ(becameMain.count(), 1);

    openProject();
    window->resetAndLoadAgain();
    QSignalSpy resized(window, &LumoraWindow::resizeEnded);
    dialog->resize(dialog->width() + 10, dialog->height());
    QResizeEvent resize(dialog->size(), dialog->size() - QSize(10, 0));
    // Qt holds back the resize event of a hidden widget until it is shown, so the events are sent
    // by hand. Two in a row stand for a drag that is still going on.
    QCoreApplication::sendEvent(dialog, &resize);
    QCoreApplication::sendEvent(dialog, &resize);
    // wait() looks only for signals that arrive from now on. A notice sent from within the resize
    // event itself would already be past, and the check would fail.
    EXPECT_TRUE(resized.wait(2000));
    EXPECT_EQ(resized.count(), 1) << "one notice once the resize settled";
}

TEST(ThumbnailFolder, IsMadeAnewWithoutFollowingALinkPlantedInItsPlace) {
    namespace fs = std::filesystem;
    QTemporaryDir cache, elsewhere;
    const fs::path product = fs::path(cache.path().toStdString()) / "com.norvelsoftware.XTension.Lumora";
    fs::create_directories(product);
    const fs::path keep = fs::path(elsewhere.path().toStdString()) / "keep.png";
    // The temporary QFile closes at the end of the statement and leaves an empty file behind,
    // which is all the later existence check needs.
    QFile(QString::fromStdString(keep.string())).open(QIODevice::WriteOnly);
    fs::create_directory_symlink(elsewhere.path().toStdString(), product / "Thumbnails");

    const QString folder = createTempThumbnailFolder(cache.path());
    ASSERT_FALSE(folder.isEmpty());
    // symlink_status does not follow links, so a link still in place would be reported as a link
    // and fail, even though its target is a directory.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder.toStdString())));
    EXPECT_TRUE(fs::exists(keep)) << "the link's target is left alone";

    // A second load empties the folder.
    QFile(folder + "/thumbnail_1.png").open(QIODevice::WriteOnly);
    // The path stays the same from one load to the next; only the contents go.
    EXPECT_EQ(createTempThumbnailFolder(cache.path()), folder);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

}  // namespace
