/*
 * Holds the listed records in row order beside a hash from pictureID to row, and works out the
 * texts and colours when a view asks for them. setRows and sortRows change the order, so they
 * refresh the hash through rebuildIndex before they tell the views that they are done.
 * changeRecord edits in place and leaves the hash valid. A change of tool or of the find-one state
 * leaves the records alone and just announces that the rows' data changed.
 */
#include "tools/table/ToolsListModel.h"

#include "core/DirectionControls.h"
#include "tools/table/ToolsPictureList.h"

ToolsListModel::ToolsListModel(const ToolCatalog& tools, QObject* parent)
    : QAbstractTableModel(parent), tools_(tools) {}

int ToolsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ToolsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

// The find-one result is handed over for every record; isSingleSelectedRow marks the row it
// belongs to. With 12 as the selected ID, record 12 gets true and record 13 false; with no ID set,
// every record gets false.
ToolsRowDisplay ToolsListModel::displayFor(const PicInfo& record) const {
    ToolsRowContext context;
    context.isSingleSelectedRow = findOneSelectedID_ && *findOneSelectedID_ == record.pictureID;
    context.searchResultSelected = findOneResultSelected_;
    context.selectedResultPath = findOneResultPath_;
    return BuildToolsRowDisplay(record, tools_.mode(toolsType_), context);
}

QVariant ToolsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const PicInfo& record = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return WithDirectionControlsShown(record.fileNameString);
        case PictureIDRole:
            return static_cast<qlonglong>(record.pictureID);
        case RowDisplayRole:
            return QVariant::fromValue(displayFor(record));
        case ToolStatusTextRole:
            return displayFor(record).toolStatus.text;
        case ToolStatusColorRole:
            return static_cast<int>(displayFor(record).toolStatus.color);
        case ToolFolderTextRole: {
            const ToolsText folder = displayFor(record).foundFolder;
            return folder.visible ? folder.text : QString();
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> ToolsListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(PictureIDRole, "pictureID");
    names.insert(RowDisplayRole, "rowDisplay");
    names.insert(ToolStatusTextRole, "toolStatusText");
    names.insert(ToolStatusColorRole, "toolStatusColor");
    names.insert(ToolFolderTextRole, "toolFolderText");
    return names;
}

// Must run after any change to the order or number of rows_, or lookups by picture would reach the
// wrong record. If an ID were listed twice, the later row would win.
void ToolsListModel::rebuildIndex() {
    rowOfPicture_.clear();
    rowOfPicture_.reserve(static_cast<qsizetype>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) rowOfPicture_.insert(rows_[i].pictureID, static_cast<int>(i));
}

void ToolsListModel::setRows(std::vector<PicInfo> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    rebuildIndex();
    endResetModel();
}

int ToolsListModel::rowForPictureID(long pictureID) const {
    return rowOfPicture_.value(pictureID, -1);
}

const PicInfo* ToolsListModel::recordForPictureID(long pictureID) const {
    const int row = rowForPictureID(pictureID);
    return row < 0 ? nullptr : &rows_[static_cast<size_t>(row)];
}

bool ToolsListModel::updateRecord(const PicInfo& record) {
    return changeRecord(record.pictureID, [&record](PicInfo& listed) { listed = record; });
}

// Returns false for an empty function too. The row number stays right because only the content of
// one row changes, never its place.
bool ToolsListModel::changeRecord(long pictureID, const std::function<void(PicInfo&)>& change) {
    const int row = rowForPictureID(pictureID);
    if (row < 0 || !change) return false;
    change(rows_[static_cast<size_t>(row)]);
    // The change may not move the record to another picture.
    rows_[static_cast<size_t>(row)].pictureID = pictureID;
    emit dataChanged(index(row, 0), index(row, 0));
    return true;
}

void ToolsListModel::setToolsType(long toolsType) {
    // Setting the same tool again, as a plain rebuild does, costs no redraw.
    if (toolsType_ == toolsType) return;
    toolsType_ = toolsType;
    softReload();
}

void ToolsListModel::setFindOneSelection(std::optional<long> singleSelectedPictureID, bool resultSelected,
                                         const QString& resultPath) {
    findOneSelectedID_ = singleSelectedPictureID;
    findOneResultSelected_ = resultSelected;
    findOneResultPath_ = resultPath;
    softReload();
}

void ToolsListModel::softReload() {
    // Without rows there is no valid first or last index to announce.
    if (rows_.empty()) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void ToolsListModel::sortRows(long sortingType, long sortingOrder) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the announcement, since views may create persistent indexes in answer to it. The
    // picture IDs are noted before the sort because the old row numbers mean nothing afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<long> pictureOf;
    pictureOf.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& index : before) pictureOf.push_back(rows_[static_cast<size_t>(index.row())].pictureID);

    SortToolsPicList(rows_, sortingType, sortingOrder);
    rebuildIndex();

    // Each old index is paired with the row its picture has now. If picture 7 moves from row 0 to
    // row 4, a selection on row 0 ends up on row 4. The lookup needs the hash rebuilt just above.
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowForPictureID(pictureOf[static_cast<size_t>(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
