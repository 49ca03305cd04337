#pragma once

// The list side of the tools tab, built into the tab's page: the status and
// page filters with the range's pop-up and the master-page choice, the sort,
// the totals, and the tools table with its row delegate, pictures, rename
// pencil and row actions. The controls show and report; the list controller
// stores the choices and rebuilds. Main thread only.

#include "tools/tool/ToolsTabAccess.h"

#include <QList>
#include <QObject>

class PictureInventory;
class QLabel;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;
class RelinkAndUpdate;
class ToolsFileNameDelegate;
class ToolsFilterButtons;
class ToolsListController;
class ToolsListModel;
class ToolsPagesPopover;
class ToolsRowActions;
class ToolsSelectionModel;
class ToolsSortingBox;
struct HostGroups;

class ToolsListPane : public QObject {
    Q_OBJECT
public:
    // The widgets go into `page`; `relink` does the row actions' work.
    ToolsListPane(QWidget* page, ToolsListModel& model, ToolsSelectionModel* selection, ToolsListController& controller,
                  RelinkAndUpdate& relink, PictureInventory& inventory, const HostGroups& host,
                  QObject* parent = nullptr);

    // The filters, the sort and the table, top to bottom; the tab adds what
    // goes under the table.
    QVBoxLayout* column() const { return column_; }
    QTableView* table() const { return table_; }
    ToolsFileNameDelegate* fileNameDelegate() const { return delegate_; }
    // The status filter, the page filter and the sort, on the filter box colour.
    QList<QWidget*> filterBoxes() const;
    // The groups a batch, a search or a swap scan shuts.
    QList<QWidget*> groupBoxes() const;

    // The rows' pencil and their actions' "Rename File…" start it.
    void offerRenameInPlace(InPlaceRenaming renaming);

    // The control load of a rebuild: both filters back to "all", the page
    // pop-ups from the layout shown now, the master-page choice and the
    // sort from the settings.
    void loadControls();
    void showSelectionMode(bool multipleSelection);
    void loadSort();
    // "No images to display", "1 image; 1 selected", …
    void showTotals();

private:
    void buildFilters(QWidget* page);
    void buildTable(QWidget* page, PictureInventory& inventory, RelinkAndUpdate& relink);
    void loadPagePopUps();
    void showPageRange();
    void togglePagesPopover();
    void pencilClicked(long pictureID);

    ToolsListModel& model_;
    ToolsSelectionModel* selection_;
    ToolsListController& controller_;
    const HostGroups& host_;
    InPlaceRenaming renaming_;
    QVBoxLayout* column_ = nullptr;
    ToolsFilterButtons* showWhat_ = nullptr;
    ToolsFilterButtons* showPages_ = nullptr;
    QWidget* pageFilter_ = nullptr;  // showPages_ and pagesButton_
    QToolButton* pagesButton_ = nullptr;
    ToolsPagesPopover* pagesPopover_ = nullptr;
    ToolsSortingBox* sorting_ = nullptr;
    QLabel* totals_ = nullptr;
    QTableView* table_ = nullptr;
    ToolsFileNameDelegate* delegate_ = nullptr;
    ToolsRowActions* rowActions_ = nullptr;
};
