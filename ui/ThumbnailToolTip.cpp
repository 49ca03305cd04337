/*
 * Shows a popover with a file's picture and facts while the pointer is over an item's icon. An
 * event filter on the view's viewport passes mouse moves to pointerAt, which keeps the current
 * popover, closes it, or has showFor build another for a new item. popover_ and shownIndex_
 * together hold what is on screen and are set and cleared together, in showFor and close. The
 * facts are gathered from the file each time a popover with a path is built.
 */
#include "ui/ThumbnailToolTip.h"

#include "core/PictureTexts.h"
#include "platform/BitmapColorModel.h"
#include "ui/Symbols.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPopoverSpacing = 6;
constexpr int kPopoverInset = 8;

// The value is used directly as an index, so the names must stand in the order of the enumerators,
// and a new enumerator needs a name at its place.
QString colorModelName(const std::optional<platform::BitmapColorModel>& model) {
    if (!model) return QStringLiteral("Unknown color");
    static const char* const names[] = {"Gray", "RGB", "CMYK", "LAB", "DeviceN", "Indexed", "Other"};
    return QLatin1String(names[static_cast<int>(*model)]);
}

QLabel* popoverFactLabel(const QString& text, int pointSize, bool bold, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // A file name is outside text: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

// The colour model decides whether the file counts as a bitmap; the extension only names the
// format then. A readable "scan.tiff" gives "TIFF", while the same name on a file without a colour
// model gives "Unknown format".
ThumbnailFacts ThumbnailFactsFor(const QString& path) {
    const QFileInfo file(path);
    ThumbnailFacts facts;
    facts.fileName = file.fileName();
    const std::optional<platform::BitmapColorModel> model = platform::readBitmapColorModel(path);
    if (!model)
        facts.format = QStringLiteral("Unknown format");
    else
        facts.format = file.suffix().isEmpty() ? QStringLiteral("Image") : file.suffix().toUpper();
    facts.colorModel = colorModelName(model);
    // A folder or a missing file leaves the size empty.
    if (file.isFile()) facts.fileSize = stringFromFileSize(file.size());
    const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
    if (modified.isValid()) {
        const QLocale locale;
        facts.modified = locale.toString(modified.date(), MediumDateFormat(locale)) + QLatin1Char(' ') +
                         locale.toString(modified.time(), QLocale::ShortFormat);
    } else {
        facts.modified = QStringLiteral("Unknown date");
    }
    return facts;
}

QString ThumbnailFactsText(const ThumbnailFacts& facts) {
    // One arg call fills all four places in a single pass, so a "%2" inside a file's extension is
    // not taken for a place to fill.
    return QStringLiteral("%1 | %2 | %3\nModified: %4")
        .arg(facts.format, facts.colorModel, facts.fileSize, facts.modified);
}

// The view must not be null, and iconArea must be callable because pointerAt calls it unchecked;
// picture may be empty, which showFor tests. As a child of the view, this object is destroyed with
// it.
ThumbnailToolTip::ThumbnailToolTip(QAbstractItemView* view, IconArea iconArea, Picture picture)
    : QObject(view),
      view_(view),
      viewport_(view->viewport()),
      iconArea_(std::move(iconArea)),
      picture_(std::move(picture)) {
    // Without tracking, a widget gets mouse moves only while a button is held, and hovering would
    // go unnoticed.
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
}

ThumbnailToolTip::~ThumbnailToolTip() {
    // The popover is a child of the view and may be gone already; the QPointer is null then, and
    // deleting null does nothing.
    delete popover_;
}

// Only a tool tip event that arrives while a popover is open is swallowed. Other events go on to
// the viewport, so scrolling and selection work as before.
bool ThumbnailToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseMove:
            pointerAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::ToolTip:
            // The popover already says more than the plain tip would.
            if (popover_) return true;
            break;
        case QEvent::Leave:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            close();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void ThumbnailToolTip::pointerAt(const QPoint& viewportPos) {
    const QModelIndex index = view_->indexAt(viewportPos);
    if (!index.isValid() || !iconArea_(index).contains(viewportPos)) return close();
    // Moves within the same icon keep the popover instead of rebuilding it. The persistent index
    // follows its row when rows are inserted or moved, and turns invalid when the row is removed.
    if (popover_ && shownIndex_ == index) return;
    close();
    showFor(index);
}

void ThumbnailToolTip::showFor(const QModelIndex& index) {
    const QString path = index.data(Qt::ToolTipRole).toString();
    const QImage image = picture_ ? picture_(path) : QImage();
    if (image.isNull()) return;
    // The ToolTip flag makes it a window of its own, which may reach beyond the view, while the
    // view still owns it.
    auto* popover = new QFrame(view_, Qt::ToolTip | Qt::FramelessWindowHint);
    popover->setObjectName(QStringLiteral("thumbnailPopover"));
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setAutoFillBackground(true);
    auto* stack = new QVBoxLayout(popover);
    stack->setSpacing(kPopoverSpacing);
    stack->setContentsMargins(kPopoverInset, kPopoverInset, kPopoverInset, kPopoverInset);
    auto* picture = new QLabel(popover);
    picture->setPixmap(QPixmap::fromImage(image));  // its own size, unscaled
    picture->setFixedSize(image.size());
    stack->addWidget(picture, 0, Qt::AlignHCenter);
    if (!path.isEmpty()) {
        const ThumbnailFacts facts = ThumbnailFactsFor(path);
        const QPalette& palette = view_->palette();
        QLabel* name = popoverFactLabel(facts.fileName, 12, true, palette.color(QPalette::WindowText), popover);
        name->setObjectName(QStringLiteral("thumbnailPopoverName"));
        QLabel* details = popoverFactLabel(ThumbnailFactsText(facts), 11, false, secondaryLabelColor(palette), popover);
        details->setObjectName(QStringLiteral("thumbnailPopoverFacts"));
        stack->addWidget(name);
        stack->addWidget(details);
    }
    // Below the icon, centred on it; above it where the screen ends first.
    popover->adjustSize();
    const QRect icon = iconArea_(index);
    const QPoint below = view_->viewport()->mapToGlobal(QPoint(icon.center().x(), icon.bottom() + 1));
    // With the viewport at the screen's origin, an icon at y = 900 and 32 high puts a popover 300
    // high at 932, so its bottom is 1231. On a screen ending at 1079 it moves up to end at 899,
    // just above the icon.
    QRect placed(QPoint(below.x() - popover->width() / 2, below.y()), popover->size());
    if (const QScreen* screen = view_->screen()) {
        const QRect room = screen->availableGeometry();
        if (placed.bottom() > room.bottom()) placed.moveBottom(view_->viewport()->mapToGlobal(icon.topLeft()).y() - 1);
        // std::clamp needs its lower bound not above its upper one; the inner max ensures that
        // when the popover is wider than the screen, which then keeps its left edge visible.
        placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
    }
    popover->move(placed.topLeft());
    popover->show();
    popover_ = popover;
    shownIndex_ = index;
}

void ThumbnailToolTip::close() {
    // Taken away later: a Hide comes while the window hides the view's
    // children, and deleting one of them then pulls the list from under it.
    if (popover_) {
        popover_->hide();
        popover_->deleteLater();
        // Cleared at once, so a new popover can be made before the old one is really deleted.
        popover_ = nullptr;
    }
    shownIndex_ = QPersistentModelIndex();
}
