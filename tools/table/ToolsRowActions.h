#pragma once
// The controls of each tools row beyond its state display: the actions
// pull-down (show in layout, reveal in the file manager, choose a new file,
// update, update all modified, rename in place), the selection button that
// toggles its row, the show-in-layout and
// reveal buttons, the search candidates' pop-up with previous and next, and
// the folder-chain menu of a found file. The rows are painted, so a click is
// matched against a laid-out copy of the row's cell. The actions also sit on
// the table as its own actions, for the row the menu was opened on or else
// the first selected row. Main thread only.
#include "tools/table/RowActionRules.h"
#include "tools/tool/ToolMode.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QProgressDialog;
class QTableView;
class ToolsListModel;
class ToolsTableCellView;
class RelinkAndUpdate;
struct HostGroups;

class ToolsRowActions : public QObject {
    Q_OBJECT
public:
    // `host` shows a row's box in the layout.
    // `tool` gives the active tool (null for no tool).
    ToolsRowActions(QTableView* table, ToolsListModel& model, RelinkAndUpdate& relink, const HostGroups& host,
                    std::function<const ToolMode*()> tool, QObject* parent = nullptr);
    ~ToolsRowActions() override;

    // Whether the row may be renamed in place; none: never.
    void setCanRenameInPlace(std::function<bool(int row)> canRename) { canRename_ = std::move(canRename); }

    // The pull-down for a row: selects the row alone when it is not
    // selected, then sets the items' states from its record. Null for no row.
    QMenu* menuForRow(int row);
    QMenu* menu() const { return menu_; }
    QAction* revealAction() const { return reveal_; }
    QAction* chooseNewFileAction() const { return chooseNewFile_; }
    QAction* updateAction() const { return update_; }
    QAction* renameAction() const { return rename_; }

    void showInLayout(int row);
    void reveal(int row);
    // Candidate controls of a search row.
    void stepCandidate(int row, int step);
    void chooseCandidate(int row, int index);
    // The folder chain of `path` as a menu; choosing an entry reveals it.
    QMenu* folderChainMenu(const QString& path, int pointSize);

signals:
    void renameRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int actionRow() const;
    long pictureIDAt(int row) const;
    void refreshActionStates(int row);
    // Lays the row under the point out in the hidden cell; where the point
    // falls in it, none outside the rows.
    std::optional<QPoint> layOutRowAt(const QPoint& viewportPos);
    // A press on a row's selection button toggles that row's selection.
    bool selectedButtonAt(const QPoint& viewportPos);
    void toggleRowSelection(int row);
    void clickAt(const QPoint& viewportPos, const QPoint& globalPos);
    void popUpCandidates(int row, const QPoint& globalPos);
    void beep() const;
    void showUpdateAllProgress();

    QTableView* table_;
    QObject* viewport_ = nullptr;  // the table's viewport, watched for clicks
    ToolsListModel& model_;
    RelinkAndUpdate& relink_;
    const HostGroups& host_;
    std::function<const ToolMode*()> tool_;
    std::function<bool(int)> canRename_;
    ToolsTableCellView* cell_;  // never shown: the row's layout for hit tests
    QMenu* menu_;
    int menuRow_ = -1;
    QAction* showInLayout_;
    QAction* reveal_;
    QAction* chooseNewFile_;
    QAction* update_;
    QAction* updateAll_;
    QAction* rename_;
    QProgressDialog* progress_ = nullptr;
};
