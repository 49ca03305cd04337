// The display list as a Qt table model, shared by the list, grid and gallery
// views. Each column shows one picture attribute (the codes of
// PictureAttributes); the selection is the records' hilited flags. The model
// follows the inventory's notices: a rebuild resets it, the walk's progress
// appends rows, a re-read record changes one row. Main thread only.
#pragma once

#include "core/PicInfo.h"
#include "core/settings/PreferenceAccess.h"

#include <QAbstractTableModel>
#include <QItemSelection>

#include <vector>

class PictureInventory;

class PictureListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        AttributeCodeRole = Qt::UserRole + 1,  // the attribute code of the column
        PictureIdRole,                         // the record's picture id
        HilitedRole,                           // the record is selected
        RecordRole,                            // the record itself, as const PicInfo*
    };

    // `settings` give the units the dimensions are shown in.
    PictureListModel(PictureInventory& inventory, PreferenceAccess settings, std::vector<long> columnAttributes,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shows `columnAttributes` from now on (the list's columns were chosen anew).
    void setColumnAttributes(std::vector<long> columnAttributes);
    const std::vector<long>& columnAttributes() const { return columns_; }

    // The display entry of a row; rows are those of the display list.
    const PicInfo& record(int row) const;
    // Rows from `first` on whose record is hilited, as whole-row ranges of
    // this model.
    QItemSelection hilitedSelection(int first = 0) const;
    // Makes exactly the rows of `rows` hilited and tells the inventory.
    void setHilitedRows(const QModelIndexList& rows);

private:
    void rebuild();
    void appendRows(long first, long count);
    void changeRecord(long pictureID);

    PictureInventory& inventory_;
    PreferenceAccess settings_;
    std::vector<long> columns_;
    int rows_ = 0;  // rows the views know of; the display list may be ahead during a walk
};

Q_DECLARE_METATYPE(const PicInfo*)
