#pragma once

// Puts the info panel into the window's left panel and keeps it on the
// inventory's selection: the preview and rows of one picture, the
// placeholders of none or several. It carries out the panel's actions: group
// and unit settings, printout through the host, the path pull-down, show in
// layout, reveal in the file manager, copy a value, the "Image Info.rtf"
// export and the full-size thumbnail. One per window; main thread.

#include "core/settings/PreferenceAccess.h"
#include "platform/Result.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class BackgroundMetadataReader;
class BackgroundPreviewReader;
class ImageCache;
#include "browser/info/InfoPanel.h"
#include "ui/MessageOverlay.h"
struct HostGroups;
class LumoraWindow;
class PictureInventory;
struct PluginServices;
class QDialog;
class TableController;
#include <QLabel>

class InfoPanelController : public QObject {
    Q_OBJECT
public:
    // The window controller and the rebuild are asked for when an action
    // needs them: they are made after the browser is installed.
    InfoPanelController(QDialog* window, PictureInventory& inventory, HostGroups& hostGroups, SettingsStore& settings,
                        PluginServices& services, std::function<LumoraWindow&()> lumoraWindow,
                        std::function<TableController&()> tables);
    ~InfoPanelController() override;

    // The common refresh after a selection or list change.
    void displaySelectedRowInLeftPlacard();

    InfoPanel* panel() const { return panel_; }

    // What tests put in place of the save dialog, the file manager and the
    // bubble: a path (empty when cancelled), a reveal, a shown message.
    void setSavePathChooser(std::function<QString(const QString& proposedName)> chooser) {
        chooseSavePath_ = std::move(chooser);
    }
    void setRevealer(std::function<Result<void>(const QStringList& paths)> revealer) { reveal_ = std::move(revealer); }
    void setBubble(std::function<void(const QString& text)> bubble) { bubble_ = std::move(bubble); }

    // The panel's actions, as its signals reach them.
    void groupToggled(int group, bool open);
    void dimensionsPopUpAction(long units);
    void suppressionPopUpAction(int choice);
    void pathPopUpAction(int index);
    void showInDocumentAction();
    void revealInFolderAction();
    void saveValueToClipboard(const QString& value);
    void exportSingleImageInfoButtonAction();
    void displayFullSizeThumbnail();
    void showEPSPreferenceOffWarning();

private:
    const class PicInfo* firstSelected() const;
    void showBubble(const QString& text);

    PictureInventory& inventory_;
    HostGroups& host_;
    PreferenceAccess settings_;
    PluginServices& services_;
    std::function<LumoraWindow&()> lumoraWindow_;
    std::function<TableController&()> tables_;
    QPointer<QDialog> window_;
    BackgroundMetadataReader* reader_ = nullptr;
    BackgroundPreviewReader* previews_ = nullptr;
    // The inventory's image cache: the full previews the views made, and the
    // ones made here for them.
    std::shared_ptr<ImageCache> images_;
    QString previewPath_;  // the file of the preview being decoded
    QPointer<InfoPanel> panel_;
    QPointer<QLabel> fullSizeThumbnailView_;
    QPointer<MessageOverlayView> overlay_;
    std::function<QString(const QString&)> chooseSavePath_;
    std::function<Result<void>(const QStringList&)> reveal_;
    std::function<void(const QString&)> bubble_;
    bool refreshing_ = false;
};
