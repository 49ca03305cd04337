/*
 * Draws one row of a result list: a rounded background, a square icon on the left, and a bold name
 * above a smaller detail line. The size hint and the painting use the same fonts and insets, so a
 * change to one must be matched in the other or text gets cut off.
 */
#include "tools/search/SearchTableHighlight.h"

#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kResultRowInset = 1;
constexpr qreal kResultRowCornerRadius = 3;
constexpr int kResultTextGap = 4;

}  // namespace

QFont SearchTableHighlight::nameFont(const QFont& base) {
    QFont font = base;
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

QFont SearchTableHighlight::detailFont(const QFont& base) {
    QFont font = base;
    font.setPointSize(9);
    return font;
}

// The square's edge follows the row height: a row 31 high gives 31 - 4 = 27, placed 2 in from the
// left and top.
QRect SearchTableHighlight::iconRect(const QRect& rowRect) {
    const int edge = rowRect.height() - 2 * (kResultRowInset + 1);
    return {rowRect.left() + kResultRowInset + 1, rowRect.top() + kResultRowInset + 1, edge, edge};
}

// The extra 6 is the 3 that paint keeps free above and below the text. Line heights of 13 and 12
// give a row of 31.
QSize SearchTableHighlight::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const int lines = QFontMetrics(nameFont(option.font)).height() + QFontMetrics(detailFont(option.font)).height();
    return {option.rect.width(), lines + 2 * (kResultRowInset + 2)};
}

void SearchTableHighlight::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath row;
    row.addRoundedRect(
        QRectF(option.rect.adjusted(kResultRowInset, kResultRowInset, -kResultRowInset, -kResultRowInset)),
        kResultRowCornerRadius, kResultRowCornerRadius);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillPath(row, selected ? systemBlueColor() : QColor::fromRgbF(0.65, 0.65, 0.65, 0.1));

    const QRect icon = iconRect(option.rect);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, icon);

    // The first line of the display text is the name and the rest, joined by spaces, is the
    // detail. Text without a line break leaves the detail empty.
    const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
    // For an icon 27 wide the text starts at 27 + 1 + 1 + 4 = 33, which is 4 past the icon's right
    // edge at 29.
    const QRect text = option.rect.adjusted(icon.width() + kResultRowInset + 1 + kResultTextGap, kResultRowInset + 2,
                                            -kResultRowInset - kResultTextGap, -kResultRowInset - 2);
    const QColor ink = selected ? QColor(Qt::white) : option.palette.color(QPalette::Text);
    painter->setPen(ink);
    const QFont name = nameFont(option.font), detail = detailFont(option.font);
    const QFontMetrics nameMetrics(name), detailMetrics(detail);
    painter->setFont(name);
    painter->drawText(QRect(text.left(), text.top(), text.width(), nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(lines.value(0), Qt::ElideMiddle, text.width()));
    painter->setFont(detail);
    painter->drawText(QRect(text.left(), text.top() + nameMetrics.height(), text.width(), detailMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      detailMetrics.elidedText(lines.mid(1).join(QLatin1Char(' ')), Qt::ElideMiddle, text.width()));
    // Pairs with the save at the top, so the pen, font and antialiasing set here don't carry over
    // to what the painter draws next.
    painter->restore();
}
