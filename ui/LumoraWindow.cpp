#include "ui/LumoraWindow.h"

#include "core/DisplayFilter.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "core/TableController.h"
#include "core/host/HostAccess.h"
#include "core/settings/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "ui/AlertPanel.h"
#include "ui/Appearance.h"
#include "ui/ClickCatcherView.h"
#include "ui/CustomButtons.h"
#include "ui/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr int kTabSlideMs = 300;

QColor colorForDeselectedButtonText(const QPalette& palette) {
    return isRunningDarkMode(palette) ? Qt::white : Qt::black;
}

// The closed pull-down names the current layout in the accent colour; its
// open list draws as the window's lists do. Both read at 4.5:1 at least, in
// whatever palette the window has now.
void TintLayoutsPopUp(QComboBox& popup, const QPalette& window) {
    QPalette closed;  // only these roles: the rest follows the window
    // The style paints the button in shades from its colour to half as light
    // again: the name reads on each.
    const QColor button = window.color(QPalette::Button);
    const QColor tint = readableOn(readableOn(colorForButton(window), button), button.lighter(150));
    closed.setColor(QPalette::ButtonText, tint);
    closed.setColor(QPalette::Text, tint);
    popup.setPalette(closed);

    QPalette list;
    const QColor text = readableOn(window.color(QPalette::Text), window.color(QPalette::Base));
    const QColor highlightedText = window.color(QPalette::HighlightedText);
    list.setColor(QPalette::Text, text);
    list.setColor(QPalette::WindowText, text);
    list.setColor(QPalette::ButtonText, text);
    list.setColor(QPalette::HighlightedText, highlightedText);
    list.setColor(QPalette::Highlight, readableOn(window.color(QPalette::Highlight), highlightedText));
    popup.view()->setPalette(list);
}

void SetButtonTextColour(QAbstractButton* button, const QColor& colour) {
    if (!button) return;
    button->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}
}  // namespace

QString createTempThumbnailFolder(const QString& cacheRoot) {
    namespace fs = std::filesystem;
    const QString root =
        cacheRoot.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) : cacheRoot;
    if (root.isEmpty()) return {};
    std::error_code ec;
    const fs::path product = fs::path(root.toStdString()) / "com.norvelsoftware.XTension.Lumora";
    fs::create_directories(product, ec);
    if (ec || !fs::is_directory(product, ec)) return {};

    const fs::path thumbnails = product / "Thumbnails";
    const fs::file_status status = fs::symlink_status(thumbnails, ec);
    if (fs::exists(status)) {
        // remove_all never follows symbolic links: a link planted in place of the
        // folder is removed itself, not what it points at.
        fs::remove_all(thumbnails, ec);
        if (ec) return {};
    }
    if (!fs::create_directory(thumbnails, ec) || ec) return {};
    return QString::fromStdString(thumbnails.string());
}

template <typename T>
T* LumoraWindow::outlet(const char* name) const {
    return mainWindow_ ? mainWindow_->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

bool LumoraWindow::isRunningDarkMode() const {
    return ::isRunningDarkMode(mainWindow_ ? mainWindow_->palette() : QApplication::palette());
}

void LumoraWindow::awakeFromNib(QDialog* window) {
    if (mainWindow_ && mainWindow_ != window) {
        if (modalLoop_) doneButtonAction();
        mainWindow_->deleteLater();
    }
    mainWindow_ = window;
    inventory().layoutNameCount = 0;
    LoadApplicationCGlobals(inventory());

    globals_.loadPreferencesGlobals();
    globals_.loadOpenWithAppListGlobals();
    globals_.loadCustomPresetsGlobals();
    // Told once, when the window next opens.
    settingsSetAside_ << platform::UserDefaults::takeSetAsideFiles();

    inventory().thumbnailFolder = createTempThumbnailFolder();

    // A title bar with the close and zoom boxes, no minimise box: the window
    // is modal over the host and only Done or its close box ends it.
    mainWindow_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                Qt::WindowMaximizeButtonHint);
    mainWindow_->setWindowModality(Qt::ApplicationModal);
    auto* closeShortcut = new QShortcut(QKeySequence::Close, mainWindow_);
    connect(closeShortcut, &QShortcut::activated, mainWindow_, &QWidget::close);
    applyBoxColours();
    connectOutlets();
    mainWindow_->installEventFilter(this);
    new ClickCatcherView(mainWindow_);
    // The hidden highlight keeps its room so the mode buttons stay in line.
    for (const char* line : {"browsingModeLineHighlight", "toolsModeLineHighlight"}) {
        if (auto* w = outlet<QWidget>(line)) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
    }
    showModeColours(inventory().inBrowsingMode);
    connect(&inventory(), &PictureInventory::rebuilt, this, &LumoraWindow::showPictureCount, Qt::UniqueConnection);
    connect(&inventory(), &PictureInventory::selectionChanged, this, &LumoraWindow::showPictureCount,
            Qt::UniqueConnection);
    if (parts_.wakeControllers) parts_.wakeControllers(mainWindow_);
    // Sized once the controllers have filled the tabs: what they hold sets
    // the window's minimum.
    placeOnScreen(settings_.get(SettingsKey::windowWidth), settings_.get(SettingsKey::windowHeight));
}

QScreen* LumoraWindow::openingScreen() const {
    // The screen of the host's window the command came from, else the window's own.
    if (QWidget* active = QApplication::activeWindow(); active && active != mainWindow_ && active->screen())
        return active->screen();
    return mainWindow_->screen() ? mainWindow_->screen() : QGuiApplication::primaryScreen();
}

// The frame the window manager puts around the window: its own once it is
// on screen, before that the frame of a window of the host's; when neither
// is known, room for a title bar.
QMargins LumoraWindow::frameMargins() const {
    const auto frameOf = [](const QWidget* w) {
        return w->isVisible() && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    };
    if (const QMargins own = frameOf(mainWindow_); !own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == mainWindow_ || other->windowType() != Qt::Window) continue;
        if (const QMargins host = frameOf(other); !host.isNull()) return host;
    }
    return {0, mainWindow_->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

void LumoraWindow::placeOnScreen(double width, double height) {
    const QScreen* screen = openingScreen();
    if (!screen) return;
    const QRect geometry =
        FittedWindowGeometry(width, height, mainWindow_->minimumSizeHint().expandedTo(mainWindow_->minimumSize()),
                             defaultWindowSize(), screen->availableGeometry(), frameMargins());
    mainWindow_->setGeometry(geometry);
}

void LumoraWindow::keepOnScreen() {
    const QScreen* screen = openingScreen();
    if (!screen) return;
    // The platform window knows where the window manager put it.
    const QRect inner = mainWindow_->windowHandle() ? mainWindow_->windowHandle()->geometry() : mainWindow_->geometry();
    const QRect frame = inner.marginsAdded(frameMargins());
    if (!screen->availableGeometry().contains(frame)) placeOnScreen(mainWindow_->width(), mainWindow_->height());
}

// The colours worked out from the palette: set at preparation and again when
// the palette changes (light to dark) while the window is open.
void LumoraWindow::applyBoxColours() {
    if (auto* popup = outlet<QComboBox>("documentsPopUp")) TintLayoutsPopUp(*popup, mainWindow_->palette());
    const QColor window = mainWindow_->palette().color(QPalette::Window);
    const double fraction = isRunningDarkMode() ? 0.4 : 0.1;
    const QColor box = QColor::fromRgbF(window.redF() * (1 - fraction), window.greenF() * (1 - fraction),
                                        window.blueF() * (1 - fraction));
    for (const char* name : {"openWithBox", "statusBox", "sortBox", "pageBox", "viewBox", "filterByNameBox"}) {
        if (auto* frame = outlet<QFrame>(name)) {
            frame->setStyleSheet(
                QStringLiteral("QFrame#%1 { background-color: %2; border-radius: 10px; }").arg(name, box.name()));
        }
    }
}

// Reload is one of the window's symbol buttons; the interface definition
// places a plain button, which takes its place in the layout.
void LumoraWindow::useSymbolButtonForReload() {
    auto* placed = outlet<QAbstractButton>("reloadPictureListButton");
    if (!placed || qobject_cast<CustomSymbolButton*>(placed) || !placed->parentWidget() ||
        !placed->parentWidget()->layout())
        return;
    auto* reload = new CustomSymbolButton(placed->parentWidget());
    reload->setObjectName(placed->objectName());
    reload->setToolTip(placed->toolTip());
    reload->setIcon(reload->style()->standardIcon(QStyle::SP_BrowserReload));
    delete placed->parentWidget()->layout()->replaceWidget(placed, reload);
    delete placed;
}

void LumoraWindow::connectOutlets() {
    useSymbolButtonForReload();
    if (auto* done = outlet<QAbstractButton>("doneButton")) {
        connect(done, &QAbstractButton::clicked, this, &LumoraWindow::doneButtonAction);
    }
    if (auto* reload = outlet<QAbstractButton>("reloadPictureListButton")) {
        connect(reload, &QAbstractButton::clicked, this, &LumoraWindow::reloadPictureListButtonAction);
    }
    if (auto* browsing = outlet<QAbstractButton>("browsingModeButton")) {
        connect(browsing, &QAbstractButton::clicked, this, [this] { browsingModeButtonAction(true); });
    }
    if (auto* tools = outlet<QAbstractButton>("toolsModeButton")) {
        connect(tools, &QAbstractButton::clicked, this, &LumoraWindow::toolsModeButtonAction);
    }
    if (auto* popup = outlet<QComboBox>("documentsPopUp")) {
        connect(popup, QOverload<int>::of(&QComboBox::activated), this, &LumoraWindow::documentsPopUpAction);
    }
    if (auto* resetSize = outlet<QAbstractButton>("resetWindowSizeButton")) {
        connect(resetSize, &QAbstractButton::clicked, this, &LumoraWindow::resetWindowSizeButtonAction);
    }
}

void LumoraWindow::resetWindowSizeButtonAction() {
    if (!mainWindow_) return;
    // The defaults, not the stored size: the stored one is what the user wants to undo.
    const QSize size = defaultWindowSize();
    placeOnScreen(size.width(), size.height());
}

QSize LumoraWindow::defaultWindowSize() {
    return {int(SettingsKey::windowWidth.defaultOf()), int(SettingsKey::windowHeight.defaultOf())};
}

// ---- opening and closing ----------------------------------------------

void LumoraWindow::invokeLumora() {
    if (!mainWindow_ || modalLoop_) return;
    resetAndLoadAgain();
    checkForWindowClosed_ = true;
    emit opened();

    // The host's modal loop: the window is application-modal and this loop runs
    // until Done quits it.
    QEventLoop loop;
    modalLoop_ = &loop;
    // The screen may have changed since the window was last shown, and what
    // the tabs hold now may need more room than when it was sized: its
    // layouts tell only once it shows, and grow it at once.
    keepOnScreen();
    mainWindow_->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    keepOnScreen();
    mainWindow_->raise();
    mainWindow_->activateWindow();
    for (const platform::SetAsideSettings& kept : std::exchange(settingsSetAside_, {})) {
        if (kept.leftOut.isEmpty())
            RunAlertPanel(parts_.services,
                          QStringLiteral("Your Lumora settings could not be read and were reset to their defaults."),
                          QStringLiteral("The unreadable settings file was kept as \"%1\".").arg(kept.file),
                          QStringLiteral("OK"), QString());
        else
            RunAlertPanel(parts_.services,
                          QStringLiteral("Some of your Lumora settings could not be read and were left out."),
                          QStringLiteral("Left out: %1. Every other setting was kept. The settings file as it was "
                                         "is kept as \"%2\".")
                              .arg(kept.leftOut.join(QStringLiteral(", ")), kept.file),
                          QStringLiteral("OK"), QString());
    }
    loop.exec();
    modalLoop_ = nullptr;
}

void LumoraWindow::doneButtonAction() {
    if (rebuilding_) {
        // A walk repaints through the event loop; finish it before closing.
        donePending_ = true;
        return;
    }
    if (inventory().relinkingInProgress) {
        // The file in flight is finished and relinked, and the batch's own end
        // (the rename's save) runs, before the window goes.
        donePending_ = true;
        emit batchStopRequested();
        return;
    }
    if (mainWindow_) {
        settings_.set(SettingsKey::windowWidth, mainWindow_->width());
        settings_.set(SettingsKey::windowHeight, mainWindow_->height());
    }
    if (const Result<void> saved = globals_.saveAllGlobalsToDisk(); !saved) {
        RunAlertPanel(parts_.services, QStringLiteral("Your Lumora settings could not be saved."), saved.message(),
                      QStringLiteral("OK"), QString());
    }
    // Disarmed first: the hide below is Done's own, not the close box.
    checkForWindowClosed_ = false;
    if (mainWindow_) mainWindow_->hide();
    if (modalLoop_) modalLoop_->quit();
    emit closed();
}

void LumoraWindow::batchEnded() {
    if (!donePending_ || rebuilding_) return;
    donePending_ = false;
    doneButtonAction();
}

void LumoraWindow::checkWindowClosed() {
    const bool hidden = QGuiApplication::applicationState() == Qt::ApplicationHidden;
    if (checkForWindowClosed_ && mainWindow_ && !mainWindow_->isVisible() && !hidden) {
        checkForWindowClosed_ = false;
        doneButtonAction();
    }
}

bool LumoraWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mainWindow_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && inventory().initializationFinished) {
        // A resize has settled when no further one came for a moment.
        if (!resizeSettled_) {
            resizeSettled_ = new QTimer(this);
            resizeSettled_->setSingleShot(true);
            resizeSettled_->setInterval(250);
            // The views redraw at their new size and ask for the thumbnails
            // of what now shows.
            connect(resizeSettled_, &QTimer::timeout, this, &LumoraWindow::resizeEnded);
        }
        resizeSettled_->start();
    } else if (event->type() == QEvent::PaletteChange) {
        applyBoxColours();
        showModeColours(inventory().inBrowsingMode);
    } else if (event->type() == QEvent::KeyPress) {
        if (keepsWindowOpen(*static_cast<QKeyEvent*>(event))) return true;
    } else if (event->type() == QEvent::Hide && checkForWindowClosed_) {
        // The close box hides the window: Done runs once the hide is over.
        // Minimising or hiding the application leaves the window open.
        QMetaObject::invokeMethod(this, &LumoraWindow::checkWindowClosed, Qt::QueuedConnection);
    } else if (event->type() == QEvent::WindowActivate) {
        emit becameMain();
    } else if (event->type() == QEvent::WindowStateChange) {
        // In full screen the window has no size of its own to go back to.
        if (auto* resetSize = outlet<QAbstractButton>("resetWindowSizeButton"))
            resetSize->setEnabled(!mainWindow_->isFullScreen());
        // The window has no minimise box, but a window manager may offer one
        // all the same: minimised, the modal window would leave the host
        // blocked with nothing to click, so it comes straight back.
        if (mainWindow_->isMinimized())
            QMetaObject::invokeMethod(
                mainWindow_,
                [window = mainWindow_] {
                    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                    window->show();
                    window->raise();
                    window->activateWindow();
                },
                Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// Return and Escape reach the window only when the widget with the focus left
// them unused. The window is closed by Done, its close button or Ctrl+W alone:
// Return in a field has done the field's own action by now, and Escape ends
// the field's editing, never the window.
bool LumoraWindow::keepsWindowOpen(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Escape:
            if (QWidget* focus = mainWindow_->focusWidget(); focus && focus->inherits("QLineEdit")) {
                mainWindow_->setFocus(Qt::OtherFocusReason);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
    }
}

void LumoraWindow::forceWindowUpdate() {
    if (mainWindow_ && mainWindow_->isVisible()) mainWindow_->repaint();
    // Paint and timers only: a click on Reload or Done must not start a second
    // walk inside the running one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- the rebuild ------------------------------------------------------

void LumoraWindow::reloadPictureListButtonAction() {
    resetAndLoadAgain();
}

void LumoraWindow::updateLumora() {
    resetAndLoadAgain(WalkRedraw::None);
}

void LumoraWindow::showPictureCount() {
    if (auto* count = outlet<QLabel>("pictureCountTextField")) {
        count->setText(QStringLiteral("%1 pictures; %2 selected")
                           .arg(inventory().displayPicCount)
                           .arg(CountSelectedRows(inventory())));
    }
}

void LumoraWindow::resetAndLoadAgain(WalkRedraw redraw) {
    if (rebuilding_) return;
    rebuilding_ = true;
    emit rebuildStarted();
    if (!inventory().inBrowsingMode) browsingModeButtonAction(false);
    DisposePictureListsInMemory(inventory());
    LoadApplicationCGlobals(inventory());
    inventory().filterByStatusType = 1;
    inventory().showPagesType = 0;
    inventory().announceRebuilt();
    // No count while the walk runs.
    if (auto* count = outlet<QLabel>("pictureCountTextField")) count->clear();
    runFullIQuarkAndDocumentLoading(redraw);
    showPictureCount();
    rebuilding_ = false;
    if (donePending_) {
        donePending_ = false;
        doneButtonAction();
    }
}

void LumoraWindow::runFullIQuarkAndDocumentLoading(WalkRedraw redraw) {
    inventory().initializationFinished = false;
    updateQuarkLayoutCount(inventory(), parts_.host);
    setWindowControlsAccordingToDocumentExistance();
    if (inventory().layoutCount > 0) loadDocument(redraw);
    emit listsLoaded();
    inventory().initializationFinished = true;
}

void LumoraWindow::setWindowControlsAccordingToDocumentExistance() {
    const bool hasLayout = inventory().layoutCount > 0;
    auto* popup = outlet<QComboBox>("documentsPopUp");
    if (popup) {
        popup->setEnabled(hasLayout);
        if (!hasLayout) popup->clear();
    }
    if (auto* reload = outlet<QAbstractButton>("reloadPictureListButton")) reload->setEnabled(hasLayout);
}

void LumoraWindow::loadDocument(WalkRedraw redraw) {
    storeDocumentInfo(inventory(), parts_.host);
    storeDocumentsPaths(inventory(), parts_.host);
    loadDocumentsPopUp();
    const Result<> walked = parts_.tables.TraverseImages(redraw);
    if (!walked) {
        QApplication::beep();
        RunAlertPanel(parts_.services, walked.message(), QString(), QStringLiteral("OK"), QString());
    }
    inventory().showDisplayList();
}

// ---- layouts pull-down ------------------------------------------------

void LumoraWindow::loadDocumentsPopUp() {
    auto* popup = outlet<QComboBox>("documentsPopUp");
    if (!popup) return;
    popup->clear();
    popup->addItem(QString());  // the title item
    // It titles the closed pull-down only: the list never shows it and the
    // keys pass it by.
    if (auto* model = qobject_cast<QStandardItemModel*>(popup->model())) model->item(0)->setEnabled(false);
    if (auto* list = qobject_cast<QListView*>(popup->view())) list->setRowHidden(0, true);

    const XTLayoutRef current = CurrentLayoutRef(parts_.host);
    XTProjectId project = -1;
    if (parts_.host.xtproj_funchndl) parts_.host.xtproj_funchndl->currentProject(&project);

    int currentIndex = -1;
    QFont font = popup->font();
    font.setPointSize(12);
    for (long i = 0; i < inventory().layoutNameCount; ++i) {
        popup->addItem(inventory().layoutNames[i]);
        popup->setItemData(popup->count() - 1, font, Qt::FontRole);
        XTLayoutRef layout = 0;
        if (parts_.host.xtproj_funchndl &&
            parts_.host.xtproj_funchndl->layoutAt(project, static_cast<int32_t>(i), &layout) == 0 &&
            layout == current && currentIndex < 0) {
            currentIndex = static_cast<int>(i);
        }
    }
    if (inventory().layoutNameCount == 0) return;
    if (currentIndex < 0) currentIndex = 0;
    popup->setCurrentIndex(currentIndex + 1);
    popup->setItemText(0, inventory().layoutNames[currentIndex]);
    // The closed pull-down shows the current layout's item: the icon goes there.
    const QPixmap icon(parts_.resourcePath ? parts_.resourcePath(QStringLiteral("LayoutIcon.png")) : QString());
    if (!icon.isNull()) {
        const QIcon small(icon.scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        popup->setItemIcon(0, small);
        popup->setItemIcon(currentIndex + 1, small);
    }
    if (auto* reload = outlet<CustomSymbolButton>("reloadPictureListButton")) reload->setDrawBorder(false);
}

void LumoraWindow::documentsPopUpAction(int index) {
    if (index <= 0 || !parts_.host.xtproj_funchndl || !parts_.host.xtdoc_funchndl) return;
    XTProjectId project = -1;
    parts_.host.xtproj_funchndl->currentProject(&project);
    XTLayoutRef layout = 0;
    XTDocId doc = -1;
    if (parts_.host.xtproj_funchndl->layoutAt(project, index - 1, &layout) == 0 &&
        parts_.host.xtdoc_funchndl->docOfLayout(layout, &doc) == 0) {
        parts_.host.xtdoc_funchndl->makeCurrent(doc);
    }
    if (auto* popup = outlet<QComboBox>("documentsPopUp")) {
        popup->setItemText(0, popup->itemText(index));
    }
    resetAndLoadAgain();  // the pull-down is filled anew, with the icon
}

// ---- modes ------------------------------------------------------------

void LumoraWindow::showModeColours(bool browsing) {
    const QPalette palette = mainWindow_ ? mainWindow_->palette() : QApplication::palette();
    const QColor selected = colorForButton(palette);
    const QColor deselected = colorForDeselectedButtonText(palette);
    SetButtonTextColour(outlet<QAbstractButton>("browsingModeButton"), browsing ? selected : deselected);
    SetButtonTextColour(outlet<QAbstractButton>("toolsModeButton"), browsing ? deselected : selected);
    auto* browsingLine = outlet<QWidget>("browsingModeLineHighlight");
    auto* toolsLine = outlet<QWidget>("toolsModeLineHighlight");
    QWidget* shown = browsing ? browsingLine : toolsLine;
    QWidget* hidden = browsing ? toolsLine : browsingLine;
    if (hidden) hidden->setVisible(false);
    if (shown) {
        shown->setVisible(true);
        shown->setStyleSheet(QStringLiteral("background-color: %1;").arg(selected.name()));
    }
}

static bool ToolsAreBusy(const PictureInventory& inventory) {
    return inventory.relinkingInProgress || inventory.swapScanInProgress || inventory.searchInProgress;
}

void LumoraWindow::browsingModeButtonAction(bool fromSender) {
    if (ToolsAreBusy(inventory())) return;
    if (!inventory().inBrowsingMode) animateTabChangeToIndex(0);
    inventory().inBrowsingMode = true;
    showModeColours(true);
    if (!fromSender) return;
    emit browsingModeChosen();
    if (mainWindow_ && mainWindow_->focusWidget()) mainWindow_->focusWidget()->clearFocus();
    inventory().refreshDisplayList();
    inventory().deselectAll();
}

void LumoraWindow::toolsModeButtonAction() {
    if (ToolsAreBusy(inventory())) return;
    inventory().inBrowsingMode = false;
    animateTabChangeToIndex(1);
    showModeColours(false);
    emit toolsModeEntered();
    globals_.forcePotentialPresetChangedFlag();
}

void LumoraWindow::animateTabChangeToIndex(int index) {
    auto* tabs = outlet<QStackedWidget>("mainTabView");
    if (!tabs || tabs->currentIndex() == index || index < 0 || index >= tabs->count()) return;
    QWidget* oldView = tabs->currentWidget();
    QWidget* newView = tabs->widget(index);
    const int w = oldView->width();
    const bool forward = tabs->currentIndex() < index;
    const QPoint origin = oldView->pos();

    tabs->setCurrentIndex(index);
    // Keep the old page visible on top of the stack while both slide.
    oldView->show();
    oldView->raise();
    newView->raise();
    newView->move(origin + QPoint(forward ? w : -w, 0));

    auto* oldFade = new QGraphicsOpacityEffect(oldView);
    oldView->setGraphicsEffect(oldFade);
    auto* group = new QParallelAnimationGroup(tabs);
    const QPoint shift(forward ? -w : w, 0);
    auto slide = [&](QWidget* view, QPoint from) {
        auto* a = new QPropertyAnimation(view, "pos");
        a->setDuration(kTabSlideMs);
        a->setStartValue(from);
        a->setEndValue(from + shift);
        a->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(a);
    };
    slide(oldView, origin);
    slide(newView, newView->pos());
    auto* fade = new QPropertyAnimation(oldFade, "opacity");
    fade->setDuration(kTabSlideMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    group->addAnimation(fade);
    connect(group, &QParallelAnimationGroup::finished, tabs, [oldView, newView, origin] {
        oldView->hide();
        oldView->setGraphicsEffect(nullptr);
        oldView->move(origin);
        newView->move(origin);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void LumoraWindow::setModeButtonsEnabled(bool enabled) {
    if (auto* b = outlet<QAbstractButton>("browsingModeButton")) b->setEnabled(enabled);
    if (auto* t = outlet<QAbstractButton>("toolsModeButton")) t->setEnabled(enabled);
}
