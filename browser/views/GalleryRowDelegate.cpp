/*
 * Draws a gallery row (background, preview, name, facts and buttons) and tells which button lies
 * under a point. Painting reads the record through RecordRole, takes its places from geometry()
 * and its fitted texts from rowTexts(); cutTexts() uses the same fitting, so it reports what the
 * screen shortens. The buttons are not widgets: buttonRect() alone places them, for painting,
 * tooltips and hit tests. While the print colours are on, texts turn black, stay whole and the
 * selection is left out.
 */
#include "browser/views/GalleryRowDelegate.h"

#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/thumbnails/Thumbnails.h"
#include "browser/thumbnails/ThumbnailsGeometry.h"
#include "core/DirectionControls.h"
#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace gallery_row;

namespace {

// On screen a fact is made smaller down to this size, then shortened.
constexpr qreal kSmallestPointSize = 8;
// A printout's outlines run a little wider than the screen measures them.
constexpr qreal kPrintSlack = 0.97;
// The inset applies on each side, so two rows that touch show a gap of 4 between their fills.
constexpr qreal kRowInset = 2, kRowRadius = 3;

// Fixed for light and dark palettes alike, whereas green and red are asked for with the palette.
const QColor kSystemBrown(162, 132, 94);

// Serves as the tooltip, since the buttons are drawn with an icon only. Leaving out a default case
// lets compilers warn when a new button has no title.
QString buttonTitle(GalleryRowButton button) {
    switch (button) {
        case GalleryRowButton::PathPopUp:
            return QStringLiteral("Path");
        case GalleryRowButton::OpenWith:
            return QStringLiteral("Open with Default App");
        case GalleryRowButton::RevealInFolder:
            return QStringLiteral("Reveal in File Manager");
        case GalleryRowButton::RevealInDocument:
            return QStringLiteral("Show in Document");
    }
    return {};
}

// Asks the application's style at each call, so the icons follow a change of style.
QIcon buttonIcon(GalleryRowButton button) {
    QStyle* style = QApplication::style();
    switch (button) {
        case GalleryRowButton::PathPopUp:  // a pull-down; the folder is revealing's
            return style->standardIcon(QStyle::SP_ArrowDown);
        case GalleryRowButton::OpenWith:
            return style->standardIcon(QStyle::SP_DialogOpenButton);
        case GalleryRowButton::RevealInFolder:
            return style->standardIcon(QStyle::SP_DirOpenIcon);
        case GalleryRowButton::RevealInDocument:
            return style->standardIcon(QStyle::SP_FileDialogContentsView);
    }
    return {};
}

// The order here is the order from top to bottom in the row. Every GalleryRowButton value must be
// listed, because buttonRect() searches until it finds its button.
constexpr GalleryRowButton kButtons[] = {GalleryRowButton::PathPopUp, GalleryRowButton::OpenWith,
                                         GalleryRowButton::RevealInFolder, GalleryRowButton::RevealInDocument};

// A faint grey on screen, a strong one while the list is printed.
QColor rowBackground(bool printing) {
    return QColor::fromRgbF(0.65f, 0.65f, 0.65f, printing ? 0.8f : 0.1f);
}

// Slightly see-through: it is laid over the row's background, a fifth of which still shows.
QColor selectionBackground(const QPalette& palette) {
    return isRunningDarkMode(palette) ? QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.8f)
                                      : QColor::fromRgbF(0.85f, 0.85f, 0.85f, 0.8f);
}

void fillRounded(QPainter* painter, const QRect& row, const QColor& colour) {
    QPainterPath path;
    path.addRoundedRect(QRectF(row).adjusted(kRowInset, kRowInset, -kRowInset, -kRowInset), kRowRadius, kRowRadius);
    painter->fillPath(path, colour);
}

}  // namespace

// Each of the four callables may be empty, and is tested before it is called. Without them the row
// shows the unknown image, no formatted dimensions and screen colours, and passes false for square
// previews. They are asked again while painting, so a changed setting shows at the next repaint.
GalleryRowDelegate::GalleryRowDelegate(PreviewSource preview, PrintColours printColours, DimensionUnits units,
                                       SquarePreviews squarePreviews, QObject* parent)
    : QStyledItemDelegate(parent),
      preview_(std::move(preview)),
      printColours_(std::move(printColours)),
      units_(std::move(units)),
      squarePreviews_(std::move(squarePreviews)) {}

QString GalleryRowDelegate::displayableSymbols(const QString& text) {
    return DisplayableSymbols(text);
}

// The result is in the same coordinates as `row`. QRect::right() is the last pixel inside, hence
// the + 1: for a row from 0 to 399, x is 400 less the margin and the button width.
QRect GalleryRowDelegate::buttonRect(const QRect& row, GalleryRowButton button) {
    int slot = 0;
    while (kButtons[slot] != button) ++slot;
    const int x = row.right() - kMargin - kButtonWidth + 1;
    const int y = row.top() + kMargin + slot * (kButtonHeight + kButtonGap);
    return {x, y, kButtonWidth, kButtonHeight};
}

// Depends on rowWidth_ alone, not on the record, so all rows are equally high and a picture with
// few facts leaves blank space.
QSize GalleryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {rowWidth_, gallery_row::rowHeight(rowWidth_)};
}

// Printing is tested first and overrides every role, so the status colours are lost on paper and
// only the wording tells the status.
QColor GalleryRowDelegate::colourOf(FactColour colour, const QPalette& palette) const {
    if (printColours_ && printColours_()) return Qt::black;
    switch (colour) {
        case FactColour::Green:
            return systemGreenColor(palette);
        case FactColour::Red:
            return systemRedColor(palette);
        case FactColour::Brown:
            return kSystemBrown;
        case FactColour::Label:
            break;
    }
    return labelColor(palette);
}

// The font must have its size in points, as rowTexts() sets it: pointSizeF() is -1 for a font
// sized in pixels, and the scaling would fail.
GalleryRowDelegate::FittedText GalleryRowDelegate::fit(const QString& text, QFont font, const QRect& rect,
                                                       bool printing) const {
    const qreal room = rect.width() * (printing ? kPrintSlack : 1.0);
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    // A rectangle without room returns the text unchanged and not cut, as scaling by a room of
    // zero or less gives no usable size.
    if (needed <= room || room <= 0) return {text, font, rect, false};
    // A printout keeps every text whole at any size; the screen down to a
    // size still easily read, then shortens it in the middle.
    const qreal size = font.pointSizeF() * room / needed;
    // For 11 points and a room of 200, a text 250 wide gets 11 * 200 / 250 = 8.8 points and fits.
    // One 400 wide would need 5.5, so the screen stops at 8, where it is still about 291 wide and
    // must be cut.
    font.setPointSizeF(printing ? std::max<qreal>(1, size) : std::max(kSmallestPointSize, size));
    // Measured again at the final size, since the lower limit may have stopped the shrinking too
    // early and widths need not scale exactly with the size.
    const bool cut = !printing && QFontMetricsF(font).horizontalAdvance(text) > room;
    return {text, font, rect, cut};
}

// Puts the name first, then the facts column by column. `texts` and `colours` run in parallel, and
// paint() reads both with one index, so whatever is added to one needs its partner in the other.
GalleryRowDelegate::RowTexts GalleryRowDelegate::rowTexts(const PicInfo& record, const QRect& row,
                                                          bool printing) const {
    const Geometry g = geometry(row);
    RowTexts texts;
    QFont nameFont = QApplication::font();
    nameFont.setPointSize(kNamePointSize);
    nameFont.setBold(true);
    texts.texts << fit(WithDirectionControlsShown(record.fileNameString), nameFont, g.name, printing);
    texts.colours << galleryNameColour(record);

    const QString dimensions =
        record.hasDimensions && units_ ? formattedDimensionsString(record.width, record.height, units_()) : QString();
    // The number of column rectangles found for this row goes along, so that the three blocks can
    // be spread over the columns there are.
    const QList<QList<FactLine>> columns = factColumns(galleryInfo1(record), galleryInfo2(record, dimensions),
                                                       galleryInfo3(record), int(g.factColumns.size()));
    QFont factFont = QApplication::font();
    factFont.setPointSize(kFactPointSize);
    // Bounded by the shorter list, so neither is read past its end.
    for (qsizetype column = 0; column < std::min(columns.size(), g.factColumns.size()); ++column) {
        const QRect area = g.factColumns[column];
        for (qsizetype line = 0; line < columns[column].size(); ++line) {
            const FactLine& fact = columns[column][line];
            // The font object is reused for every line, so bold is set each time; otherwise the
            // lines after the status would stay bold. It comes before fit() because bold text is
            // wider.
            factFont.setBold(fact.bold);
            const QRect rect(area.left(), area.top() + int(line) * kFactLineHeight, area.width(), kFactLineHeight);
            // Symbols are converted before measuring, so that the width measured is that of the
            // text drawn.
            texts.texts << fit(displayableSymbols(fact.text), factFont, rect, printing);
            texts.colours << fact.colour;
        }
    }
    return texts;
}

void GalleryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    // Returns before save(), which keeps save() and restore() paired; a row without a record stays
    // blank.
    if (!record) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    const QPalette& palette = option.palette;
    const bool printing = printColours_ && printColours_();
    QColor background = rowBackground(printing);
    if (printing) {
        // As it shows on the paper, opaque: the printout draws a row in
        // pieces, and a see-through colour would darken where they meet.
        const QColor paper = palette.color(QPalette::Base);
        const qreal a = background.alphaF();
        // Mixes each channel with the paper by the alpha: grey 0.65 at 0.8 on white gives 0.65 *
        // 0.8 + 1 * 0.2 = 0.72, at full opacity.
        background = QColor::fromRgbF(float(background.redF() * a + paper.redF() * (1 - a)),
                                      float(background.greenF() * a + paper.greenF() * (1 - a)),
                                      float(background.blueF() * a + paper.blueF() * (1 - a)));
    }
    fillRounded(painter, row, background);
    // Has to follow the row's background, which would otherwise tint the selection.
    if (option.state & QStyle::State_Selected && !printing) fillRounded(painter, row, selectionBackground(palette));

    // Preview.
    const QRectF previewBox = geometry(row).preview;
    QImage image = preview_ ? preview_(*record) : QImage();
    if (image.isNull()) image = unknownImage();
    if (!image.isNull()) {
        QRectF source;
        const bool square = squarePreviews_ && squarePreviews_();
        // Returns where to draw and fills `source` with the part of the image to draw there, so it
        // must run before drawImage().
        const QRectF target = drawingRectForThumbnail(&source, image.size(), previewBox, square);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, image, source);
    }

    // Name and facts, each on one line of its own.
    const RowTexts texts = rowTexts(*record, row, printing);
    for (qsizetype i = 0; i < texts.texts.size(); ++i) {
        const FittedText& text = texts.texts[i];
        painter->setFont(text.font);
        painter->setPen(colourOf(texts.colours[i], palette));
        // Unclipped in print, so that outlines running past the measured width keep their last
        // strokes.
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | (printing ? Qt::TextDontClip : 0);
        // Shortened with the fitted font, not the original one. Dropping the middle keeps both the
        // start of a file name and its extension. `cut` is never set while printing.
        const QString shown =
            text.cut ? QFontMetrics(text.font).elidedText(text.text, Qt::ElideMiddle, text.rect.width()) : text.text;
        painter->drawText(text.rect, flags, shown);
    }

    // Buttons, tinted with the accent colour.
    for (GalleryRowButton button : kButtons) {
        // The style paints a button from this description alone. The state has no pressed or hover
        // flag, so the look stays the same under the mouse.
        QStyleOptionButton buttonOption;
        buttonOption.rect = buttonRect(row, button);
        buttonOption.icon = buttonIcon(button);
        buttonOption.iconSize = QSize(16, 16);
        buttonOption.state = QStyle::State_Enabled | QStyle::State_Raised;
        buttonOption.palette = palette;
        // Changes only the option's own copy of the palette; the view's stays as it is.
        buttonOption.palette.setColor(QPalette::ButtonText, printing ? QColor(Qt::black) : colorForButton(palette));
        QApplication::style()->drawControl(QStyle::CE_PushButton, &buttonOption, painter);
    }
    painter->restore();
}

// Gives the full texts, not the shortened ones, name first. The fitting is always the screen's,
// even while print colours are on, and `rowRect` must be the rectangle the row is painted in for
// the answer to match.
QStringList GalleryRowDelegate::cutTexts(const QModelIndex& index, const QRect& rowRect) const {
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    if (!record) return {};
    QStringList cut;
    for (const FittedText& text : rowTexts(*record, rowRect, false).texts)
        if (text.cut) cut << text.text;
    return cut;
}

bool GalleryRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (const auto button = buttonAt(option.rect, event->pos())) {
        // The last argument ties the tip to the button: it goes away once the mouse leaves that
        // rectangle, given in viewport coordinates like option.rect.
        QToolTip::showText(event->globalPos(), buttonTitle(*button), view->viewport(),
                           buttonRect(option.rect, *button));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// `point` and `row` must share one coordinate system. A point beside the buttons or in a gap
// between them gives nullopt, which helpEvent() takes as the rest of the row.
std::optional<GalleryRowButton> GalleryRowDelegate::buttonAt(const QRect& row, const QPoint& point) {
    for (GalleryRowButton button : kButtons)
        if (buttonRect(row, button).contains(point)) return button;
    return std::nullopt;
}
