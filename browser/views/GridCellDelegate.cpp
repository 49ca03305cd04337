/*
 * Paints a grid cell from the record behind its index, using the row size and margin in look_ for
 * every measure. Size, drawing and the check for shortened names all go through the same grid
 * geometry and name font, so they have to change together. The thumbnail comes from a callback at
 * paint time, with a generic image when there is none.
 */
#include "browser/views/GridCellDelegate.h"

#include "browser/model/PictureListModel.h"
#include "browser/thumbnails/Thumbnails.h"
#include "browser/views/BrowserCellStyle.h"
#include "browser/views/GridGeometry.h"
#include "browser/views/ListCellDelegate.h"
#include "core/DirectionControls.h"
#include "ui/Appearance.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

GridCellDelegate::GridCellDelegate(ThumbnailSource thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), thumbnails_(std::move(thumbnails)) {}

// At a row size of 240 the square is 205 wide, so a margin of 10 gives a cell 225 wide and 240
// tall.
QSize GridCellDelegate::cellSize() const {
    return {int(gridSquareSide(look_.rowSize) + 2 * look_.margin), int(look_.rowSize)};
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return cellSize();
}

QFont GridCellDelegate::nameFont(QFont font) const {
    const CellTextStyle style = gridNameTextStyle(look_.rowSize, false);
    font.setPointSize(style.pointSize);
    font.setBold(style.bold);
    return font;
}

// An empty cell rectangle counts as not shown and reports nothing. Otherwise the name is measured
// against the strip's width, not the rectangle's, because the strip is what paint() shortens it
// to.
QStringList GridCellDelegate::cutTexts(const QModelIndex& index, const QRect& cellRect) const {
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    if (!record) return {};
    const QString name = QFileInfo(record->filePathString).fileName();
    const int room = gridNameStrip(0, look_.rowSize, look_.margin).width();
    if (cellRect.isEmpty() || QFontMetrics(nameFont(QApplication::font("QListView"))).horizontalAdvance(name) <= room)
        return {};
    return {name};
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    if (!record) return;
    const QPoint origin = option.rect.topLeft();
    // The geometry is asked for column 0 and then moved to the cell, since each cell is painted on
    // its own; column 0 already includes the left margin.
    const QRect square = gridPictureSquare(0, look_.rowSize, look_.margin).translated(origin);
    const QRect strip = gridNameStrip(0, look_.rowSize, look_.margin).translated(origin);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The selection is read from the record's flag, not from the option's state, as the grid keeps
    // no selection of its own.
    if (record->hilited) {
        QPainterPath frame;
        // A pen 3 wide, centred 1.5 outside the square, covers the 3 pixels around it, and the
        // image, drawn 1 pixel inside, stays clear of the frame.
        frame.addRoundedRect(QRectF(square).adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
        painter->setPen(QPen(gridSelectionFrameColor(isRunningDarkMode(option.palette)), 3));
        painter->drawPath(frame);
    }
    const CellTextStyle style = gridNameTextStyle(look_.rowSize, false);
    const QFont font = nameFont(option.font);
    painter->setFont(font);
    painter->setPen(colorForCellTextRole(style.role, option.palette));
    const QString name = WithDirectionControlsShown(QFileInfo(record->filePathString).fileName());
    // Eliding in the middle keeps the start of the name and its extension readable.
    painter->drawText(strip, Qt::AlignHCenter | Qt::AlignTop,
                      QFontMetrics(font).elidedText(name, Qt::ElideMiddle, strip.width()));
    QImage image = thumbnails_ ? thumbnails_(*record) : QImage();
    if (image.isNull()) image = unknownImage();
    drawThumbnailInSquare(*painter, image, square.adjusted(1, 1, -1, -1), look_.squareThumbnails);
    painter->restore();
}
