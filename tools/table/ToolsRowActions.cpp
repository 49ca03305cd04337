/*
 * Gives painted table rows working controls. A mouse event on the viewport finds its row, the
 * row's display data is laid out in one hidden cell, and the cell's control under the point
 * decides what happens. The menu's actions take another way in: they ask for the current action
 * row when triggered, so they also work from the table without a click. Both ways turn the row
 * number into a picture ID and look up the record or call the relink object with it. Enabled
 * states are recomputed from the record when the selection changes or the menu opens.
 */
#include "tools/table/ToolsRowActions.h"

#include "core/LayerHelpers.h"
#include "core/PictureLists.h"
#include "core/host/HostGroups.h"
#include "platform/RevealInFileManager.h"
#include "tools/table/RelinkAndUpdate.h"
#include "tools/table/SingleItemPopUpButton.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsTableCellView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressDialog>
#include <QTableView>
#include <QToolButton>

namespace {

// Tests visibility relative to the cell, since the cell itself is never on screen and a plain
// visibility test would fail for its controls. Hidden and disabled controls don't count as hit, so
// a click on one falls through to the next test.
bool Hits(QWidget* control, QWidget* cell, const QPoint& pos) {
    if (!control || !control->isVisibleTo(cell) || !control->isEnabled()) return false;
    return QRect(control->mapTo(cell, QPoint()), control->size()).contains(pos);
}

}  // namespace

ToolsRowActions::ToolsRowActions(QTableView* table, ToolsListModel& model, RelinkAndUpdate& relink,
                                 const HostGroups& host, std::function<const ToolMode*()> tool, QObject* parent)
    : QObject(parent),
      table_(table),
      model_(model),
      relink_(relink),
      host_(host),
      tool_(std::move(tool)),
      cell_(new ToolsTableCellView),
      menu_(new QMenu(table)) {
    // The cell has no parent, so the destructor must delete it; the menu belongs to the table
    // instead.
    cell_->setAttribute(Qt::WA_DontShowOnScreen);
    menu_->setObjectName(QStringLiteral("toolsRowActionsMenu"));
    showInLayout_ = menu_->addAction(tr("Show in Layout"), this, [this] { showInLayout(actionRow()); });
    reveal_ = menu_->addAction(tr("Reveal in File Manager"), this, [this] { reveal(actionRow()); });
    menu_->addSeparator();
    chooseNewFile_ = menu_->addAction(tr("Choose New File…"), this, [this] {
        // An ID of 0 means there is no row to act on, and the command is dropped.
        if (const long id = pictureIDAt(actionRow())) relink_.replaceOneLink(id);
    });
    menu_->addSeparator();
    update_ = menu_->addAction(tr("Update"), this, [this] {
        if (const long id = pictureIDAt(actionRow())) relink_.updateOneLink(id);
    });
    updateAll_ = menu_->addAction(tr("Update All Modified"), this, [this] { relink_.updateAllModified(); });
    menu_->addSeparator();
    rename_ = menu_->addAction(tr("Rename File…"), this, [this] {
        const int row = actionRow();
        if (row >= 0) emit renameRequested(row);
    });
    rename_->setVisible(false);
    // The actions stay reachable without a pointer (keyboard, scripted runs):
    // they apply to the selected row, their states following it.
    table_->addActions(menu_->actions());
    connect(menu_, &QMenu::aboutToShow, this, [this] { refreshActionStates(actionRow()); });
    connect(menu_, &QMenu::aboutToHide, this, [this] { menuRow_ = -1; });
    if (QItemSelectionModel* selection = table_->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { refreshActionStates(actionRow()); });
    viewport_ = table_->viewport();
    viewport_->installEventFilter(this);
    // Starts from the state for no row: the row commands are disabled until a selection or the
    // menu supplies a record.
    refreshActionStates(-1);
    showUpdateAllProgress();
}

// Only connects the signals, once, from the constructor. The dialog is made by the first progress
// report with a total above 0, and later reports of the same run just move its value.
void ToolsRowActions::showUpdateAllProgress() {
    // Shown only when the run lasts; its Cancel stops between two pictures.
    connect(&relink_, &RelinkAndUpdate::updateAllProgress, this, [this](long done, long total) {
        if (!progress_ && total > 0) {
            progress_ = new QProgressDialog(tr("Updating modified pictures…"), tr("Cancel"), 0, int(total), table_);
            progress_->setObjectName(QStringLiteral("updateAllModifiedProgress"));
            progress_->setWindowModality(Qt::WindowModal);
            connect(progress_, &QProgressDialog::canceled, &relink_, &RelinkAndUpdate::cancelUpdateAll);
        }
        if (progress_) progress_->setValue(int(done));
        // Blocks a second run while this one lasts. A selection change in between recomputes the
        // state from the relink object's own running flag.
        updateAll_->setEnabled(false);
    });
    connect(&relink_, &RelinkAndUpdate::updateAllFinished, this, [this] {
        if (progress_) progress_->deleteLater();
        // Cleared at once although the deletion is deferred, so that the next run builds a new
        // dialog with its own total.
        progress_ = nullptr;
        updateAll_->setEnabled(true);
    });
}

ToolsRowActions::~ToolsRowActions() {
    delete cell_;
}

// Translates a table row to the picture's ID, the key that record lookups and relinking use. Gives
// 0 for a negative row or one past the end.
long ToolsRowActions::pictureIDAt(int row) const {
    if (row < 0 || row >= model_.rowCount()) return 0;
    return model_.index(row, 0).data(ToolsListModel::PictureIDRole).toLongLong();
}

// The row set by the menu wins while it is set; otherwise the topmost selected row counts. The
// minimum is searched for because the selection model promises no row order. Gives -1 when nothing
// is selected.
int ToolsRowActions::actionRow() const {
    if (menuRow_ >= 0) return menuRow_;
    if (!table_->selectionModel()) return -1;
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows)
        if (first < 0 || index.row() < first) first = index.row();
    return first;
}

void ToolsRowActions::refreshActionStates(int row) {
    const PicInfo* record = model_.recordForPictureID(pictureIDAt(row));
    // The rename callback is optional, and without it the answer stays no. It is asked only once a
    // record is found, so it never sees a row without one.
    const bool canRename = record && canRename_ && canRename_(row);
    const RowActionStates states = record ? RowActionStatesFor(*record, tool_(), canRename) : RowActionStates{};
    showInLayout_->setEnabled(record != nullptr);
    reveal_->setEnabled(record && states.revealEnabled);
    chooseNewFile_->setEnabled(record != nullptr);
    update_->setEnabled(record && states.updateEnabled);
    // Depends on the running state alone, not on the row, because it works on the whole list.
    updateAll_->setEnabled(!relink_.isUpdatingAll());
    rename_->setVisible(states.renameVisible);
    rename_->setEnabled(states.renameEnabled);
}

// A row already in the selection leaves a multiple selection as it is. Selecting comes before the
// menu row is set; the selection signal may refresh the states for the selected row, and the
// refresh below then settles them for this one.
QMenu* ToolsRowActions::menuForRow(int row) {
    if (row < 0 || row >= model_.rowCount()) return nullptr;
    if (QItemSelectionModel* selection = table_->selectionModel()) {
        if (!selection->isRowSelected(row, QModelIndex()))
            selection->select(model_.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    menuRow_ = row;
    refreshActionStates(row);
    return menu_;
}

void ToolsRowActions::showInLayout(int row) {
    const PicInfo* record = model_.recordForPictureID(pictureIDAt(row));
    if (!record) return;
    const HostGroups& host = host_;
    const xtboxid box = static_cast<xtboxid>(record->theboxid);
    if (host.xtdoc_funchndl && host.xtdisplay_funchndl) {
        XTLayoutRef layout = 0;
        XTViewRef view = 0;
        const XTDocId doc = host.xtdoc_funchndl->currentDocId();
        // Zero means success in these calls. The view is asked for only once the layout is known,
        // and a failure of either skips just the page switch: going to the box and selecting it
        // still follow.
        if (host.xtdoc_funchndl->layoutOfDoc(doc, &layout) == 0 &&
            host.xtdoc_funchndl->viewOfLayout(layout, &view) == 0)
            host.xtdisplay_funchndl->showMasterPage(
                view, static_cast<int16_t>(record->masterspread >= 1 ? record->masterspread - 2 : 0));
    }
    // Comes after the master page call, so that the view has been switched before the box is
    // sought and selected.
    gotobox(host, box);
    if (host.xtbox_funchndl) host.xtbox_funchndl->selectBox(box);
}

// Beeps both when the rule refuses the record and when the file manager reports failure; a row
// without a record is ignored silently.
void ToolsRowActions::reveal(int row) {
    const PicInfo* record = model_.recordForPictureID(pictureIDAt(row));
    if (!record) return;
    if (!RowCanBeRevealed(*record)) return beep();
    if (!platform::revealInFileManager({record->filePathString})) beep();
}

void ToolsRowActions::stepCandidate(int row, int step) {
    model_.changeRecord(pictureIDAt(row), [step](PicInfo& record) {
        const long last = static_cast<long>(record.search_FoundList.size()) - 1;
        // Stops at both ends instead of wrapping. With three candidates the last index is 2, so a
        // step of 1 from 2 stays at 2. For an empty list last is -1, and raising the upper bound
        // to 0 keeps the clamp's bounds in order and gives index 0.
        record.search_foundShownIndex = std::clamp(record.search_foundShownIndex + step, 0L, std::max(0L, last));
    });
    model_.softReload();
}

void ToolsRowActions::chooseCandidate(int row, int index) {
    model_.changeRecord(pictureIDAt(row), [index](PicInfo& record) {
        // An index outside the list leaves the choice unchanged, unlike stepping, which clamps.
        if (index >= 0 && index < record.search_FoundList.size()) record.search_foundShownIndex = index;
    });
    model_.softReload();
}

void ToolsRowActions::popUpCandidates(int row, const QPoint& globalPos) {
    const PicInfo* record = model_.recordForPictureID(pictureIDAt(row));
    if (!record || record->search_FoundList.isEmpty()) return;
    QMenu candidates(table_);
    for (qsizetype i = 0; i < record->search_FoundList.size(); ++i) {
        QAction* item = candidates.addAction(QFileInfo(record->search_FoundList[i].foundFilePath).fileName());
        item->setCheckable(true);
        item->setChecked(i == record->search_foundShownIndex);
        // The item carries its list index because file names alone may repeat when candidates lie
        // in different folders.
        item->setData(static_cast<int>(i));
    }
    // Blocks until the menu closes; dismissing it gives null and keeps the present choice.
    if (QAction* chosen = candidates.exec(globalPos)) chooseCandidate(row, chosen->data().toInt());
}

// Builds a new menu on each call. It deletes itself on closing, so a caller may show it but must
// not keep the pointer afterwards.
QMenu* ToolsRowActions::folderChainMenu(const QString& path, int pointSize) {
    auto* chain = new QMenu(QStringLiteral("Folder Menu"), table_);
    chain->setAttribute(Qt::WA_DeleteOnClose);
    QFont font = chain->font();
    font.setPointSize(pointSize);
    chain->setFont(font);
    const QFileIconProvider icons;
    // Icons are sized slightly above the text: 13 points give an edge of 17.
    const int edge = pointSize + 4;
    for (const QString& entry : FolderChainOf(path)) {
        const QFileInfo info(entry);
        QAction* item = chain->addAction(QIcon(icons.icon(info).pixmap(edge, edge)), info.fileName());
        item->setData(entry);
        // The path is captured by value, since the action is triggered long after the loop has
        // ended.
        connect(item, &QAction::triggered, this, [this, entry] {
            if (!platform::revealInFileManager({entry})) beep();
        });
    }
    return chain;
}

bool ToolsRowActions::eventFilter(QObject* watched, QEvent* event) {
    // The viewport is compared by the pointer kept at set-up: while the table
    // is being destroyed it still sends events, and may not be asked for it.
    if (watched != viewport_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // The selection button toggles its row: the table's own press, which
        // would select that row alone, never sees it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Swallowed only when the button was hit and the row toggled; other presses go on to the
        // table, which selects as usual.
        if (mouse->button() == Qt::LeftButton && selectedButtonAt(mouse->position().toPoint())) return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The other controls act on release, and the release is still passed on to the table.
        if (mouse->button() == Qt::LeftButton) clickAt(mouse->position().toPoint(), mouse->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

std::optional<QPoint> ToolsRowActions::layOutRowAt(const QPoint& viewportPos) {
    const QModelIndex index = table_->indexAt(viewportPos);
    if (!index.isValid()) return std::nullopt;
    const QVariant display = index.data(ToolsListModel::RowDisplayRole);
    if (!display.canConvert<ToolsRowDisplay>()) return std::nullopt;
    // Lay the row out as the delegate drew it.
    const QRect rect = table_->visualRect(index);
    cell_->setRowDisplay(display.value<ToolsRowDisplay>());
    cell_->resize(rect.size());
    cell_->ensurePolished();
    QPixmap scratch(1, 1);
    // Rendering makes Qt carry out the pending layout of a widget that is never shown; the
    // one-pixel picture is discarded. Without this, the hit tests could read the geometry of the
    // previously laid out row.
    cell_->render(&scratch);
    // Converts to cell coordinates: for a row starting at (0, 120), a click at (30, 130) becomes
    // (30, 10).
    return viewportPos - rect.topLeft();
}

// Does more than test: on a hit it also toggles the row, so it must be called once per press.
bool ToolsRowActions::selectedButtonAt(const QPoint& viewportPos) {
    const std::optional<QPoint> pos = layOutRowAt(viewportPos);
    if (!pos || !Hits(cell_->selectedButton(), cell_, *pos)) return false;
    toggleRowSelection(table_->indexAt(viewportPos).row());
    return true;
}

void ToolsRowActions::toggleRowSelection(int row) {
    QItemSelectionModel* selection = table_->selectionModel();
    if (!selection || row < 0 || row >= model_.rowCount()) return;
    const QModelIndex index = model_.index(row, 0);
    if (selection->isRowSelected(row, QModelIndex())) {
        // Takes out this row alone and leaves the rest of the selection standing.
        selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return;
    }
    const bool several = table_->selectionMode() == QAbstractItemView::ExtendedSelection ||
                         table_->selectionMode() == QAbstractItemView::MultiSelection;
    // Adding a row is right only where the table allows several; in other modes the new row
    // replaces the old selection.
    selection->select(index, (several ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                                 QItemSelectionModel::Rows);
}

void ToolsRowActions::clickAt(const QPoint& viewportPos, const QPoint& globalPos) {
    // Must come first, as the tests below read control positions from the shared cell. The first
    // control hit wins.
    const std::optional<QPoint> laidOut = layOutRowAt(viewportPos);
    if (!laidOut) return;
    const QPoint pos = *laidOut;
    const int row = table_->indexAt(viewportPos).row();

    if (Hits(cell_->actionsPullDownMenu(), cell_, pos)) {
        if (QMenu* menu = menuForRow(row)) menu->exec(globalPos);
    } else if (Hits(cell_->revealInFinderButton(), cell_, pos)) {
        reveal(row);
    } else if (Hits(cell_->revealInDocumentButton(), cell_, pos)) {
        showInLayout(row);
    } else if (Hits(cell_->previousFoundButton(), cell_, pos)) {
        stepCandidate(row, -1);
    } else if (Hits(cell_->nextFoundButton(), cell_, pos)) {
        stepCandidate(row, 1);
    } else if (Hits(cell_->foundPopUp(), cell_, pos)) {
        popUpCandidates(row, globalPos);
    } else {
        // The found file's path buttons carry the found file's tool tip.
        for (QAbstractButton* button : cell_->findChildren<QAbstractButton*>()) {
            if (button->toolTip() != QLatin1String("Found file") || !Hits(button, cell_, pos)) continue;
            const QString path = cell_->rowDisplay().foundPath;
            // This menu is shown without blocking, so it has to outlive this call; its
            // delete-on-close attribute disposes of it.
            if (!path.isEmpty()) folderChainMenu(path, 13)->popup(globalPos);
            break;
        }
    }
}

void ToolsRowActions::beep() const {
    QApplication::beep();
}
