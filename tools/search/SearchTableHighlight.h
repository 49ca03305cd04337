#pragma once

// How a row of the found files is drawn: a faint rounded background, the
// selection as a rounded fill in system blue, the file's icon as high as the
// row, then its name in bold and below it the folder and the kind, both
// shortened in the middle when too long. An item's text is "NAME\nREST".

#include <QStyledItemDelegate>

class SearchTableHighlight : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where a row at `rowRect` draws its icon.
    static QRect iconRect(const QRect& rowRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static QFont nameFont(const QFont& base);
    static QFont detailFont(const QFont& base);
};
