/*
 * Turns the user's choices in the find field, status pop-up and pages popover into filter fields
 * on the shared inventory, then has the display list rebuilt from them. `attach` comes first: it
 * finds the controls, builds the popover and connects the signals, and it can be repeated for
 * another window. `loadFilterControls` then puts fields and widgets back to their defaults without
 * refreshing the list, while the user's actions end in `rebuildAfterFilterChange`. Page numbers
 * are held 0-based, equal to the pop-up indexes, and become 1-based only in text. Controls are
 * held weakly and checked before use, so a missing one just loses its function.
 */
#include "browser/panels/FilterControls.h"

#include "core/DisplayFilter.h"
#include "core/PictureInventory.h"
#include "core/ProgramState.h"
#include "core/host/HostAccess.h"
#include "ui/Appearance.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Positions in the status pop-up. Its item index is also stored as the filter type, so items must
// not shift.
constexpr int kStatusTitleIndex = 0;
constexpr int kStatusSeparatorIndex = 2;
constexpr auto kCheckedSymbol = "checkmark.circle.fill";
constexpr auto kUncheckedSymbol = "circle";

// Sets three roles because buttons, labels and combo boxes take their text colour from different
// ones. The palette is copied first, so the widget's other colours stay.
void SetTextColor(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The symbol's name stays on the button so that what it shows can be asked.
void ShowSymbol(QAbstractButton* button, const char* symbol, const QColor& tint) {
    // Compares the names by content, not by address. A name other than the checked symbol's gets
    // the plain circle.
    if (!button) return;
    const bool checked = qstrcmp(symbol, kCheckedSymbol) == 0;
    button->setIcon(checked ? CheckmarkCircleFillIcon(tint) : CircleIcon(tint));
    button->setProperty("symbolName", QString::fromLatin1(symbol));
}

// The title item and the separator of the status pop-up cannot be chosen.
void PrepareStatusPopUp(QComboBox* popUp) {
    // With two items or fewer there is no place for a separator, and the pop-up is left alone.
    if (!popUp || popUp->count() <= kStatusSeparatorIndex) return;
    if (popUp->itemData(kStatusSeparatorIndex, Qt::AccessibleDescriptionRole).toString() !=
        QLatin1String("separator")) {
        // Removing one item and inserting one keeps the count, so item 3 is still item 3
        // afterwards and still gives the same filter type.
        popUp->removeItem(kStatusSeparatorIndex);
        popUp->insertSeparator(kStatusSeparatorIndex);
    }
    // Enabling single items needs a `QStandardItemModel`, which a combo box has by default; with
    // another model the cast gives null and the title is left as it is.
    if (auto* model = qobject_cast<QStandardItemModel*>(popUp->model())) {
        if (QStandardItem* title = model->item(kStatusTitleIndex)) title->setEnabled(false);
    }
}

// Searches the whole tree below the window, by type as well as name. The result is null without a
// window or a match.
template <typename T>
T* Outlet(QWidget* window, const char* name) {
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

}  // namespace

QString PagesShortSummaryText(long showPagesType, long fromPage, long toPage, bool showMasterPages) {
    // For a range stored as 0 to 4 this gives "1 – 5", and "1 – 5; master" with master pages
    // shown. The page arguments are ignored for other types.
    QString text = showPagesType == PageFilterRange ? QStringLiteral("%1 \u2013 %2").arg(fromPage + 1).arg(toPage + 1)
                                                    : QStringLiteral("All pages");
    if (showMasterPages) text += QStringLiteral("; master");
    return text;
}

// `inventory` and `host` are kept as references and must outlive this object. The page pop-ups
// stay empty until `loadPagePopUps` fills them.
FilterControls::FilterControls(QWidget* window, PictureInventory& inventory, const HostGroups& host, QObject* parent)
    : QObject(parent), inventory_(inventory), host_(host) {
    attach(window);
}

// The popover is a child of the window, so whichever goes first deletes it. If the window went
// first, the pointer is already null here.
FilterControls::~FilterControls() {
    if (pagesPopover_) delete pagesPopover_.data();
}

void FilterControls::attach(QWidget* window) {
    // Without this, attaching to the same window twice would run each action twice per click.
    for (const auto& connection : connections_) QObject::disconnect(connection);
    connections_.clear();
    // Deleting the old popover also deletes its buttons and pop-ups, which nulls the weak pointers
    // to them. With a null window they then stay null.
    if (pagesPopover_) delete pagesPopover_.data();

    window_ = window;
    findInListTextField_ = Outlet<QLineEdit>(window, "findInListTextField");
    filterByStatusPopUp_ = Outlet<QComboBox>(window, "filterByStatusPopUp");
    pagesSettingsButton_ = Outlet<QAbstractButton>(window, "pagesSettingsButton");
    pagesShortSummaryField_ = Outlet<QLabel>(window, "pagesShortSummaryField");

    PrepareStatusPopUp(filterByStatusPopUp_);
    // Must come before `connectActions`, which also wires the buttons and pop-ups created here.
    if (window) buildPagesPopover(window);
    connectActions();

    // The inventory keeps this function, so it captures a weak pointer instead of `this`: once the
    // field is destroyed, the find text is simply empty.
    QPointer<QLineEdit> field = findInListTextField_;
    inventory_.setFindTextSource([field] { return field ? field->text() : QString(); });
}

void FilterControls::buildPagesPopover(QWidget* window) {
    // As a `Qt::Popup` window it closes by itself on a click outside, without passing through
    // `togglePagesPopover`.
    auto* popover = new QFrame(window, Qt::Popup);
    popover->setObjectName(QStringLiteral("pagesPopover"));
    popover->setFrameShape(QFrame::StyledPanel);
    // A click on the pages button while the popover is open only closes it.
    popover->setAttribute(Qt::WA_NoMouseReplay);

    auto* close = new QToolButton(popover);
    close->setObjectName(QStringLiteral("pagesPopoverCloseButton"));
    close->setIcon(popover->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Close"));

    const auto makeCheck = [popover](const char* name) {
        auto* button = new QToolButton(popover);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        return button;
    };
    const auto makeChoice = [popover](const char* name, const QString& title) {
        auto* button = new QPushButton(title, popover);
        button->setObjectName(QLatin1String(name));
        button->setFlat(true);
        return button;
    };
    const auto makePopUp = [popover](const char* name) {
        auto* popUp = new QComboBox(popover);
        popUp->setObjectName(QLatin1String(name));
        return popUp;
    };

    auto* allCheck = makeCheck("allPagesCheckedButton");
    auto* fromCheck = makeCheck("fromPagesCheckedButton");
    auto* all = makeChoice("allPagesButton", QStringLiteral("All pages"));
    auto* from = makeChoice("fromPagesButton", QStringLiteral("From"));
    auto* fromPopUp = makePopUp("fromPagePopUp");
    auto* toPopUp = makePopUp("toPagePopUp");

    auto* grid = new QGridLayout;
    grid->addWidget(allCheck, 0, 0);
    grid->addWidget(all, 0, 1, Qt::AlignLeft);
    grid->addWidget(fromCheck, 1, 0);
    auto* range = new QHBoxLayout;
    range->addWidget(from);
    range->addWidget(fromPopUp);
    range->addWidget(new QLabel(QStringLiteral("to"), popover));
    range->addWidget(toPopUp);
    grid->addLayout(range, 1, 1);

    auto* column = new QVBoxLayout(popover);
    column->addWidget(close, 0, Qt::AlignLeft);
    column->addLayout(grid);

    pagesPopover_ = popover;
    pagesPopoverCloseButton_ = close;
    allPagesButton_ = all;
    fromPagesButton_ = from;
    allPagesCheckedButton_ = allCheck;
    fromPagesCheckedButton_ = fromCheck;
    fromPagePopUp_ = fromPopUp;
    toPagePopUp_ = toPopUp;
    // Works through the member pointers, so it has to follow their assignment. It shows the
    // inventory's present choice, not a default.
    showPagesChoice(inventory_.showPagesType);
}

void FilterControls::connectActions() {
    // Each connection is recorded so that the next `attach` can undo it. A null button is skipped.
    const auto onClick = [this](QAbstractButton* button, void (FilterControls::*action)()) {
        if (button)
            connections_.push_back(
                QObject::connect(button, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); }));
    };
    // `activated` is sent for the user's choices only, so the `setCurrentIndex` calls in this
    // class do not start a filter run.
    const auto onChoice = [this](QComboBox* popUp, void (FilterControls::*action)()) {
        if (popUp)
            connections_.push_back(
                QObject::connect(popUp, &QComboBox::activated, this, [this, action] { (this->*action)(); }));
    };
    // Edits by the user only: clearing the field from code must not filter again.
    if (findInListTextField_)
        connections_.push_back(QObject::connect(findInListTextField_, &QLineEdit::textEdited, this,
                                                [this] { findInListTextFieldAction(); }));
    onChoice(filterByStatusPopUp_, &FilterControls::filterByStatusPopUpAction);
    onChoice(fromPagePopUp_, &FilterControls::fromPagePopUpAction);
    onChoice(toPagePopUp_, &FilterControls::toPageAction);
    onClick(pagesSettingsButton_, &FilterControls::togglePagesPopover);
    onClick(pagesPopoverCloseButton_, &FilterControls::togglePagesPopover);
    onClick(allPagesButton_, &FilterControls::allPagesButtonAction);
    onClick(allPagesCheckedButton_, &FilterControls::allPagesButtonAction);
    onClick(fromPagesButton_, &FilterControls::fromPagesButtonAction);
    onClick(fromPagesCheckedButton_, &FilterControls::fromPagesButtonAction);
}

// The fields are reset even where a control is missing. The summary comes last because it reads
// the page type and the range reset by `loadPagePopUps`.
void FilterControls::loadFilterControls() {
    const QPalette palette = window_ ? window_->palette() : QPalette();
    SetTextColor(fromPagePopUp_, colorForButton(palette));
    SetTextColor(toPagePopUp_, colorForButton(palette));

    inventory_.filterByStatusType = StatusFilterAll;
    if (filterByStatusPopUp_) {
        filterByStatusPopUp_->setCurrentIndex(StatusFilterAll);
        SetTextColor(filterByStatusPopUp_, colorForButton(palette));
    }

    inventory_.showPagesType = PageFilterAllPages;
    showPagesChoice(PageFilterAllPages);
    loadPagePopUps();
    setPagesShortSummaryField();
}

void FilterControls::resetFindInListField() {
    if (findInListTextField_) findInListTextField_->clear();
}

void FilterControls::rebuildAfterFilterChange() {
    // Deselecting comes first, so a selection made under the old filter is not carried into the
    // new list.
    inventory_.deselectAll();
    inventory_.refreshDisplayList();
}

// The text is not passed on here; the inventory gets it through the function set in `attach`.
void FilterControls::findInListTextFieldAction() {
    rebuildAfterFilterChange();
}

void FilterControls::filterByStatusPopUpAction() {
    if (!filterByStatusPopUp_) return;
    inventory_.filterByStatusType = filterByStatusPopUp_->currentIndex();
    rebuildAfterFilterChange();
}

// With 3 pages the items are "1", "2", "3" at indexes 0, 1, 2. With no pages the pop-ups are empty
// at index -1, yet the stored range is still 0 to 0.
void FilterControls::loadPagePopUps() {
    const long pages = CurrentLayoutPageCount(host_);
    for (QComboBox* popUp : {fromPagePopUp_.data(), toPagePopUp_.data()}) {
        if (!popUp) continue;
        popUp->clear();
        for (long page = 1; page <= pages; ++page) popUp->addItem(QString::number(page));
        popUp->setCurrentIndex(pages > 0 ? 0 : -1);
    }
    inventory_.showFromPage = 0;
    inventory_.showToPage = 0;
}

void FilterControls::fromPagePopUpAction() {
    if (!fromPagePopUp_) return;
    // An empty pop-up reports -1, which is stored as page 0.
    inventory_.showFromPage = std::max(0, fromPagePopUp_->currentIndex());
    // Keeps From at or before To by moving the other end. With pages 1 – 3 stored as 0 and 2,
    // choosing From 6 stores 5, To follows to 5, and the summary reads "6 – 6".
    if (inventory_.showToPage < inventory_.showFromPage) {
        inventory_.showToPage = inventory_.showFromPage;
        if (toPagePopUp_) toPagePopUp_->setCurrentIndex(static_cast<int>(inventory_.showToPage));
    }
    setPagesShortSummaryField();
    rebuildAfterFilterChange();
}

void FilterControls::toPageAction() {
    if (!toPagePopUp_) return;
    inventory_.showToPage = std::max(0, toPagePopUp_->currentIndex());
    // The mirror case: with 4 – 8 stored as 3 and 7, choosing To 2 stores 1 and pulls From to 1,
    // giving "2 – 2".
    if (inventory_.showToPage < inventory_.showFromPage) {
        inventory_.showFromPage = inventory_.showToPage;
        if (fromPagePopUp_) fromPagePopUp_->setCurrentIndex(static_cast<int>(inventory_.showFromPage));
    }
    setPagesShortSummaryField();
    rebuildAfterFilterChange();
}

// Only changes how the choice looks; callers set the inventory's field themselves. The pop-ups are
// disabled but not cleared.
void FilterControls::showPagesChoice(long showPagesType) {
    const QPalette palette = window_ ? window_->palette() : QPalette();
    const QColor accent = colorForButton(palette);
    const QColor label = labelColor(palette);
    const bool range = showPagesType == PageFilterRange;

    SetTextColor(allPagesButton_, range ? label : accent);
    SetTextColor(fromPagesButton_, range ? accent : label);
    ShowSymbol(allPagesCheckedButton_, range ? kUncheckedSymbol : kCheckedSymbol, range ? label : accent);
    ShowSymbol(fromPagesCheckedButton_, range ? kCheckedSymbol : kUncheckedSymbol, range ? accent : label);
    if (fromPagePopUp_) fromPagePopUp_->setEnabled(range);
    if (toPagePopUp_) toPagePopUp_->setEnabled(range);
}

// The stored From and To are left alone, so going back to the range brings the earlier pages back.
void FilterControls::allPagesButtonAction() {
    inventory_.showPagesType = PageFilterAllPages;
    showPagesChoice(inventory_.showPagesType);
    setPagesShortSummaryField();
    rebuildAfterFilterChange();
}

void FilterControls::fromPagesButtonAction() {
    inventory_.showPagesType = PageFilterRange;
    showPagesChoice(inventory_.showPagesType);
    setPagesShortSummaryField();
    rebuildAfterFilterChange();
}

void FilterControls::togglePagesPopover() {
    if (!pagesPopover_) return;
    // Visibility is asked of the widget rather than kept in a flag, since the popover can also
    // close itself.
    if (pagesPopover_->isVisible()) {
        pagesPopover_->hide();
        return;
    }
    if (pagesPopoverCloseButton_) pagesPopoverCloseButton_->show();
    // The size must be settled before the move below, which uses the width.
    pagesPopover_->adjustSize();
    if (pagesSettingsButton_) {
        // Below the button, centred on it.
        const QWidget* anchor = pagesSettingsButton_;
        const QPoint bottomCentre = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
        // With the button's centre at x 500 and a popover 240 wide, the left edge lands at 380.
        pagesPopover_->move(bottomCentre.x() - pagesPopover_->width() / 2, bottomCentre.y());
    }
    pagesPopover_->show();
}

// The master-page option is read at the time of the call, so a change to it shows only after the
// next call.
void FilterControls::setPagesShortSummaryField() {
    if (!pagesShortSummaryField_) return;
    const bool showMasterPages = inventory_.listContent().showMasterPagePictures;
    pagesShortSummaryField_->setText(PagesShortSummaryText(inventory_.showPagesType, inventory_.showFromPage,
                                                           inventory_.showToPage, showMasterPages));
}
