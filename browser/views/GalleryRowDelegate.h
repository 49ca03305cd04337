// Draws one gallery row: the 150 x 150 preview, the file name, the three
// blocks of fact lines and the row's buttons (path pull-down, open with the
// default application, reveal in the file manager, show in the document).
// The view hit-tests the buttons and carries out their clicks.
#pragma once

#include "browser/model/PictureAttributes.h"
#include "browser/views/GalleryFacts.h"

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class GalleryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPreviewEdge = 150;
    static constexpr int kMargin = 10;
    static constexpr int kRowHeight = kPreviewEdge + 2 * kMargin;
    static constexpr int kButtonWidth = 30;
    static constexpr int kButtonHeight = 26;

    // The preview of a record: a null image draws the generic icon.
    using PreviewSource = std::function<QImage(const PicInfo&)>;
    // Whether the texts are drawn black for a PDF of the view.
    using PrintColours = std::function<bool()>;
    // The units the dimensions are shown in.
    using DimensionUnits = std::function<DimensionUnitsChoice()>;

    // Narrower views scroll sideways rather than crush the fact blocks.
    static constexpr int kMinimumRowWidth = 480;

    GalleryRowDelegate(PreviewSource preview, PrintColours printColours, DimensionUnits units,
                       QObject* parent = nullptr);

    // Rows fill the view's width.
    void setRowWidth(int width) { rowWidth_ = width; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The buttons' names.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a row's button sits within the row's rectangle.
    static QRect buttonRect(const QRect& row, GalleryRowButton button);
    // The button under `point`, if any.
    static std::optional<GalleryRowButton> buttonAt(const QRect& row, const QPoint& point);
    // The symbol font's private-use characters as glyphs the desktop's fonts have.
    static QString displayableSymbols(const QString& text);

private:
    QColor colourOf(FactColour colour, const QPalette& palette) const;
    // One line of text in `rect` in the painter's font: elided in the middle
    // on screen, whole in a printout.
    void drawFittedText(QPainter* painter, const QRect& rect, const QString& text) const;
    void drawBlock(QPainter* painter, const QRect& area, const QList<FactLine>& lines, const QPalette& palette) const;

    PreviewSource preview_;
    PrintColours printColours_;
    DimensionUnits units_;
    int rowWidth_ = kMinimumRowWidth;
};
