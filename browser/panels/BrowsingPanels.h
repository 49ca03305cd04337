// The browsing tab's open-with panel (in `openWithBox`), the buttons that
// open the options and export popovers, the About sheet, and the gallery
// view over the shared model. One per loaded window, owned by it. The
// panels' effects on the views are carried out here where they concern the
// session; column widths and titles leave as a signal for the list view.
#pragma once

#include "core/settings/PreferenceAccess.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>

class GalleryView;
struct HostGroups;
struct PluginServices;
class ListViewOptionsPanel;
class LumoraWindow;
class MessageOverlayView;
class OpenWithPanel;
class PictureListExportControls;
class PictureInventory;
class PictureListModel;
class QAbstractItemView;
class QDialog;
class QPushButton;
class PicInfo;
class DesktopFileOpener;
class DialogExportSavePanel;

class BrowsingPanels : public QObject {
    Q_OBJECT
public:
    // `settings` hold the live open-with list the panel shows; the window
    // controller, which rebuilds, is asked for when needed.
    BrowsingPanels(QDialog* window, PictureListModel& model, PictureInventory& inventory, const HostGroups& host,
                   SettingsStore& settings, PluginServices& services, std::function<LumoraWindow&()> lumoraWindow);
    ~BrowsingPanels() override;

    GalleryView* galleryView() const { return gallery_; }
    // The list, grid or gallery the user sees: what the PDF export prints.
    QAbstractItemView* onScreenView() const;
    // The list's column `column` (1..14) shows attribute `code`, chosen as in
    // the options panel's pop-up of that column.
    void chooseColumnAttribute(int column, long code);

signals:
    // The options panel changed something the list view shows (a column's
    // width or title: `column` 1..14, or 0 for all); `effects` as ViewEffect.
    void listViewEffectsRequested(unsigned effects, int column);
    // The gallery's "Show in Document" for one picture.
    void showInDocumentRequested(long pictureID);
    // The gallery's double click reveals the selected pictures, as the list's does.
    void revealRequested();

private:
    void loadControls();
    void refreshOpenWith();
    void refreshOpenWithForAppendedRows(long first, long count);
    void applyViewEffects(unsigned effects, int column);
    void runDoubleClickAction();
    // Out over 0.25 s, redrawn, back in over 0.25 s.
    void fadeAndReload(QAbstractItemView* view);
    QList<PicInfo> selectedPictures() const;
    QDialog* makePopover(const QString& name, QWidget* content);
    MessageOverlayView* messageOverlay();

    QPointer<QDialog> window_;
    PreferenceAccess settings_;
    PictureListModel& model_;
    PictureInventory& inventory_;
    std::function<LumoraWindow&()> lumoraWindow_;
    std::unique_ptr<DialogExportSavePanel> savePanel_;
    std::unique_ptr<DesktopFileOpener> opener_;
    OpenWithPanel* openWith_ = nullptr;
    ListViewOptionsPanel* options_ = nullptr;
    PictureListExportControls* export_ = nullptr;
    QDialog* optionsPopover_ = nullptr;
    QDialog* exportPopover_ = nullptr;
    GalleryView* gallery_ = nullptr;
    QPointer<MessageOverlayView> overlay_;
};
