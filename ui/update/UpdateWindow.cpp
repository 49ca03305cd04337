// The update results window's pieces, laid out by hand at fixed sizes.
#include "ui/Symbols.h"
#include "ui/update/KDXUpdateButton.h"
#include "ui/update/UpdateCheck.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {
// Sizes in pixels. A view 492 wide (540 less two margins of 24) exactly spans the space between
// the margins.
constexpr int kWindowWidth = 540;
constexpr int kMargin = 24;
constexpr int kSpacing = 12;
constexpr int kButtonRightEdge = kWindowWidth - kMargin;
constexpr int kRowHeight = 28;
constexpr int kWindowMinButtonWidth = 96;
constexpr int kButtonGap = 8;
}  // namespace

// Takes ownership of the views by reparenting them. Each must already have its final size, because
// only its current width and height are read and no layout adjusts it later.
QDialog* KDXUpdateChecker::windowWithViews(const std::vector<QWidget*>& views, QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("updateResultsWindow"));
    window->setWindowTitle(QStringLiteral("Check for Updates"));
    // Nobody else keeps the window, so closing it is the end of it.
    window->setAttribute(Qt::WA_DeleteOnClose);

    // Stacked from the bottom up, the last view lowest; the bottoms are
    // measured from the window's bottom edge.
    std::vector<int> bottoms(views.size());
    int y = kMargin;
    // The test comes before the decrement, so the unsigned index stops at 0 instead of wrapping,
    // and an empty list skips the loop.
    for (size_t i = views.size(); i-- > 0;) {
        bottoms[i] = y;
        y += views[i]->height() + kSpacing;
    }
    // y already includes one spacing above the top view, so a second makes the top gap 24, equal
    // to kMargin. With heights 40 and 28, the bottoms are 64 and 24 and the content height is 128.
    const int contentHeight = y + kSpacing;
    for (size_t i = 0; i < views.size(); ++i) {
        QWidget* view = views[i];
        view->setParent(window);
        // A push button passed directly is right-aligned to end at 516. A button row is a plain
        // widget, so it starts at the left margin.
        const int x = qobject_cast<QPushButton*>(view) ? kButtonRightEdge - view->width() : kMargin;
        // Qt's y grows downwards, so the bottom offset is flipped: in the example above, the
        // 40-high view lands at 128 - 64 - 40 = 24.
        view->move(x, contentHeight - bottoms[i] - view->height());
    }
    window->setFixedSize(kWindowWidth, contentHeight);
    return window;
}

QLabel* KDXUpdateChecker::labelWithString(const QString& text, const QFont& font, int width) {
    // The private-use symbols as characters the installed fonts draw.
    auto* label = new QLabel(DisplayableSymbols(text));
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedSize(width, heightForString(text, font, width));
    return label;
}

int KDXUpdateChecker::heightForString(const QString& text, const QFont& font, int width) {
    if (text.isEmpty()) return 18;
    // Half the int maximum leaves the height practically unlimited, so only the width forces
    // wrapping.
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, width, std::numeric_limits<int>::max() / 2),
                                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return bounds.height() + 4;
}

QFrame* KDXUpdateChecker::separatorWithWidth(int width) {
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(width, 1);
    return separator;
}

QWidget* KDXUpdateChecker::buttonRowWithButtons(const std::vector<QPushButton*>& buttons, int width) {
    auto* row = new QWidget;
    row->setFixedSize(width, kRowHeight);
    int x = 0;
    for (QPushButton* button : buttons) {
        button->setParent(row);
        // The minimum keeps short titles from giving tiny buttons. Hints of 80 and 120 give widths
        // 96 and 120, at x 0 and 104. Nothing wraps, so the row's width must hold them all.
        const int buttonWidth = std::max(kWindowMinButtonWidth, button->sizeHint().width());
        button->setGeometry(x, 0, buttonWidth, kRowHeight);
        x += buttonWidth + kButtonGap;
    }
    return row;
}

KDXUpdateButton* KDXUpdateChecker::urlButtonWithTitle(const PluginServices& services, const QString& title,
                                                      const QString& urlString) {
    auto* button = new KDXUpdateButton(title);
    button->setUrlString(urlString);
    // The services are captured by reference and must outlive the button. The address is read at
    // the click, not here.
    QObject::connect(button, &QPushButton::clicked, button, [&services, button] { openUpdateURL(services, button); });
    return button;
}

void KDXUpdateChecker::closeUpdateWindow(QWidget* sender) {
    // window() finds the top-level ancestor, so any widget inside the results window will do. A
    // null sender does nothing.
    if (QWidget* window = sender ? sender->window() : nullptr) window->close();
}
