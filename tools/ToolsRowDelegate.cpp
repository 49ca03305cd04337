/*
 * Painting and measuring both go through fill(), which loads one row into the shared cell and lays
 * it out at that row's size. paint() then adds the images, renders the cell and puts the pencil on
 * top; fileNameRect() only reads where the name landed. The cell therefore holds just the last row
 * filled, even though these methods are const.
 */
#include "tools/ToolsRowDelegate.h"

#include "core/widgets/Appearance.h"
#include "tools/ToolsListModel.h"
#include "tools/ToolsRowImages.h"
#include "tools/ToolsSymbols.h"
#include "tools/ToolsTableCellView.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QStyle>

ToolsRowDelegate::ToolsRowDelegate(QObject* parent) : QStyledItemDelegate(parent), cell_(new ToolsTableCellView) {
    cell_->setAttribute(Qt::WA_DontShowOnScreen);
}

ToolsRowDelegate::~ToolsRowDelegate() {
    delete cell_;
}

void ToolsRowDelegate::fill(const QModelIndex& index, const QPalette& palette, const QSize& size) const {
    cell_->prepareForReuse();
    cell_->setPalette(palette);
    cell_->setRowDisplay(index.data(ToolsListModel::RowDisplayRole).value<ToolsRowDisplay>());
    cell_->resize(size);
    cell_->ensurePolished();
    // A widget that is never shown gets no layout pass by itself, so without this the children
    // could keep an earlier row's geometry.
    if (cell_->layout()) cell_->layout()->activate();
}

void ToolsRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The selection and focus backgrounds come from the style; the cell draws over them.
    QStyleOptionViewItem background = option;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);

    if (!index.data(ToolsListModel::RowDisplayRole).canConvert<ToolsRowDisplay>()) return;
    fill(index, option.palette, option.rect.size());
    const long pictureID = index.data(ToolsListModel::PictureIDRole).toLongLong();
    QImage thumbnail;
    if (images_) {
        const auto* model = qobject_cast<const ToolsListModel*>(index.model());
        if (const PicInfo* record = model ? model->recordForPictureID(pictureID) : nullptr)
            thumbnail = images_->thumbnailFor(*record);
        const QString& found = cell_->rowDisplay().foundPath;
        if (!found.isEmpty()) cell_->setFoundImage(QPixmap::fromImage(images_->foundImageFor(pictureID, found)));
    }
    // Set even when no record or image source was found, so a null pixmap is passed instead of
    // skipping the row.
    cell_->setThumbnail(QPixmap::fromImage(thumbnail));
    painter->save();
    painter->translate(option.rect.topLeft());
    // DrawChildren alone leaves out the cell's own background, which would cover the selection
    // drawn above.
    cell_->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->restore();

    // A pencilPictureID_ of 0 means no row shows the pencil.
    if (pencilPictureID_ != 0 && pictureID == pencilPictureID_) {
        const QRect name = cell_->textField()->geometry().translated(option.rect.topLeft());
        ToolsSymbolIcon(QStringLiteral("pencil"), colorForButton(option.palette)).paint(painter, pencilRect(name));
    }
}

QRect ToolsRowDelegate::fileNameRect(const QModelIndex& index, const QRect& rowRect) const {
    if (!index.data(ToolsListModel::RowDisplayRole).canConvert<ToolsRowDisplay>()) return {};
    fill(index, cell_->palette(), rowRect.size());
    return cell_->textField()->geometry().translated(rowRect.topLeft());
}

// A name at x 100, y 10, sized 200 by 30, has right() 299 and centre y 24, so the pencil's 20 by
// 20 square starts at (279, 14).
QRect ToolsRowDelegate::pencilRect(const QRect& fileNameRect) {
    // At the right end of the name, centred on it.
    return {fileNameRect.right() - 20, fileNameRect.center().y() - 10, 20, 20};
}

QSize ToolsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), ToolsTableCellView::kRowHeight};
}
