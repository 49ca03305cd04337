// Draws one gallery row: its rounded background (stronger while the list is
// printed), the 150 x 150 preview, the file name, the fact lines and the
// row's buttons (path pull-down, open with the default application, reveal
// in the file manager, show in the document). Where each goes is
// GalleryRowGeometry's; a fact too wide for its column is drawn smaller, so
// that it shows whole. The view hit-tests the buttons and carries out their
// clicks.
#pragma once

#include "browser/model/PictureAttributes.h"
#include "browser/views/GalleryFacts.h"
#include "browser/views/GalleryRowGeometry.h"

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class GalleryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPreviewEdge = gallery_row::kPreviewEdge;
    // Narrower views scroll sideways rather than crush the facts' column.
    static constexpr int kMinimumRowWidth = 2 * gallery_row::kMargin + kPreviewEdge + gallery_row::kFactColumnWidth +
                                            3 * gallery_row::kMargin + gallery_row::kButtonWidth;

    // The preview of a record: a null image draws the generic icon.
    using PreviewSource = std::function<QImage(const PicInfo&)>;
    // Whether the list is being printed: texts black, backgrounds stronger.
    using PrintColours = std::function<bool()>;
    // The units the dimensions are shown in.
    using DimensionUnits = std::function<DimensionUnitsChoice()>;
    // Whether previews fill a square instead of keeping their proportions.
    using SquarePreviews = std::function<bool()>;

    GalleryRowDelegate(PreviewSource preview, PrintColours printColours, DimensionUnits units,
                       SquarePreviews squarePreviews, QObject* parent = nullptr);

    // Rows fill the view's width.
    void setRowWidth(int width) { rowWidth_ = std::max(width, kMinimumRowWidth); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The buttons' names.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The name and facts a row `rowRect` draws shortened on screen (the
    // host's --print-fit asks).
    Q_INVOKABLE QStringList cutTexts(const QModelIndex& index, const QRect& rowRect) const;

    // Where a row's button sits within the row's rectangle.
    static QRect buttonRect(const QRect& row, GalleryRowButton button);
    // The button under `point`, if any.
    static std::optional<GalleryRowButton> buttonAt(const QRect& row, const QPoint& point);
    // The symbol font's private-use characters as glyphs the desktop's fonts have.
    static QString displayableSymbols(const QString& text);

private:
    // One text as drawn: its font, made smaller when the text is wider than
    // its room, and whether it still had to be shortened.
    struct FittedText {
        QString text;
        QFont font;
        QRect rect;
        bool cut = false;
    };
    struct RowTexts {
        QList<FittedText> texts;
        QList<FactColour> colours;
    };
    RowTexts rowTexts(const PicInfo& record, const QRect& row, bool printing) const;
    FittedText fit(const QString& text, QFont font, const QRect& rect, bool printing) const;
    QColor colourOf(FactColour colour, const QPalette& palette) const;

    PreviewSource preview_;
    PrintColours printColours_;
    DimensionUnits units_;
    SquarePreviews squarePreviews_;
    int rowWidth_ = kMinimumRowWidth;
};
