#pragma once

// Editing a row's file name in the tools table (rename tool): when editing
// may start (the one selected row, a picture on disk, the user's consent),
// the editor of the rows' delegate over the name, the question before an
// extension changes, and the rename with its row and save reported. Editing
// starts with F2 on the selected row, or from beginEditing (the row
// actions). Main thread only.

#include "tools/rename/InPlaceRename.h"

#include <QModelIndex>
#include <QObject>

#include <functional>

class RenameToolWiring;
struct HostGroups;
class ToolsFileNameDelegate;
class ToolsTabAccess;

class InPlaceRenameEditing : public QObject {
    Q_OBJECT
public:
    // Answers the extension question: true goes on with the rename.
    using Confirm = std::function<bool(const ExtensionChangeQuestion&)>;

    // The tab's host tells whether every layout's boxes can follow a renamed file.
    InPlaceRenameEditing(ToolsTabAccess& tab, ToolsFileNameDelegate& delegate, RenameToolWiring& rename);

    // The default asks with an alert over the window.
    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
    // Starts editing the name of `row` (it must be the one selected row).
    // False when editing may not start.
    bool beginEditing(int row);
    bool isEditing() const { return editing_.isValid(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool commit(const QModelIndex& index, const QString& typedName);
    void end(const QModelIndex& index);

    ToolsTabAccess& tab_;
    const HostGroups& host_;
    ToolsFileNameDelegate& delegate_;
    RenameToolWiring& rename_;
    Confirm confirm_;
    QPersistentModelIndex editing_;
};
