// Draws the list view's cells: the selected row's own background, the
// status colours and weights, the Thumb column's picture fitted to the row,
// and the file path as the tooltip of the columns that show one.
#pragma once

#include "core/PicInfo.h"

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The image of a record's thumbnail (null: the generic icon is drawn).
    using ThumbnailSource = std::function<QImage(const PicInfo&)>;
    struct Look {
        long rowSize = 32;
        bool squareThumbnails = false;
        bool thumbnails = true;
    };

    explicit ListCellDelegate(ThumbnailSource thumbnails, QObject* parent = nullptr);

    void setLook(const Look& look) { look_ = look; }
    const Look& look() const { return look_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The cell's text when it is drawn shortened in a cell `cellRect` wide
    // (the host's --print-fit asks).
    Q_INVOKABLE QStringList cutTexts(const QModelIndex& index, const QRect& cellRect) const;

private:
    // The cell's text in its drawn font, and the room it is drawn in.
    struct CellText {
        QString text;
        QFont font;
        QRect rect;
    };
    CellText cellText(const QModelIndex& index, const PicInfo& record, const QFont& base, const QRect& cell) const;

    ThumbnailSource thumbnails_;
    Look look_;
};

// Draws `image` into the square `square`: fitted whole, or the centre crop
// filling it when `cropToSquare`.
void drawThumbnailInSquare(QPainter& painter, const QImage& image, const QRect& square, bool cropToSquare);
