#pragma once

// The tools rows' delegate with an editor for the file name: the row draws
// as before; a one-line field opened over the name takes the new name.
// Return hands the typed name to `commit`, which says whether editing ends
// (an alert answered "Cancel" keeps it going); Escape and leaving the field
// cancel. Whoever opens the editor closes it (`editingEnded`).

#include "tools/table/ToolsRowDelegate.h"

#include <QModelIndex>

#include <functional>

class ToolsFileNameDelegate : public ToolsRowDelegate {
    Q_OBJECT
public:
    using Commit = std::function<bool(const QModelIndex& index, const QString& typedName)>;

    explicit ToolsFileNameDelegate(QObject* parent = nullptr);
    void setCommit(Commit commit) { commit_ = std::move(commit); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The model is never written through the editor: the rename changes the row.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    // The edit of `index` is over: renamed or not (`committed`), or cancelled.
    void editingEnded(const QModelIndex& index, bool committed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Commit commit_;
};
