#pragma once

// The tools table's model: one row per tools-list record, one column. Rows
// are addressed by pictureID for updates, so a change that arrives after
// the list was re-sorted or rebuilt reaches the right row or none. The row
// display of the active tool comes with each row. Main thread only.

#include "core/PicInfo.h"
#include "tools/table/ToolsRowDisplay.h"
#include "tools/tool/ToolCatalog.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(ToolsRowDisplay)

class ToolsListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        PictureIDRole = Qt::UserRole + 1,
        RowDisplayRole,       // ToolsRowDisplay
        ToolStatusTextRole,   // QString
        ToolStatusColorRole,  // int, a ToolsColorRole
        ToolFolderTextRole,   // QString: the tool area's folder line, empty when hidden
    };

    // `tools` tells what each tool's rows show.
    explicit ToolsListModel(const ToolCatalog& tools, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new list (the rebuild): every row is new.
    void setRows(std::vector<PicInfo> rows);
    const std::vector<PicInfo>& rows() const { return rows_; }
    int rowForPictureID(long pictureID) const;
    const PicInfo* recordForPictureID(long pictureID) const;

    // Replaces the record with the same pictureID; false when none is listed.
    bool updateRecord(const PicInfo& record);
    // Changes the listed record of pictureID in place; false when none is listed.
    bool changeRecord(long pictureID, const std::function<void(PicInfo&)>& change);

    long toolsType() const { return toolsType_; }
    // Every row shows the tool's area.
    void setToolsType(long toolsType);
    // Find-one mode shows the search panel's result on the one selected row.
    void setFindOneSelection(std::optional<long> singleSelectedPictureID, bool resultSelected,
                             const QString& resultPath);
    // Every row redrawn (the soft reload).
    void softReload();
    // Re-sorts in place; selections and other persistent indexes follow
    // their records.
    void sortRows(long sortingType, long sortingOrder);

private:
    ToolsRowDisplay displayFor(const PicInfo& record) const;
    void rebuildIndex();

    const ToolCatalog& tools_;
    std::vector<PicInfo> rows_;
    QHash<long, int> rowOfPicture_;
    long toolsType_ = 0;
    std::optional<long> findOneSelectedID_;
    bool findOneResultSelected_ = false;
    QString findOneResultPath_;
};
