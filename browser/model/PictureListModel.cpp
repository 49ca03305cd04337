/*
 * Serves the inventory's display list to Qt's views and writes the views' selection back into the
 * records. The row count told to the views is kept apart from the list's own length and moves only
 * inside a reset or an insert, because Qt needs both announced. Three inventory signals drive it:
 * one resets, one extends, one repaints a single row. Reads are bounded by the announced rows as
 * well as the entries present, so a list that shrinks before its notice arrives yields empty
 * cells.
 */
#include "browser/model/PictureListModel.h"

#include "browser/model/PictureAttributes.h"
#include "core/DirectionControls.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"

#include <algorithm>

namespace {
// The count and the container can disagree, so the smaller one wins and a negative count becomes
// 0: a count of 12 over 10 records gives 10, a count of -1 gives 0.
long displayEntriesInUse(const PictureInventory& inventory) {
    return std::clamp(inventory.displayPicCount, 0L, static_cast<long>(inventory.displayPicList.size()));
}
}  // namespace

// The inventory is held by reference and must outlive every read through this model. Entries
// already present are counted here, since no notice will come for them.
PictureListModel::PictureListModel(PictureInventory& inventory, PreferenceAccess settings,
                                   std::vector<long> columnAttributes, QObject* parent)
    : QAbstractTableModel(parent), inventory_(inventory), settings_(settings), columns_(std::move(columnAttributes)) {
    rows_ = static_cast<int>(displayEntriesInUse(inventory_));
    connect(&inventory_, &PictureInventory::rebuilt, this, &PictureListModel::rebuild);
    connect(&inventory_, &PictureInventory::rowsAppended, this, &PictureListModel::appendRows);
    connect(&inventory_, &PictureInventory::recordChanged, this, &PictureListModel::changeRecord);
}

// With an equal number of columns the table keeps its shape, so header and cells are merely
// repainted and the views keep selection and scroll position. Another number changes the shape,
// which takes a full reset.
void PictureListModel::setColumnAttributes(std::vector<long> columnAttributes) {
    if (columnAttributes == columns_) return;
    if (columnAttributes.size() == columns_.size()) {
        columns_ = std::move(columnAttributes);
        if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rows_ > 0 && !columns_.empty()) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    columns_ = std::move(columnAttributes);
    endResetModel();
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int PictureListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Does no range check: the caller keeps `row` within the entries in use. The reference points into
// the display list itself and is good only while that entry stays in place.
const PicInfo& PictureListModel::record(int row) const {
    return inventory_.displayPicList[static_cast<size_t>(row)];
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    // rows_ never runs ahead of the display list: it only grows by what the
    // walk has appended and is reset with the list.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= displayEntriesInUse(inventory_)) return {};
    const PicInfo& r = record(index.row());
    const long code = columns_[static_cast<size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole:
            // Names, folders and paths read in the order they are stored.
            return WithDirectionControlsShown(listCellText(r, code, settings_, inventory_));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentForAttribute(code) | Qt::AlignVCenter);
        case AttributeCodeRole:
            return QVariant::fromValue(code);
        case PictureIdRole:
            return QVariant::fromValue(r.pictureID);
        case HilitedRole:
            return r.hilited;
        case RecordRole:
            // A pointer into the display list, not a copy; use it at once and don't keep it across
            // a change of the list.
            return QVariant::fromValue(&r);
        default:
            return {};
    }
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const long code = columns_[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return attributeTitle(code);
    if (role == AttributeCodeRole) return QVariant::fromValue(code);
    return {};
}

// Joins neighbouring hilited rows into one range, which keeps the selection small when thousands
// are selected. Rows 2, 3, 4 and 7 give the ranges 2 to 4 and 7 to 7. A run that began before
// `first` is cut to start there.
QItemSelection PictureListModel::hilitedSelection(int first) const {
    QItemSelection selection;
    const int n = std::min(rows_, static_cast<int>(displayEntriesInUse(inventory_)));
    const int lastColumn = columnCount() - 1;
    for (int row = std::max(first, 0); row < n;) {
        if (!record(row).hilited) {
            ++row;
            continue;
        }
        int end = row;
        while (end + 1 < n && record(end + 1).hilited) ++end;
        selection.select(index(row, 0), index(end, std::max(lastColumn, 0)));
        row = end + 1;
    }
    return selection;
}

// Clears first and sets afterwards, so several indexes of one row do no harm. Entries the views
// don't know of yet keep their flags, and indexes of another model are skipped. The inventory
// hears of it once, after the last flag is written.
void PictureListModel::setHilitedRows(const QModelIndexList& rows) {
    const long n = std::min<long>(rows_, displayEntriesInUse(inventory_));
    for (long i = 0; i < n; ++i) inventory_.displayPicList[size_t(i)].hilited = false;
    for (const QModelIndex& row : rows) {
        if (row.isValid() && row.model() == this && row.row() < n)
            inventory_.displayPicList[size_t(row.row())].hilited = true;
    }
    inventory_.announceSelectionChanged();
}

void PictureListModel::rebuild() {
    beginResetModel();
    rows_ = static_cast<int>(displayEntriesInUse(inventory_));
    endResetModel();
}

void PictureListModel::appendRows(long first, long count) {
    const int total = static_cast<int>(displayEntriesInUse(inventory_));
    // A notice that does not continue where the views are (a list replaced
    // without a rebuild notice) is answered with a reset, never a wrong row.
    if (first != rows_ || count <= 0 || first + count > total) {
        rebuild();
        return;
    }
    // Qt takes the last row inclusively: with 100 rows known, first 100 and count 50 announce rows
    // 100 to 149, and rows_ becomes 150.
    beginInsertRows({}, rows_, static_cast<int>(first + count - 1));
    rows_ = static_cast<int>(first + count);
    endInsertRows();
}

// Repaints the first row carrying this id and stops there; an id that is not among the announced
// rows changes nothing.
void PictureListModel::changeRecord(long pictureID) {
    const int n = std::min(rows_, static_cast<int>(displayEntriesInUse(inventory_)));
    for (int row = 0; row < n; ++row) {
        if (record(row).pictureID == pictureID) {
            emit dataChanged(index(row, 0), index(row, std::max(columnCount() - 1, 0)));
            return;
        }
    }
}
