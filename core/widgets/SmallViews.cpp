/*
 * Draws and drives a set of small Qt widgets: rounded row backgrounds, a translucent cell
 * highlight, a thumbnail popup, a box that remembers which controls were enabled, and an integer
 * validator. Row views only note their state and ask for a repaint; colours are worked out while
 * painting. Hovering a thumbnail gathers facts from the file and shows them in a separate window,
 * which has to be closed on leaving, re-entry and destruction. The box saves states before
 * disabling and reapplies them after enabling, and the validator judges each edit against the text
 * it last accepted.
 */
#include "core/widgets/SmallViews.h"

#include "core/ProgramState.h"
#include "core/widgets/Appearance.h"
#include "core/widgets/Symbols.h"
#include "platform/RegularFile.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QColor white(qreal level, qreal alpha) {
    return QColor::fromRgbF(level, level, level, alpha);
}

// Call it only from the widget's own paintEvent, as Qt allows painting on a widget nowhere else.
// The painter ends with the call, so two calls in a row can layer one shape over another. The
// inset applies to all four sides: 100 x 20 with an inset of 2 fills 96 x 16.
void fillRoundedRect(QWidget* widget, qreal inset, qreal radius, const QColor& color) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

QString colorModelName(QImage::Format format) {
    switch (format) {
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
            return QStringLiteral("Gray");
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8:
            return QStringLiteral("Indexed");
        case QImage::Format_Invalid:
        case QImage::Format_Alpha8:
            return QStringLiteral("Other");
        // The catch-all: a format not listed above, with or without alpha, is reported as RGB.
        default:
            return QStringLiteral("RGB");
    }
}

// Decimal units, as file sizes are shown to users: "12 KB", "3.4 MB", "1.25 GB".
QString fileByteCount(qint64 bytes) {
    const QLocale locale;
    // The unit is chosen before rounding, so 999,999 bytes show as 1000 KB rather than 1.0 MB, and
    // 400 bytes show as 0 KB.
    if (bytes < 1000 * 1000) return locale.toString(qRound64(bytes / 1000.0)) + QStringLiteral(" KB");
    if (bytes < 1000LL * 1000 * 1000) return locale.toString(bytes / 1e6, 'f', 1) + QStringLiteral(" MB");
    return locale.toString(bytes / 1e9, 'f', 2) + QStringLiteral(" GB");
}

// The locale's short date with the month's name and a four-digit year, then the short time.
QString mediumDateShortTime(const QDateTime& when) {
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Skipped when the year already has four letters, since replacing each "yy" would turn "yyyy"
    // into eight.
    if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // Matches a run of one or two M and nothing longer, so a month already written as a name
    // stays. "M/d/yy" becomes "MMM/d/yyyy" after both steps.
    static const QRegularExpression numericMonth(QStringLiteral("(?<!M)M{1,2}(?!M)"));
    format.replace(numericMonth, QStringLiteral("MMM"));
    return locale.toString(when.date(), format) + QStringLiteral(" ") +
           locale.toString(when.time(), QLocale::ShortFormat);
}
}  // namespace

// --- Row views ---------------------------------------------------------------

void TableRowSubclass::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QColor TableRowSubclass::backgroundColor() {
    // The export flag is read at each paint, so it must be set before the rows are drawn for the
    // export; a row painted earlier keeps the faint fill until it is repainted.
    return white(0.65, Inventory().generatingPdfExport ? 0.8 : 0.1);
}

QColor TableRowSubclass::selectionColor(const QPalette& palette) {
    return isRunningDarkMode(palette) ? white(0.25, 0.8) : white(0.85, 0.8);
}

void TableRowSubclass::paintEvent(QPaintEvent*) {
    fillRoundedRect(this, kInset, kCornerRadius, backgroundColor());
    if (selected_) fillRoundedRect(this, kInset, kCornerRadius, selectionColor(palette()));
}

void SearchTableHighlight::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QColor SearchTableHighlight::backgroundColor() {
    return white(0.65, 0.1);
}

QColor SearchTableHighlight::selectionColor() const {
    // The object name selects the colour scheme. A row whose name is changed or never set falls
    // back to blue.
    if (objectName() != QLatin1String("MyFolderTableRow")) return systemBlueColor();
    return isRunningDarkMode(palette()) ? systemGrayColor(palette()) : lightGrayColor();
}

void SearchTableHighlight::paintEvent(QPaintEvent*) {
    fillRoundedRect(this, kInset, kCornerRadius, backgroundColor());
    if (selected_) fillRoundedRect(this, kInset, kCornerRadius, selectionColor());
}

// --- CellHilite ----------------------------------------------------------------

QColor CellHilite::highlightColor() {
    return QColor::fromHsvF(0.6, 1, 1, 1);
}

void CellHilite::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The option is const, so the highlight is changed in a copy and stays limited to this cell.
    QStyleOptionViewItem translucent(option);
    translucent.palette.setColor(QPalette::Highlight, highlightColor());
    // The painter is shared with the cells drawn next; without save and restore they would inherit
    // the opacity. The opacity covers the whole cell, text included.
    painter->save();
    painter->setOpacity(kOpacity);
    QStyledItemDelegate::paint(painter, translucent, index);
    painter->restore();
}

// --- ThumbnailToolTip ----------------------------------------------------------

ThumbnailFacts ThumbnailFactsForPath(const QString& path) {
    const QFileInfo file(path);
    // The format is read from a bounded head of a regular file only: a FIFO
    // would block the window, and a decoder may read a huge file to its end.
    constexpr qint64 kHeadBytes = 1024 * 1024;
    QBuffer head;
    if (file.isFile()) {
        if (const Result<QByteArray> read = platform::ReadRegularFile(path, kHeadBytes)) head.setData(read.value());
    }
    // Opened after setData, because QBuffer does not accept new data while open. If the path is no
    // regular file or the read failed, the buffer is empty and both "Unknown" texts stay.
    head.open(QIODevice::ReadOnly);
    QImageReader reader(&head, file.suffix().toLower().toLatin1());
    const bool bitmap = !head.data().isEmpty() && reader.canRead();
    QString format = QStringLiteral("Unknown format");
    QString model = QStringLiteral("Unknown color");
    if (bitmap) {
        // The format shown comes from the file's suffix and the colour model from the image
        // reader, so the two can disagree for a file with a misleading suffix.
        format = file.suffix().isEmpty() ? QStringLiteral("Image") : file.suffix().toUpper();
        model = colorModelName(reader.imageFormat());
    }
    const QString size = file.exists() && file.isFile() ? fileByteCount(file.size()) : QString();
    const QDateTime modified = file.lastModified();
    const QString date = modified.isValid() ? mediumDateShortTime(modified) : QStringLiteral("Unknown date");
    // The details start with a line break so that they can follow the file name directly. Passing
    // all values in one arg() call keeps a "%1" inside a suffix from being taken for a
    // placeholder.
    return {file.fileName(), QStringLiteral("\n%1 | %2 | %3\nModified: %4").arg(format, model, size, date)};
}

// The popup is a window without a parent, so Qt would not remove it along with this label.
ThumbnailToolTip::~ThumbnailToolTip() {
    closePopover();
}

void ThumbnailToolTip::setImage(const QPixmap& image) {
    image_ = image;
    setPixmap(image);
}

void ThumbnailToolTip::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (image_.isNull()) return;
    // A second enter without a leave in between would otherwise lose track of the first popup and
    // leave it on screen.
    closePopover();

    auto* popover = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* stack = new QVBoxLayout(popover);
    stack->setSpacing(6);
    stack->setContentsMargins(8, 8, 8, 8);

    auto* picture = new QLabel(popover);
    picture->setObjectName(QStringLiteral("image"));
    picture->setPixmap(image_);
    // The size is in device-independent units: a 400-pixel-wide pixmap with a ratio of 2 takes 200
    // units, not 400.
    picture->setFixedSize(image_.deviceIndependentSize().toSize());
    stack->addWidget(picture, 0, Qt::AlignHCenter);

    // The label's tooltip text doubles as the path of the file. Without one, the popup shows the
    // picture alone.
    const QString path = toolTip();
    if (!path.isEmpty()) {
        const ThumbnailFacts facts = ThumbnailFactsForPath(path);
        const QColor secondary = secondaryLabelColor(palette());
        // File name and details are escaped so that "<" or "&" in them shows as text. Line breaks
        // become <br> only after escaping, or the tags themselves would be escaped.
        const QString html =
            QStringLiteral(
                "<div align=center><span style=\"font-weight:bold; font-size:12pt; color:%1\">%2</span>"
                "<span style=\"font-size:11pt; color:%3\">%4</span></div>")
                .arg(labelColor(palette()).name(QColor::HexArgb), facts.fileName.toHtmlEscaped(),
                     secondary.name(QColor::HexArgb),
                     facts.details.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        auto* text = new QLabel(html, popover);
        text->setObjectName(QStringLiteral("facts"));
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter);
        text->setAccessibleDescription(facts.fileName + facts.details);
        stack->addWidget(text);
    }
    // Sized before it is placed, as the position depends on its width and height. With the label's
    // top centre at (500, 400), a 300 x 200 popup goes to (350, 200).
    popover->adjustSize();
    // Above the image, centred on it.
    const QPoint top = mapToGlobal(QPoint(width() / 2, 0));
    popover->move(top.x() - popover->width() / 2, top.y() - popover->height());
    popover->show();
    popover_ = popover;
}

void ThumbnailToolTip::leaveEvent(QEvent* event) {
    closePopover();
    QLabel::leaveEvent(event);
}

void ThumbnailToolTip::closePopover() {
    if (popover_) popover_->close();
    popover_ = nullptr;
}

// --- StatePreservingBox --------------------------------------------------------

QList<QWidget*> StatePreservingBox::controls() const {
    // Depth first through every widget inside the box.
    QList<QWidget*> all;
    // A std::function rather than a plain lambda, because the walk calls itself. Child windows
    // such as dialogs are left out together with everything inside them.
    std::function<void(const QWidget*)> walk = [&](const QWidget* parent) {
        for (QObject* child : parent->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) {
                all << widget;
                walk(widget);
            }
        }
    };
    walk(this);
    return all;
}

void StatePreservingBox::saveControlStates() {
    stored_.clear();
    // The widget's own flag, not the one inherited from a disabled parent.
    for (QWidget* control : controls()) stored_.emplace_back(control, !control->testAttribute(Qt::WA_ForceDisabled));
}

void StatePreservingBox::restoreControlStates() {
    for (const auto& [control, enabled] : stored_)
        if (control) control->setEnabled(enabled);
}

void StatePreservingBox::setControlsEnabled(bool enabled) {
    // Saved before anything is disabled, as afterwards every control would count as disabled. Each
    // call with false replaces the saved states, so calls with false and true should alternate.
    // Controls added after the save are enabled and stay so, since there is no state to restore
    // for them.
    if (!enabled) saveControlStates();
    for (QWidget* control : controls()) control->setEnabled(enabled);
    if (enabled) restoreControlStates();
}

QHash<QWidget*, bool> StatePreservingBox::storedControlStates() const {
    QHash<QWidget*, bool> states;
    for (const auto& [control, enabled] : stored_)
        if (control) states.insert(control, enabled);
    return states;
}

// --- ClickCatcherView ----------------------------------------------------------

void ClickCatcherView::mousePressEvent(QMouseEvent* event) {
    // Taking the focus away makes a text field being edited finish its input. The base handler
    // then ignores the press, so it travels on to the parent widget.
    if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// --- NumberFormatterSubclass ---------------------------------------------------

NumberFormatterSubclass::NumberFormatterSubclass(qint64 minimum, qint64 maximum, QObject* parent)
    : QValidator(parent), minimum_(minimum), maximum_(maximum) {}

bool NumberFormatterSubclass::isPartialStringValid(const QString& partial, int proposedSelectionStart,
                                                   const QString& original, int originalSelectionStart,
                                                   QString* error) const {
    Q_UNUSED(original);
    const auto refuse = [error](const char* why) {
        QApplication::beep();
        if (error) *error = QString::fromLatin1(why);
        return false;
    };
    // Positive when text was inserted; a deletion gives zero or less and skips the digit check.
    // Since only digits may be inserted, a typed minus sign is refused.
    const int insertedLength = proposedSelectionStart - originalSelectionStart;
    if (insertedLength > 0) {
        for (const QChar c : partial.mid(originalSelectionStart, insertedLength))
            if (!c.isDigit()) return refuse("Input is not an integer");
    }
    bool ok = true;
    // The range applies to every intermediate text, not just the finished one. Empty text counts
    // as 0, so with a minimum of 1 the field cannot be emptied, and a number too long for 64 bits
    // is refused as out of range.
    const qint64 value = partial.isEmpty() ? 0 : partial.toLongLong(&ok);
    if (!ok || value < minimum_ || value > maximum_) return refuse("Input is out of range");
    if (error) error->clear();
    return true;
}

QValidator::State NumberFormatterSubclass::validate(QString& input, int& pos) const {
    // A line edit hands over only the result; the inserted part is what lies
    // between the common start and the cursor.
    int commonStart = 0;
    while (commonStart < input.size() && commonStart < accepted_.size() && input[commonStart] == accepted_[commonStart])
        ++commonStart;
    // With "125" accepted and "1725" proposed, the cursor is at 2 and the common start is 1, so
    // "7" is the insertion. The limit to the cursor matters for repeated digits: typing 1 before
    // "11" has a common start of 2 but the cursor at 1.
    const int originalStart = std::min(commonStart, static_cast<int>(pos));
    QString error;
    if (!isPartialStringValid(input, pos, accepted_, originalStart, &error)) {
        lastError_ = error;
        return Invalid;
    }
    lastError_.clear();
    // Updated only on success, so a refused edit is followed by a comparison with the last good
    // text.
    accepted_ = input;
    return Acceptable;
}

// --- GalleryInfoSplitView, TransparentView -------------------------------------

GalleryInfoSplitView::GalleryInfoSplitView(QWidget* parent) : QSplitter(parent) {
    setHandleWidth(0);
}

void TransparentView::paintEvent(QPaintEvent* event) {
    // The rounded shape is always that of the whole view; a partial redraw
    // only clips it, so no corners appear inside the view.
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(1.0 / 3, 1.0));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

// --- ThumbHover ----------------------------------------------------------------

void ThumbHover::awakeFromNib() {
    // Needs the widget pointers to be set before this is called; a missing button or window is
    // skipped.
    if (fullSizeThumbnailButton) fullSizeThumbnailButton->installEventFilter(this);
    if (fullSizeThumbnailWindow) {
        const bool visible = fullSizeThumbnailWindow->isVisible();
        fullSizeThumbnailWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible) fullSizeThumbnailWindow->show();  // changing the flags hides a window
    }
}

bool ThumbHover::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: the base filter lets it through, so the button still gets its
    // own enter handling.
    if (watched == fullSizeThumbnailButton && event->type() == QEvent::Enter) mouseEntered();
    return QObject::eventFilter(watched, event);
}

void ThumbHover::mouseEntered() {
    if (fullSizeThumbnailButton && fullSizeThumbnailButton->isEnabled() && fullSizeThumbnailView)
        fullSizeThumbnailView->clear();
}
