/*
 * Checks integer edits and reacts to the pointer entering a thumbnail button. For a line edit,
 * validate works out what was inserted since the last accepted text and passes it to
 * isPartialStringValid, which decides. ThumbHover works only after awakeFromNib has installed it
 * as the button's event filter.
 */
#include "ui/SmallViews.h"

#include <QApplication>
#include <QEvent>

#include <cerrno>

// --- NumberFormatterSubclass ---------------------------------------------------

NumberFormatterSubclass::NumberFormatterSubclass(qint64 minimum, qint64 maximum, QObject* parent)
    : QValidator(parent), minimum_(minimum), maximum_(maximum) {}

Result<void> NumberFormatterSubclass::isPartialStringValid(const QString& partial, int proposedSelectionStart,
                                                           const QString& original, int originalSelectionStart) const {
    Q_UNUSED(original);
    const auto refuse = [](const char* why) {
        QApplication::beep();
        return Failure{EINVAL, QString::fromLatin1(why)};
    };
    const int insertedLength = proposedSelectionStart - originalSelectionStart;
    // A deletion inserts nothing and skips the digit check, but its result still has to pass the
    // range check.
    if (insertedLength > 0) {
        for (const QChar c : partial.mid(originalSelectionStart, insertedLength))
            if (!c.isDigit()) return refuse("Input is not an integer");
    }
    bool ok = true;
    // Empty text counts as 0, so it is refused when 0 lies outside the range. A number too large
    // for 64 bits clears ok and is refused as out of range.
    const qint64 value = partial.isEmpty() ? 0 : partial.toLongLong(&ok);
    if (!ok || value < minimum_ || value > maximum_) return refuse("Input is out of range");
    return Success();
}

QValidator::State NumberFormatterSubclass::validate(QString& input, int& pos) const {
    // A line edit hands over only the result; the inserted part is what lies
    // between the common start and the cursor.
    int commonStart = 0;
    while (commonStart < input.size() && commonStart < accepted_.size() && input[commonStart] == accepted_[commonStart])
        ++commonStart;
    // From "125" to "1925" with the cursor at 2, the common start is 1 and the inserted part is
    // "9". The cap matters when equal digits push the common start past the cursor, as when typing
    // a 1 in front of "11".
    const int originalStart = std::min(commonStart, static_cast<int>(pos));
    if (!isPartialStringValid(input, pos, accepted_, originalStart)) return Invalid;
    // Changed only on acceptance, so after a refusal the next edit is still compared with the last
    // good text.
    accepted_ = input;
    return Acceptable;
}

// --- ThumbHover ----------------------------------------------------------------

void ThumbHover::awakeFromNib() {
    if (fullSizeThumbnailButton) fullSizeThumbnailButton->installEventFilter(this);
    if (fullSizeThumbnailWindow) {
        // Read before the flag changes, so that a window that was closed is not opened here.
        const bool visible = fullSizeThumbnailWindow->isVisible();
        fullSizeThumbnailWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible) fullSizeThumbnailWindow->show();  // changing the flags hides a window
    }
}

bool ThumbHover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fullSizeThumbnailButton && event->type() == QEvent::Enter) mouseEntered();
    return QObject::eventFilter(watched, event);
}

void ThumbHover::mouseEntered() {
    // Entering a disabled button leaves the thumbnail as it is.
    if (fullSizeThumbnailButton && fullSizeThumbnailButton->isEnabled() && fullSizeThumbnailView)
        fullSizeThumbnailView->clear();
}
