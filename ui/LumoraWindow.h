// The controller of the plug-in's one window: an application-modal window over
// the host with the layouts pull-down, the picture count, Reload and Done, and
// the browsing and tools tabs. It prepares the window when the interface
// definition loads, runs it in a modal loop for each menu command, rebuilds
// the picture lists, and ends the loop on Done or when the window is closed.
#pragma once

#include "core/PictureInventory.h"
#include "core/TableController.h"
#include "core/host/HostAccess.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/PreferenceAccess.h"
#include "platform/UserDefaults.h"
#include "ui/PluginParts.h"

#include <QDialog>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QComboBox;
class QEventLoop;
class QLabel;
class QScreen;
class QStackedWidget;
class QTimer;

class LumoraWindow : public QObject {
    Q_OBJECT
public:
    // What the window is handed: the session it shows, the host's handles,
    // the live settings, the rebuild, the wake of the front ends' controllers
    // and where the bundle's resources lie.
    struct Parts {
        PictureInventory& inventory;
        const HostGroups& host;
        SettingsStore& settings;
        PluginServices& services;
        TableController& tables;
        InterfaceControllerWake wakeControllers;
        std::function<QString(const QString& name)> resourcePath;
    };

    // Window preparation, when the interface definition has made `window`.
    void awakeFromNib(QDialog* window);
    // Opens the window and runs it modally until Done.
    void invokeLumora();
    // Done (and closing the window): while a batch runs, asks it to stop
    // and closes once it has ended (batchEnded).
    void doneButtonAction();
    // The tools' batch ended: a Done held back for it closes the window now.
    void batchEnded();
    void reloadPictureListButtonAction();
    // Back to the default window size, centred as at opening.
    void resetWindowSizeButtonAction();
    void updateLumora();
    void documentsPopUpAction(int index);
    void loadDocumentsPopUp();
    // Without a sender (from code) the mode only shows; with one (a click) the
    // list is re-sorted and reloaded too.
    void browsingModeButtonAction(bool fromSender);
    void toolsModeButtonAction();
    void animateTabChangeToIndex(int index);
    void setModeButtonsEnabled(bool enabled);
    void forceWindowUpdate();
    // The rebuild: reads the host's current layout again from nothing. The
    // views show the walk's progress unless `redraw` is None.
    void resetAndLoadAgain(WalkRedraw redraw = WalkRedraw::Progressive);
    // "n pictures; m selected" of the display list.
    void showPictureCount();

    QDialog* mainWindow() const { return mainWindow_; }
    LumoraGlobals& globalsOutlet() { return globals_; }
    bool isRunningDarkMode() const;

signals:
    // The window opened for a menu command, and closed again.
    void opened();
    void closed();
    // The tools tab came to the front.
    void toolsModeEntered();
    // The user chose the browsing tab; the display list is filtered again
    // right after.
    void browsingModeChosen();
    // A rebuild starts (the lists are emptied and the layout walked again),
    // and the lists of the current layout, if any, are loaded: the filter
    // controls clear the find field at the first and return to all at the
    // second.
    void rebuildStarted();
    void listsLoaded();
    // The window became the active one again, and a resize of it settled.
    void becameMain();
    void resizeEnded();
    // Done or a close came while a batch runs: the batch should stop at
    // its next file.
    void batchStopRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LumoraPlugin;
    explicit LumoraWindow(Parts parts)
        : parts_(std::move(parts)), settings_(parts_.settings), globals_(parts_.settings) {}
    PictureInventory& inventory() const { return parts_.inventory; }
    template <typename T>
    T* outlet(const char* name) const;
    void connectOutlets();
    void useSymbolButtonForReload();
    void applyBoxColours();
    void showModeColours(bool browsing);
    void runFullIQuarkAndDocumentLoading(WalkRedraw redraw);
    void setWindowControlsAccordingToDocumentExistance();
    void loadDocument(WalkRedraw redraw);
    void checkWindowClosed();
    QScreen* openingScreen() const;
    QMargins frameMargins() const;
    // The stored (or any) size, limited to the screen's room and centred.
    void placeOnScreen(double width, double height);
    // Placed again only when the window would not lie wholly on its screen.
    void keepOnScreen();
    static QSize defaultWindowSize();
    bool keepsWindowOpen(const QKeyEvent& key);

    Parts parts_;
    PreferenceAccess settings_;
    LumoraGlobals globals_;
    QPointer<QDialog> mainWindow_;
    QEventLoop* modalLoop_ = nullptr;
    QTimer* resizeSettled_ = nullptr;
    QList<platform::SetAsideSettings> settingsSetAside_;  // settings files kept aside, not yet told
    bool rebuilding_ = false;
    bool donePending_ = false;
    bool checkForWindowClosed_ = false;  // a hide of the window runs Done
};

// The browsing/tools mode and the thumbnail folder are the inventory
// session's (inBrowsingMode, thumbnailFolder).

// Makes the thumbnail folder anew under `cacheRoot` (the user's cache folder
// by default) and returns its path, or empty on failure.
QString createTempThumbnailFolder(const QString& cacheRoot = QString());
