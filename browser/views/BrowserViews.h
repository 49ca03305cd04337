// The browsing tab's views of the display list: the list (fourteen chosen
// columns, status colours, thumbnails), the grid of thumbnails and a page
// for the gallery, stacked in the window's views container; the view
// buttons and the row-size slider; the sort pull-down, the sort-order button
// and the header clicks; the Select menu; the views' context menu and double
// click; and the thumbnails (decoded in the background, the host's
// renderings for pictures without a preview). One per loaded window, owned
// by it. Main thread only.
#pragma once

#include "core/ImageCache.h"
#include "core/PicInfo.h"
#include "core/settings/PreferenceAccess.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>

class CustomSymbolButton;
class GalleryView;
class GridCellDelegate;
struct HostGroups;
class HostThumbnailPass;
class ListCellDelegate;
class LumoraWindow;
class PictureGridView;
class PictureInventory;
class PictureListModel;
class QAbstractButton;
class QComboBox;
class QDialog;
class QMenu;
class QSlider;
class QStackedWidget;
class QTableView;
class QToolButton;
class TableController;
class ThumbnailLoader;

enum ViewType : long { ViewTypeList = 0, ViewTypeGrid = 1, ViewTypeGallery = 2 };

class BrowserViews : public QObject {
    Q_OBJECT
public:
    // The window controller and the rebuild are asked for when needed: they
    // are made after the browser is installed.
    BrowserViews(QDialog* window, PictureInventory& inventory, HostGroups& host, SettingsStore& settings,
                 std::function<LumoraWindow&()> lumoraWindow, std::function<TableController&()> tables);
    ~BrowserViews() override;

    // The gallery widget, shown on the gallery page of the views.
    void setGalleryView(QWidget* gallery);
    // The browsing panels' gallery, put on the gallery page
    // (ConnectBrowsingPanels).
    void attachGallery(GalleryView* gallery);
    // A column attribute chosen in the context menu goes through the options
    // panel's pop-up of that column while there is one (`column` counts from
    // 1; false: no panel took it, the views apply it themselves).
    void setColumnChooser(std::function<bool(int column, long code)> choose);

    // Reads the settings again (columns, widths, row sizes, view, sorting).
    void loadControls();
    // Presses the button of view 0, 1 or 2; other values are ignored.
    void selectView(long viewType);
    long currentView() const;

    PictureListModel& model() { return *model_; }
    QTableView* listView() const;
    PictureGridView* gridView() const;
    QMenu* contextMenu() const { return contextMenu_; }

    // The actions the menus and buttons run.
    void sortPopUpChosen(int item);
    void sortOrderButtonAction();
    void headerClicked(int column);
    void selectMenuChosen(long item);
    void doubleClickAction();
    void rowSizeSliderAction(int value);
    // What the options panel changed shows in the list at once, not only
    // after the next rebuild.
    void applyListViewEffects(unsigned effects);
    // The gallery's "Show in Document" for one picture of the display list.
    void showPictureInDocument(long pictureID);
    void revealInFolder();

private:
    void buildControls(QDialog* window);
    void buildViews(QWidget* container);
    void applyColumns();
    void applyRowSize();
    void showSortChoice();
    void showModelSelection();
    void showAppendedSelection(int first);
    void takeListSelection();
    void copySelectionToFullList();
    void resortKeepingSelection();
    void saveColumnWidths();
    void openContextMenu(QWidget* view, const QPoint& position);
    void fillContextMenu(int clickedColumn);
    void showInLayout();
    void openWithDefaultApplications();
    void moveSelectionToLayer(const QString& layerName);
    void toggleReadSetting(const Preference<bool>& key);
    void scrollFirstSelectedToVisible();
    void requestVisibleThumbnails();
    void scheduleHostThumbnails();
    void exportHostThumbnail(long pictureID);
    QImage thumbnailFor(const PicInfo& record, bool hiRes);
    // The picture has no preview of its own: the host renders it soon.
    void markForHostRendering(long pictureID);
    void updateCurrentView();
    long thumbsPerRow() const;
    QList<PicInfo> selectedPictures() const;
    void showCaution(const QString& text);

    QDialog* window_;
    PictureInventory& inventory_;
    HostGroups& host_;
    PreferenceAccess settings_;
    std::function<LumoraWindow&()> lumoraWindow_;
    std::function<TableController&()> tables_;
    PictureListModel* model_ = nullptr;
    QPointer<QStackedWidget> stack_;
    QPointer<QTableView> list_;
    QPointer<PictureGridView> grid_;
    QPointer<QWidget> galleryPage_;
    QPointer<GalleryView> gallery_;
    std::function<bool(int column, long code)> chooseColumn_;
    ListCellDelegate* listDelegate_ = nullptr;
    GridCellDelegate* gridDelegate_ = nullptr;
    QPointer<QAbstractButton> listButton_, gridButton_, galleryButton_;
    QPointer<QSlider> rowSizeSlider_;
    QPointer<QComboBox> sortPopUp_;
    QPointer<CustomSymbolButton> sortOrderButton_;
    QPointer<QToolButton> selectButton_;
    QMenu* contextMenu_ = nullptr;
    int contextColumn_ = -1;

    // The inventory's image cache, shared with the gallery, the info panel and the tools rows.
    std::shared_ptr<ImageCache> cache_;
    ThumbnailLoader* loader_ = nullptr;
    HostThumbnailPass* hostPass_ = nullptr;
    QTimer visibleTimer_;
    QTimer hostTimer_;
    QSet<long> pendingHostMarks_;

    bool loading_ = false;
    bool showingModelSelection_ = false;
};
