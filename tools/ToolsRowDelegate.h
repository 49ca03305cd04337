#pragma once
// Draws each row of the tools table with one shared cell view, filled from
// the row's display and rendered in place: the table stays a plain item
// view, and the cell view stays the one place that knows a row's look.
#include <QStyledItemDelegate>

class ToolsTableCellView;

class ToolsRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ToolsRowDelegate(QObject* parent = nullptr);
    ~ToolsRowDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ToolsTableCellView* cell_ = nullptr;  // never shown; owned here
};
