// Draws one picture of the grid view: its thumbnail in the square of the row
// size, its file name in the strip below, and the rounded frame of a
// selected picture.
#pragma once

#include "core/PicInfo.h"

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ThumbnailSource = std::function<QImage(const PicInfo&)>;
    struct Look {
        long rowSize = 240;
        long margin = 0;  // the centring margin on each side of a picture
        bool squareThumbnails = false;
    };

    explicit GridCellDelegate(ThumbnailSource thumbnails, QObject* parent = nullptr);

    void setLook(const Look& look) { look_ = look; }
    const Look& look() const { return look_; }
    // The cell a picture takes: its square and the margins beside it, one row tall.
    QSize cellSize() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The picture's name when it is drawn shortened under its square (the
    // host's --print-fit asks).
    Q_INVOKABLE QStringList cutTexts(const QModelIndex& index, const QRect& cellRect) const;

private:
    QFont nameFont(QFont font) const;

    ThumbnailSource thumbnails_;
    Look look_;
};
