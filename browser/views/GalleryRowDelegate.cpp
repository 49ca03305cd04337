#include "browser/views/GalleryRowDelegate.h"

#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/thumbnails/Thumbnails.h"
#include "browser/thumbnails/ThumbnailsGeometry.h"
#include "core/DirectionControls.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kNameHeight = 20;
constexpr int kFactLineHeight = 23;
constexpr int kButtonGap = 6;

const QColor kSystemBrown(162, 132, 94);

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

constexpr GalleryRowButton kButtons[] = {GalleryRowButton::PathPopUp, GalleryRowButton::OpenWith,
                                         GalleryRowButton::RevealInFolder, GalleryRowButton::RevealInDocument};

}  // namespace

GalleryRowDelegate::GalleryRowDelegate(PreviewSource preview, PrintColours printColours, DimensionUnits units,
                                       QObject* parent)
    : QStyledItemDelegate(parent),
      preview_(std::move(preview)),
      printColours_(std::move(printColours)),
      units_(std::move(units)) {}

QString GalleryRowDelegate::displayableSymbols(const QString& text) {
    return DisplayableSymbols(text);
}

QRect GalleryRowDelegate::buttonRect(const QRect& row, GalleryRowButton button) {
    int slot = 0;
    while (kButtons[slot] != button) ++slot;
    const int x = row.right() - kMargin - kButtonWidth + 1;
    const int y = row.top() + kMargin + slot * (kButtonHeight + kButtonGap);
    return {x, y, kButtonWidth, kButtonHeight};
}

QSize GalleryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {std::max(kMinimumRowWidth, rowWidth_), kRowHeight};
}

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

void GalleryRowDelegate::drawFittedText(QPainter* painter, const QRect& rect, const QString& text) const {
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (printColours_ && printColours_()) {
        // A printout keeps every fact whole: a text too wide gets a smaller
        // font, which stays legible in the PDF, where screen pixels would not.
        const qreal needed = painter->fontMetrics().horizontalAdvance(text);
        if (needed > rect.width() && rect.width() > 0) {
            QFont font = painter->font();
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * rect.width() / needed * 0.98));
            painter->save();
            painter->setFont(font);
            painter->drawText(rect, flags, text);
            painter->restore();
            return;
        }
        return painter->drawText(rect, flags, text);
    }
    // Long paths and names keep both ends on screen, as the list does.
    painter->drawText(rect, flags, painter->fontMetrics().elidedText(text, Qt::ElideMiddle, rect.width()));
}

void GalleryRowDelegate::drawBlock(QPainter* painter, const QRect& area, const QList<FactLine>& lines,
                                   const QPalette& palette) const {
    QFont font = QApplication::font();
    font.setPointSize(12);
    int y = area.top();
    for (const FactLine& line : lines) {
        font.setBold(line.bold);
        painter->setFont(font);
        painter->setPen(colourOf(line.colour, palette));
        const QRect lineRect(area.left(), y, area.width(), kFactLineHeight);
        drawFittedText(painter, lineRect, displayableSymbols(line.text));
        y += kFactLineHeight;
    }
}

void GalleryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* record = index.data(PictureListModel::RecordRole).value<const PicInfo*>();
    if (!record) return;
    painter->save();
    const QRect row = option.rect;
    const QPalette& palette = option.palette;
    const bool printing = printColours_ && printColours_();
    if (option.state & QStyle::State_Selected && !printing) {
        // A tint, not a light blue fill: the label, red and green texts stay
        // readable on it in light and in dark.
        QColor tint = palette.color(QPalette::Highlight);
        tint.setAlphaF(0.2f);
        painter->fillRect(row, tint);
    } else if (printing)
        painter->fillRect(row.adjusted(0, 1, 0, -1), QColor(235, 235, 235));
    painter->setPen(separatorColor(palette));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    // Preview.
    const QRectF previewBox(row.left() + kMargin, row.top() + kMargin, kPreviewEdge, kPreviewEdge);
    QImage image = preview_ ? preview_(*record) : QImage();
    if (image.isNull()) image = unknownImage();
    if (!image.isNull()) {
        QRectF source;
        const bool square = PreferenceAccess().getGlobalBool(SettingsKey::squareThumbnails);
        const QRectF target = drawingRectForThumbnail(&source, image.size(), previewBox, square);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, image, source);
    }

    // Name and the three fact blocks.
    const int textLeft = int(previewBox.right()) + kMargin;
    const int textRight = buttonRect(row, GalleryRowButton::PathPopUp).left() - kMargin;
    QFont nameFont = QApplication::font();
    nameFont.setPointSize(12);
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(colourOf(galleryNameColour(*record), palette));
    const QRect nameRect(textLeft, row.top() + kMargin, textRight - textLeft, kNameHeight);
    drawFittedText(painter, nameRect, WithDirectionControlsShown(record->fileNameString));
    const int blockWidth = std::max(60, (textRight - textLeft) / 3);
    const int blockTop = nameRect.bottom() + 4;
    const QString dimensions =
        record->hasDimensions ? formattedDimensionsString(record->width, record->height, units_()) : QString();
    const QList<FactLine> blocks[] = {galleryInfo1(*record), galleryInfo2(*record, dimensions), galleryInfo3(*record)};
    for (int block = 0; block < 3; ++block)
        drawBlock(painter, QRect(textLeft + block * blockWidth, blockTop, blockWidth - 8, row.bottom() - blockTop),
                  blocks[block], palette);

    // Buttons, tinted with the accent colour.
    for (GalleryRowButton button : kButtons) {
        QStyleOptionButton buttonOption;
        buttonOption.rect = buttonRect(row, button);
        buttonOption.icon = buttonIcon(button);
        buttonOption.iconSize = QSize(16, 16);
        buttonOption.state = QStyle::State_Enabled | QStyle::State_Raised;
        buttonOption.palette = palette;
        buttonOption.palette.setColor(QPalette::ButtonText, printing ? QColor(Qt::black) : colorForButton(palette));
        QApplication::style()->drawControl(QStyle::CE_PushButton, &buttonOption, painter);
    }
    painter->restore();
}

bool GalleryRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (const auto button = buttonAt(option.rect, event->pos())) {
        QToolTip::showText(event->globalPos(), buttonTitle(*button), view->viewport(),
                           buttonRect(option.rect, *button));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

std::optional<GalleryRowButton> GalleryRowDelegate::buttonAt(const QRect& row, const QPoint& point) {
    for (GalleryRowButton button : kButtons)
        if (buttonRect(row, button).contains(point)) return button;
    return std::nullopt;
}
