/*
 * Draws table rows by filling one off-screen row widget with the index's display data and
 * rendering it at the row's place. Painting, the file name's position, the list of shown texts and
 * tool tips share the same filling step, so what they measure matches what is drawn. That step
 * overwrites the widget for each row, so geometry must be read right after it and before another
 * row is filled. Rows without display data are skipped or left to the base class.
 */
#include "tools/table/ToolsRowDelegate.h"

#include "tools/look/ToolsSymbols.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsRowImages.h"
#include "tools/table/ToolsTableCellView.h"
#include "tools/table/ToolsTableRowView.h"
#include "ui/Appearance.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ToolsRowDelegate::ToolsRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), row_(new ToolsTableRowView(new ToolsTableCellView)), cell_(row_->cell()) {
    row_->setAttribute(Qt::WA_DontShowOnScreen);
}

ToolsRowDelegate::~ToolsRowDelegate() {
    // The row view has no parent, so it is released here; the cell was obtained from it and isn't
    // deleted separately.
    delete row_;
}

// Const for the callers, yet it changes the shared widgets. The reset comes first, before the new
// row's data goes in.
void ToolsRowDelegate::fill(const QModelIndex& index, const QPalette& palette, const QSize& size) const {
    cell_->prepareForReuse();
    row_->setPalette(palette);
    cell_->setRowDisplay(index.data(ToolsListModel::RowDisplayRole).value<ToolsRowDisplay>());
    row_->resize(size);
    cell_->resize(size);
    row_->ensurePolished();
    cell_->ensurePolished();
    // The widgets are never shown, so their layouts are activated by hand; otherwise child
    // positions could still be those of the previous size.
    if (row_->layout()) row_->layout()->activate();
    if (cell_->layout()) cell_->layout()->activate();
}

void ToolsRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The row view draws the background and the selection itself, not the style.
    if (!index.data(ToolsListModel::RowDisplayRole).canConvert<ToolsRowDisplay>()) return;
    fill(index, option.palette, option.rect.size());
    row_->setSelected(option.state.testFlag(QStyle::State_Selected));
    const long pictureID = index.data(ToolsListModel::PictureIDRole).toLongLong();
    QImage thumbnail;
    if (images_) {
        const auto* model = qobject_cast<const ToolsListModel*>(index.model());
        if (const PicInfo* record = model ? model->recordForPictureID(pictureID) : nullptr)
            thumbnail = images_->thumbnailFor(*record);
        const QString& found = cell_->rowDisplay().foundPath;
        if (!found.isEmpty()) cell_->setFoundImage(QPixmap::fromImage(images_->foundImageFor(pictureID, found)));
    }
    // Called with a null picture too, since the cell is shared with the rows painted before.
    cell_->setThumbnail(QPixmap::fromImage(thumbnail));
    painter->save();
    painter->translate(option.rect.topLeft());
    // Leaving out the window background flag keeps Qt from filling the area behind the row view's
    // own drawing.
    row_->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->restore();

    // Painted after the row so that it lies on top of the name. Testing for 0 first keeps a row
    // whose ID is 0 from matching the value for no pencil.
    if (pencilPictureID_ != 0 && pictureID == pencilPictureID_) {
        const QRect name = cell_->textField()->geometry().translated(option.rect.topLeft());
        ToolsSymbolIcon(QStringLiteral("pencil"), colorForButton(option.palette)).paint(painter, pencilRect(name));
    }
}

// Lays the row out afresh at the given size and returns the name's place in the same coordinates
// as the row rectangle. Empty for a row without display data.
QRect ToolsRowDelegate::fileNameRect(const QModelIndex& index, const QRect& rowRect) const {
    if (!index.data(ToolsListModel::RowDisplayRole).canConvert<ToolsRowDisplay>()) return {};
    fill(index, cell_->palette(), rowRect.size());
    return cell_->textField()->geometry().translated(rowRect.topLeft());
}

QVariantList ToolsRowDelegate::shownTexts(const QModelIndex& index, const QRect& rowRect) const {
    QVariantList texts;
    if (!index.data(ToolsListModel::RowDisplayRole).canConvert<ToolsRowDisplay>()) return texts;
    fill(index, cell_->palette(), rowRect.size());
    for (const ToolsCellText& text : cell_->shownTexts())
        texts.append(QVariantMap{{QStringLiteral("text"), text.text},
                                 {QStringLiteral("rect"), text.rect.translated(rowRect.topLeft())},
                                 {QStringLiteral("cut"), text.cut}});
    return texts;
}

bool ToolsRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !view ||
        !index.data(ToolsListModel::RowDisplayRole).canConvert<ToolsRowDisplay>())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    fill(index, option.palette, option.rect.size());
    const QPoint at = event->pos() - option.rect.topLeft();
    QString tip;
    QRect area;
    // Only shortened texts need a tip, as the others can be read in full. If several contain the
    // point, the last one wins.
    for (const ToolsCellText& text : cell_->shownTexts())
        if (text.cut && text.rect.contains(at)) {
            tip = text.text;
            area = text.rect;
        }
    // A control's own tip (the found file's path, a button's name).
    for (QWidget* control = tip.isEmpty() ? cell_->childAt(at) : nullptr; control && control != cell_;
         control = control->parentWidget())
        if (!control->toolTip().isEmpty()) {
            tip = control->toolTip();
            area = QRect(control->mapTo(cell_, QPoint()), control->size());
            break;
        }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // Passing the area lets Qt hide the tip once the pointer leaves that text or control.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), area.translated(option.rect.topLeft()));
    return true;
}

QRect ToolsRowDelegate::pencilRect(const QRect& fileNameRect) {
    // At the right end of the name, centred on it.
    return {fileNameRect.right() - 20, fileNameRect.center().y() - 10, 20, 20};
}

QSize ToolsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height is the same for each row, whatever its content.
    return {option.rect.width(), ToolsTableCellView::kRowHeight};
}
