/*
 * Shows the list view's settings as controls and passes each change on to `options_`, which holds
 * the values. A handler gives `options_` the new value, receives an `OptionChange`, and `apply`
 * turns that into a new summary and a signal for the views. The widgets are then mostly set again
 * from `options_`, so what they show follows the stored value. The constructor only builds and
 * connects; `loadControls` must run before the controls show real values. `loading_` keeps width
 * fields filled by code from being taken for user edits.
 */
#include "browser/panels/ListViewOptionsPanel.h"

#include "browser/model/PictureAttributes.h"
#include "browser/views/OptionToggleIcons.h"
#include "ui/AlertPanel.h"
#include "ui/Appearance.h"
#include "ui/UserGuide.h"
#include "ui/update/UpdateCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The last code offered. "None", the separator and codes 2 to 23 make 24 items, so code 7 sits at
// index 7.
constexpr long kLastAttributeCode = 23;

// Item 1 of both pop-ups is a separator, so an item's index is its code.
void fillColumnPopUp(QComboBox* popUp) {
    popUp->addItem(QStringLiteral("None"));
    popUp->insertSeparator(1);
    for (long code = 2; code <= kLastAttributeCode; ++code) popUp->addItem(attributeTitle(code));
}

// The index goes unchanged to `setDoubleClickAction`: 0 does nothing, 2 shows in the document, 3
// reveals, 4 opens. Moving an item would change what a chosen number means.
void fillDoubleClickPopUp(QComboBox* popUp) {
    popUp->addItem(QStringLiteral("Do Nothing"));
    popUp->insertSeparator(1);
    popUp->addItem(QStringLiteral("Show in Document"));
    popUp->addItem(QStringLiteral("Reveal in File Manager"));
    popUp->addItem(QStringLiteral("Open with Default App"));
}

void tint(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

}  // namespace

// Both commands capture their arguments by reference, so `host` and `services` must live as long
// as the panel that holds the commands.
ListViewOptionsPanel::Commands ListViewOptionsPanel::Commands::standard(const HostGroups& host,
                                                                        PluginServices& services) {
    const auto openUserGuide = [&host, &services] {
        if (const Result<void> opened = launchUserGuide(host, services); !opened)
            RunAlertPanel(services, QStringLiteral("The Lumora User Guide could not be opened."), opened.message(),
                          QStringLiteral("OK"), QString());
    };
    // Filled by position: the guide command first, the update check second.
    return {openUserGuide, [&services](QWidget* window) { checkForUpdatesMenuAction(services, window); }};
}

ListViewOptionsPanel::ListViewOptionsPanel(PreferenceAccess& settings, Commands commands, QWidget* parent)
    : QWidget(parent),
      options_(settings),
      commands_(std::move(commands)),
      squareThumbsButton_(new QToolButton(this)),
      instancesButton_(new QToolButton(this)),
      squareThumbsLabel_(new QLabel(this)),
      instancesLabel_(new QLabel(this)),
      summary_(new QLabel(this)),
      doubleClickPopUp_(new QComboBox(this)),
      userGuideButton_(new QPushButton(QStringLiteral("User Guide"), this)),
      checkNowButton_(new QPushButton(QStringLiteral("Check Now"), this)),
      aboutButton_(new QPushButton(QStringLiteral("About"), this)) {
    squareThumbsButton_->setObjectName(QStringLiteral("squareThumbsButton"));
    instancesButton_->setObjectName(QStringLiteral("instancesButton"));
    showToggleIcons();
    summary_->setObjectName(QStringLiteral("listViewOptionsShortMessage"));
    doubleClickPopUp_->setObjectName(QStringLiteral("doubleClickPopUp"));
    userGuideButton_->setObjectName(QStringLiteral("userGuideButton"));
    checkNowButton_->setObjectName(QStringLiteral("checkNowButton"));
    aboutButton_->setObjectName(QStringLiteral("aboutButton"));
    auto* layout = new QVBoxLayout(this);

    auto* columns = new QGridLayout;
    // Columns count from 1 in the interface and in `options_`, but the arrays start at 0, hence
    // `column - 1` throughout.
    for (int column = 1; column <= ListViewOptions::kColumns; ++column) {
        auto* popUp = new QComboBox(this);
        fillColumnPopUp(popUp);
        auto* width = new QSpinBox(this);
        width->setRange(0, int(ListViewOptions::kMaximumWidth));
        popUp->setObjectName(QStringLiteral("columnPopUp%1").arg(column));
        width->setObjectName(QStringLiteral("columnWidthTextField%1").arg(column));
        columnPopUps_[column - 1] = popUp;
        widthFields_[column - 1] = width;
        columns->addWidget(new QLabel(QString::number(column), this), column - 1, 0);
        columns->addWidget(popUp, column - 1, 1);
        columns->addWidget(width, column - 1, 2);
        // `activated` comes only from the user, so setting the index from code does not call back.
        // The index is passed as the attribute code.
        connect(popUp, &QComboBox::activated, this,
                [this, column](int index) { chooseColumnAttribute(column, index); });
        // Unlike `activated`, `valueChanged` is also sent when code sets the value, hence the
        // `loading_` test.
        connect(width, &QSpinBox::valueChanged, this, [this, column](int value) {
            if (loading_) return;
            // An empty result means there is nothing to apply, and no signal is sent.
            if (const auto change = options_.setColumnWidth(column, value)) apply(*change);
        });
    }
    layout->addLayout(columns);
    layout->addWidget(summary_);

    for (auto [button, label, control] :
         {std::tuple{squareThumbsButton_, squareThumbsLabel_, OptionControl::SquareThumbnails},
          std::tuple{instancesButton_, instancesLabel_, OptionControl::ShowInstances}}) {
        // Without this, `setChecked` in `showToggles` would have no effect.
        button->setCheckable(true);
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addWidget(label, 1);
        layout->addLayout(row);
        // The click has already flipped the button; `showToggles` then sets it from the option, so
        // the option has the last word.
        connect(button, &QToolButton::clicked, this, [this, toggled = control] {
            apply(options_.toggle(toggled));
            showToggles();
        });
    }

    // Shows one option as two boxes, a titled check box and a switch. `toggle` is a reference to
    // the member pointer, so this call also fills in `masterPagesSwitch_` or `pasteboardSwitch_`.
    const auto addPair = [&](OptionControl control, const QString& title, QCheckBox*& toggle) {
        QCheckBox* check = addCheckBox(control, title);
        toggle = new QCheckBox(this);
        toggle->setObjectName(ListViewOptions::keyOf(control) + QStringLiteral("Switch"));
        // The last item in the layout is the row `addCheckBox` has just added, so nothing may be
        // added to the layout between the two steps.
        layout->itemAt(layout->count() - 1)->layout()->addWidget(toggle);
        for (QCheckBox* box : {check, toggle}) {
            // A click on either box flips the option, then both boxes are set from it. `clicked`
            // is not sent by `setChecked`, so the two do not trigger each other.
            connect(box, &QCheckBox::clicked, this, [this, control, check, toggle] {
                apply(options_.toggle(control));
                showCheckAndSwitch(control, check, toggle);
            });
        }
    };
    addPair(OptionControl::ShowMasterPagePictures, QStringLiteral("Show master page pictures"), masterPagesSwitch_);
    addPair(OptionControl::ShowPasteboardPictures, QStringLiteral("Show pasteboard pictures"), pasteboardSwitch_);
    for (auto [control, title] : {std::pair{OptionControl::ReadAdditionalTIFFInfo, "Read additional TIFF information"},
                                  std::pair{OptionControl::ReadAdditionalEPSInfo, "Read additional EPS information"}}) {
        QCheckBox* box = addCheckBox(control, QString::fromUtf8(title));
        // Flips the stored option without looking at the box, so the two agree only if
        // `loadControls` set the box beforehand.
        connect(box, &QCheckBox::clicked, this, [this, control = control] { apply(options_.toggle(control)); });
    }
    QCheckBox* selections =
        addCheckBox(OptionControl::DisplayPictureSelections, QStringLiteral("Display picture selections"));
    // Here the box's new state is passed on, instead of flipping the stored value.
    connect(selections, &QCheckBox::clicked, this,
            [this](bool on) { apply(options_.setDisplayPictureSelections(on)); });

    fillDoubleClickPopUp(doubleClickPopUp_);
    auto* doubleClick = new QFormLayout;
    doubleClick->addRow(QStringLiteral("Double-click"), doubleClickPopUp_);
    layout->addLayout(doubleClick);
    connect(doubleClickPopUp_, &QComboBox::activated, this,
            [this](int index) { apply(options_.setDoubleClickAction(index)); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {userGuideButton_, checkNowButton_, aboutButton_}) buttons->addWidget(button);
    layout->addLayout(buttons);
    // Calling an empty `std::function` throws, so a panel built without this command ignores the
    // click.
    connect(userGuideButton_, &QPushButton::clicked, this, [this] {
        if (commands_.openUserGuide) commands_.openUserGuide();
    });
    connect(checkNowButton_, &QPushButton::clicked, this, [this] {
        // `window()` is asked at the time of the click, because the panel may since have been
        // placed in another top-level window.
        if (commands_.checkForUpdates) commands_.checkForUpdates(window());
    });
    // The panel shows no About sheet itself; its owner answers the signal.
    connect(aboutButton_, &QPushButton::clicked, this, &ListViewOptionsPanel::aboutRequested);
}

// Needs the panel's vertical layout to be in place, as the cast relies on it. The box is listed in
// `checkBoxes_` so that `checkBox` can find it later.
QCheckBox* ListViewOptionsPanel::addCheckBox(OptionControl control, const QString& title) {
    auto* box = new QCheckBox(title, this);
    box->setObjectName(ListViewOptions::keyOf(control) + QStringLiteral("Button"));
    checkBoxes_.append({control, box});
    auto* row = new QHBoxLayout;
    // The stretch gives the box all spare width, so a switch added after it ends up at the right
    // edge.
    row->addWidget(box, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    return box;
}

// Null for a control that was not made by `addCheckBox`, such as the two icon toggles.
// `loadControls` uses the result unchecked, so the controls it names must have been added.
QCheckBox* ListViewOptionsPanel::checkBox(OptionControl control) const {
    for (const auto& [known, box] : checkBoxes_)
        if (known == control) return box;
    return nullptr;
}

// Sends no `viewEffectsRequested`: it reads from `options_` and does not go through `apply`.
void ListViewOptionsPanel::loadControls() {
    loading_ = true;
    showCheckAndSwitch(OptionControl::ShowMasterPagePictures, checkBox(OptionControl::ShowMasterPagePictures),
                       masterPagesSwitch_);
    showCheckAndSwitch(OptionControl::ShowPasteboardPictures, checkBox(OptionControl::ShowPasteboardPictures),
                       pasteboardSwitch_);
    tint(doubleClickPopUp_, colorForButton(palette()));
    for (OptionControl control : {OptionControl::ReadAdditionalTIFFInfo, OptionControl::ReadAdditionalEPSInfo,
                                  OptionControl::DisplayPictureSelections})
        checkBox(control)->setChecked(options_.value(control));
    doubleClickPopUp_->setCurrentIndex(int(options_.doubleClickAction()));
    for (int column = 1; column <= ListViewOptions::kColumns; ++column) {
        columnPopUps_[column - 1]->setCurrentIndex(int(options_.columnCode(column)));
        // Only a None column is disabled here; the others keep their state.
        if (!options_.widthFieldEnabled(column)) widthFields_[column - 1]->setEnabled(false);
    }
    loading_ = false;
    updateColumnWidthsFields();
    showToggles();
    summary_->setText(options_.columnsSummary());
}

void ListViewOptionsPanel::updateColumnWidthsFields() {
    // The earlier value is put back rather than false, so a call made during loading would not end
    // the loading state too early.
    const bool wasLoading = loading_;
    loading_ = true;
    for (int column = 1; column <= ListViewOptions::kColumns; ++column)
        widthFields_[column - 1]->setValue(int(options_.columnWidth(column)));
    loading_ = wasLoading;
}

void ListViewOptionsPanel::chooseColumnAttribute(int column, long code) {
    // `column - 1` indexes the arrays below, so a column outside the range is ignored.
    if (column < 1 || column > ListViewOptions::kColumns) return;
    // The option is changed first because the lines below read the code, the enabled state and the
    // widths back from it. The column number goes along so the signal can name it.
    apply(options_.setColumnAttribute(column, code), column);
    columnPopUps_[column - 1]->setCurrentIndex(int(options_.columnCode(column)));
    // Enables as well as disables, so a column changed from None to an attribute gets its width
    // field back.
    widthFields_[column - 1]->setEnabled(options_.widthFieldEnabled(column));
    updateColumnWidthsFields();
}

void ListViewOptionsPanel::adjustThumbnailColumnsForNewRowHeight() {
    // The fields are filled after the change; before it they would show the old widths.
    apply(options_.adjustThumbnailColumnsForRowHeight());
    updateColumnWidthsFields();
}

// Both boxes must exist. The title takes the accent colour when on and the ordinary label colour
// when off.
void ListViewOptionsPanel::showCheckAndSwitch(OptionControl control, QCheckBox* check, QCheckBox* toggle) {
    const bool on = options_.value(control);
    check->setChecked(on);
    toggle->setChecked(on);
    tint(check, on ? colorForButton(palette()) : labelColor(palette()));
}

// The icons are made in a given colour and do not follow the palette by themselves, so
// `changeEvent` calls this again.
void ListViewOptionsPanel::showToggleIcons() {
    squareThumbsButton_->setIcon(squareThumbnailsIcon(labelColor(palette())));
    instancesButton_->setIcon(instancesIcon(labelColor(palette())));
}

void ListViewOptionsPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Setting icons does not alter the palette, so this cannot set off another such event.
    if (event->type() == QEvent::PaletteChange) showToggleIcons();
}

// Called after loading and after each click. The label texts come from `options_` too, so they
// change together with the buttons.
void ListViewOptionsPanel::showToggles() {
    squareThumbsButton_->setChecked(options_.value(OptionControl::SquareThumbnails));
    squareThumbsLabel_->setText(options_.squareThumbnailsLabel());
    instancesButton_->setChecked(options_.value(OptionControl::ShowInstances));
    instancesLabel_->setText(options_.instancesLabel());
}

// `effects` is a set of bits, so one change can ask for several things. The summary is updated
// before the signal goes out, and a change without effects sends none.
void ListViewOptionsPanel::apply(const OptionChange& change, int column) {
    if (change.effects & RefreshColumnSummary) summary_->setText(options_.columnsSummary());
    if (change.effects != NoViewEffect) emit viewEffectsRequested(change.effects, column);
}
