/*
 * Paints one cell of the list view, choosing between nothing, a thumbnail and a line of text by
 * the attribute code of its column. cellText() prepares text, font and room for both paint() and
 * cutTexts(), so the check for shortened texts measures what is drawn. drawThumbnailInSquare() is
 * a free function because the grid's delegate draws with it too.
 */
#include "browser/views/ListCellDelegate.h"

#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/thumbnails/Thumbnails.h"
#include "browser/views/BrowserCellStyle.h"
#include "core/DirectionControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

ListCellDelegate::ListCellDelegate(ThumbnailSource thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), thumbnails_(std::move(thumbnails)) {}

// Scales the image to fit the square and centres it, enlarging small images too. A 300 x 200 image
// in a square of 100 becomes 100 wide and about 67 high; with cropToSquare its middle 200 x 200,
// starting at x = 50, fills the whole square. A null image or an empty square draws nothing.
void drawThumbnailInSquare(QPainter& painter, const QImage& image, const QRect& square, bool cropToSquare) {
    if (image.isNull() || square.isEmpty()) return;
    QSizeF size = image.size();
    QRectF source(QPointF(0, 0), size);
    if (cropToSquare) {
        const qreal side = std::min(size.width(), size.height());
        source = QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
        size = QSizeF(side, side);
    }
    const QSizeF fitted = size.scaled(square.size(), Qt::KeepAspectRatio);
    const QRectF target(square.x() + (square.width() - fitted.width()) / 2,
                        square.y() + (square.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image, source);
    painter.restore();
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    if (!record) return;
    const bool selected = record->hilited;
    // Filled before the content is chosen, so that columns with no content or with thumbnails
    // switched off still show the row as selected.
    if (selected) painter->fillRect(option.rect, listSelectedRowBackground());
    const long code = index.data(PictureListModel::AttributeCodeRole).toLongLong();
    const long content = columnContentIndexForAttribute(code);
    if (content == ColumnContentNothing) return;
    if (content == ColumnContentThumbnail) {
        if (!look_.thumbnails) return;
        QImage image = thumbnails_ ? thumbnails_(*record) : QImage();
        if (image.isNull()) image = unknownImage();
        const int side = std::min(option.rect.width(), option.rect.height());
        // Centred across the cell but kept at its top, so in a cell taller than wide the spare
        // room is below.
        const QRect square(option.rect.x() + (option.rect.width() - side) / 2, option.rect.y(), side, side);
        drawThumbnailInSquare(*painter, image, square, look_.squareThumbnails);
        return;
    }
    // Only the colour role is taken from this style, which knows about the selection; the font
    // comes from cellText(), which does not.
    const CellTextStyle style = listCellTextStyle(content, record->pictureStatus, selected, false, look_.rowSize);
    const CellText cell = cellText(index, *record, option.font, option.rect);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(colorForCellTextRole(style.role, option.palette));
    const QString text = QFontMetrics(cell.font).elidedText(cell.text, Qt::ElideMiddle, cell.rect.width());
    painter->drawText(cell.rect, int(alignmentForAttribute(code) | Qt::AlignVCenter), text);
    painter->restore();
}

// Takes the style of an unselected cell, so the measured font does not depend on the selection.
// The text gets 3 pixels less on each side: a cell 100 wide has room for 94.
ListCellDelegate::CellText ListCellDelegate::cellText(const QModelIndex& index, const PicInfo& record,
                                                      const QFont& base, const QRect& cell) const {
    const long content = columnContentIndexForAttribute(index.data(PictureListModel::AttributeCodeRole).toLongLong());
    const CellTextStyle style = listCellTextStyle(content, record.pictureStatus, false, false, look_.rowSize);
    QFont font = base;
    font.setPointSize(style.pointSize);
    font.setBold(style.bold);
    return {index.data(Qt::DisplayRole).toString(), font, cell.adjusted(3, 0, -3, 0)};
}

// Uses the application's font for table views, as there is no style option to take one from here.
// Empty texts are never reported, even in a cell with no room.
QStringList ListCellDelegate::cutTexts(const QModelIndex& index, const QRect& cellRect) const {
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    if (!record) return {};
    const CellText cell = cellText(index, *record, QApplication::font("QTableView"), cellRect);
    if (cell.text.isEmpty() || QFontMetrics(cell.font).horizontalAdvance(cell.text) <= cell.rect.width()) return {};
    return {cell.text};
}

// Answers tool tip requests itself and passes other help events to the base class. Where the
// column shows no path, it hides any open tip and still returns true, so that a tip from another
// cell does not stay up.
bool ListCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    const long code = index.data(PictureListModel::AttributeCodeRole).toLongLong();
    if (!record || !listCellShowsPathToolTip(columnContentIndexForAttribute(code))) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), WithDirectionControlsShown(record->filePathString), view);
    return true;
}
