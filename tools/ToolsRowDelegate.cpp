#include "tools/ToolsRowDelegate.h"

#include "tools/ToolsListModel.h"
#include "tools/ToolsTableCellView.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

ToolsRowDelegate::ToolsRowDelegate(QObject* parent) : QStyledItemDelegate(parent), cell_(new ToolsTableCellView) {
    cell_->setAttribute(Qt::WA_DontShowOnScreen);
}

ToolsRowDelegate::~ToolsRowDelegate() {
    delete cell_;
}

void ToolsRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The selection and focus backgrounds come from the style; the cell draws over them.
    QStyleOptionViewItem background = option;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);

    const QVariant display = index.data(ToolsListModel::RowDisplayRole);
    if (!display.canConvert<ToolsRowDisplay>()) return;
    cell_->prepareForReuse();
    cell_->setPalette(option.palette);
    cell_->setRowDisplay(display.value<ToolsRowDisplay>());
    cell_->resize(option.rect.size());
    cell_->ensurePolished();
    painter->save();
    painter->translate(option.rect.topLeft());
    cell_->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->restore();
}

QSize ToolsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), ToolsTableCellView::kRowHeight};
}
