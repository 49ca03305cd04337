/*
 * Builds the move, copy and collect panel and keeps its controls in step with the stored settings.
 * A click writes through settings_, which answers with the pre-scan the change calls for; the
 * affected controls are then drawn again from the settings, and report() passes the request on.
 * Typing in the extension field takes the same path without the redraw. The draw methods write no
 * settings, so they can run at any time once buildControls has created the widgets.
 */
#include "tools/link/MoveCopyCollectPanel.h"

#include "core/settings/SettingsKeys.h"
#include "tools/look/RelinkPanelLook.h"
#include "ui/Appearance.h"
#include "ui/AppearanceFollower.h"
#include "ui/CocoaCommonMethods.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A check box must use the same key in its click handler and in drawOptions, or a click would
// change one setting while the box shows another.
constexpr auto kReplaceKey = SettingsKey::linkReplaceExistingFiles;
constexpr auto kExcludeInFolderKey = SettingsKey::relinkExcludeImagesInFolder;
constexpr auto kExcludeExtensionKey = SettingsKey::relinkExcludeImagesWithExtension;
constexpr auto kExtensionTextKey = SettingsKey::relinkExcludeImagesWithExtensionText;

}  // namespace

// buildControls comes first because loadControls draws into the widgets it creates.
MoveCopyCollectPanel::MoveCopyCollectPanel(PreferenceAccess& settings, PluginServices& services, QWidget* parent)
    : QWidget(parent), settings_(settings), services_(services) {
    buildControls();
    loadControls();
    // Icons and text colours are computed from the palette when drawn, so a change of appearance
    // needs all three draw methods again. The folders are not validated and no pre-scan is
    // requested here.
    new AppearanceFollower(this, [this] {
        drawModes();
        drawFolders();
        drawOptions();
    });
}

// Creates, places and connects the widgets but gives them no stored values; that is left to
// loadControls. The widgets belong to the panel through Qt's parent link, so the raw pointers need
// no delete.
void MoveCopyCollectPanel::buildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* modes = new QHBoxLayout;
    // The position in both arrays is the linkManagementType: 0 for Move, 1 for Copy, 2 for
    // Collect. chooseMode stores that number and drawModes compares against it, so reordering the
    // titles alone would make a button choose another mode.
    const char* titles[] = {"Move", "Copy", "Collect"};
    const char* names[] = {"moveButton", "copyButton", "collectButton"};
    for (long type = 0; type < 3; ++type) {
        modeButtons_[type] = makePanelButton(tr(titles[type]), QString::fromLatin1(names[type]), this);
        modeButtons_[type]->setFlat(true);
        connect(modeButtons_[type], &QPushButton::clicked, this, [this, type] { chooseMode(type); });
        modes->addWidget(modeButtons_[type]);
    }
    layout->addLayout(modes);
    explanationText_ = new QLabel(this);
    explanationText_->setObjectName(QStringLiteral("explanationText"));
    layout->addWidget(explanationText_);

    // Each folder's buttons stand beside its title and its name below, so the
    // panel fits the column beside the tools table.
    auto* folders = new QGridLayout;
    // Column 1 takes the spare width, which keeps the buttons in columns 2 to 4 at the right edge.
    // The folder names have rows of their own that span all five columns.
    folders->setColumnStretch(1, 1);
    folders->setHorizontalSpacing(4);
    destinationFolderIcon_ = makeFolderIconLabel(QStringLiteral("destinationFolderIcon"), this);
    destinationFolderName_ = makeFolderNameLabel(QStringLiteral("destinationFolderName"), this);
    selectFolderButton_ = makePanelButton(tr("Choose…"), QStringLiteral("selectFolderButton"), this);
    showDestinationFolderButton_ = makePanelButton(tr("Reveal"), QStringLiteral("showDestinationFolderButton"), this);
    removeFolderButton_ = makePanelButton(tr("Remove"), QStringLiteral("removeFolderButton"), this);
    folders->addWidget(new QLabel(tr("Destination folder:"), this), 0, 0);
    folders->addWidget(selectFolderButton_, 0, 2);
    folders->addWidget(showDestinationFolderButton_, 0, 3);
    folders->addWidget(removeFolderButton_, 0, 4);
    auto* destination = new QHBoxLayout;
    destination->addWidget(destinationFolderIcon_);
    destination->addWidget(destinationFolderName_, 1);
    folders->addLayout(destination, 1, 0, 1, 5);

    excludeImagesInFolderButton_ = new QCheckBox(tr("Exclude images in folder:"), this);
    excludeImagesInFolderButton_->setObjectName(QStringLiteral("excludeImagesInFolderButton"));
    exclusionFolderName_ = makeFolderNameLabel(QStringLiteral("exclusionFolderName"), this);
    chooseExclusionFolderButton_ = makePanelButton(tr("Choose…"), QStringLiteral("chooseExclusionFolderButton"), this);
    exclusionShowFolderButton_ = makePanelButton(tr("Reveal"), QStringLiteral("exclusionShowFolderButton"), this);
    exclusionRemoveFolderButton_ = makePanelButton(tr("Remove"), QStringLiteral("exclusionRemoveFolderButton"), this);
    folders->addWidget(excludeImagesInFolderButton_, 2, 0);
    folders->addWidget(chooseExclusionFolderButton_, 2, 2);
    folders->addWidget(exclusionShowFolderButton_, 2, 3);
    folders->addWidget(exclusionRemoveFolderButton_, 2, 4);
    folders->addWidget(exclusionFolderName_, 3, 0, 1, 5);
    layout->addLayout(folders);

    auto* extension = new QHBoxLayout;
    excludeImagesWithExtensionButton_ = new QCheckBox(tr("Exclude images with extension:"), this);
    excludeImagesWithExtensionButton_->setObjectName(QStringLiteral("excludeImagesWithExtensionButton"));
    extensionField_ = new QLineEdit(this);
    extensionField_->setObjectName(QStringLiteral("extensionField"));
    extension->addWidget(excludeImagesWithExtensionButton_);
    extension->addWidget(extensionField_);
    layout->addLayout(extension);

    replaceExistingFilesButton_ = new QCheckBox(tr("Replace existing files"), this);
    replaceExistingFilesButton_->setObjectName(QStringLiteral("replaceExistingFilesButton"));
    layout->addWidget(replaceExistingFilesButton_);
    layout->addStretch();

    connect(selectFolderButton_, &QPushButton::clicked, this, &MoveCopyCollectPanel::chooseDestinationFolder);
    // The setting changes first, then the panel is redrawn, then the request goes out, so the
    // panel already shows the new state when a receiver runs the pre-scan. The other handlers that
    // redraw keep this order.
    connect(removeFolderButton_, &QPushButton::clicked, this, [this] {
        const PanelRerun rerun = settings_.removeDestinationFolder();
        drawFolders();
        report(rerun);
    });
    // The path is looked up at the click, not when connecting, so the button follows later changes
    // of the folder.
    connect(showDestinationFolderButton_, &QPushButton::clicked, this,
            [this] { emit revealRequested(settings_.destinationFolderDisplay().path); });
    connect(chooseExclusionFolderButton_, &QPushButton::clicked, this, &MoveCopyCollectPanel::chooseExclusionFolder);
    connect(exclusionRemoveFolderButton_, &QPushButton::clicked, this, [this] {
        const PanelRerun rerun = settings_.removeExclusionFolder();
        drawFolders();
        report(rerun);
    });
    connect(exclusionShowFolderButton_, &QPushButton::clicked, this,
            [this] { emit revealRequested(settings_.exclusionFolderDisplay().path); });
    // clicked comes from the user's action and not from setChecked, so drawing the boxes cannot
    // flip a setting back.
    connect(excludeImagesInFolderButton_, &QCheckBox::clicked, this, [this] { flip(kExcludeInFolderKey); });
    connect(excludeImagesWithExtensionButton_, &QCheckBox::clicked, this, [this] { flip(kExcludeExtensionKey); });
    connect(replaceExistingFilesButton_, &QCheckBox::clicked, this, [this] { flip(kReplaceKey); });
    // textEdited is not sent for setText, so loading the field does not write the setting again.
    // Each edit is stored at once and may ask for a pre-scan. The field already shows the text, so
    // nothing is redrawn.
    connect(extensionField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { report(settings_.setText(kExtensionTextKey, text)); });
}

// Both folders are validated before drawing, or the panel could show one that the validation has
// just dropped.
void MoveCopyCollectPanel::loadControls() {
    settings_.validateDestinationFolder();
    settings_.validateExclusionFolder();
    drawModes();
    drawFolders();
    drawOptions();
}

// Filters out None, so a receiver of rerunRequested can count on there being a pre-scan to run.
void MoveCopyCollectPanel::report(PanelRerun rerun) {
    if (rerun != PanelRerun::None) emit rerunRequested(rerun);
}

// drawModes also sets whether the replace box is enabled, which depends on the mode, so the
// options need no redraw of their own here.
void MoveCopyCollectPanel::chooseMode(long linkManagementType) {
    const PanelRerun rerun = settings_.setLinkManagementType(linkManagementType);
    drawModes();
    report(rerun);
}

void MoveCopyCollectPanel::chooseDestinationFolder() {
    const std::optional<QString> folder = CocoaCommonMethods(services_).chooseFolder();
    // No value means that no folder was chosen; the stored folder stays and no pre-scan is
    // requested.
    if (!folder) return;
    const PanelRerun rerun = settings_.setDestinationFolder(*folder);
    drawFolders();
    report(rerun);
}

void MoveCopyCollectPanel::chooseExclusionFolder() {
    const std::optional<QString> folder = CocoaCommonMethods(services_).chooseFolder();
    // As with the destination, leaving without a choice keeps the stored exclusion folder.
    if (!folder) return;
    const PanelRerun rerun = settings_.setExclusionFolder(*folder);
    drawFolders();
    report(rerun);
}

// Inverts the stored option without looking at the box's tick. drawOptions then sets the box from
// the setting, so the setting wins if the two ever differ. The folders are redrawn as well, so a
// change in what is dimmed or enabled there shows at once.
void MoveCopyCollectPanel::flip(const Preference<bool>& key) {
    const PanelRerun rerun = settings_.flipOption(key);
    drawFolders();
    drawOptions();
    report(rerun);
}

// With type 1, Copy gets the checkmark and the accent colour, while Move and Collect get the plain
// circle and the label colour. A negative type matches no button, so the panel keeps what it last
// showed.
void MoveCopyCollectPanel::drawModes() {
    const LinkModeDisplay display = settings_.linkModeDisplay();
    if (display.linkManagementType < 0) return;
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    for (long type = 0; type < 3; ++type) {
        const bool chosen = type == display.linkManagementType;
        modeButtons_[type]->setIcon(chosen ? CheckmarkCircleFillIcon(accent) : CircleIcon(label));
        // Holds the choice as a property, so it can be read without comparing icons or colours.
        modeButtons_[type]->setProperty("chosen", chosen);
        setPanelTextColor(modeButtons_[type], chosen ? accent : label);
    }
    explanationText_->setText(display.explanation);
    replaceExistingFilesButton_->setEnabled(display.replaceExistingEnabled);
}

// Names, warnings and enabled states are taken from the two display structs; this method just
// turns them into colours and widget states.
void MoveCopyCollectPanel::drawFolders() {
    const FolderDisplay destination = settings_.destinationFolderDisplay();
    // With no folder chosen the icon gets an empty path, while the label below still shows the
    // display's text.
    showFolderIcon(destinationFolderIcon_, destination.chosen ? destination.path : QString(), palette());
    destinationFolderName_->setText(destination.name);
    destinationFolderName_->setToolTip(destination.path);
    setPanelTextColor(destinationFolderName_,
                      destination.warning ? relinkPanelWarningColor(palette()) : labelColor(palette()));
    showDestinationFolderButton_->setEnabled(destination.revealEnabled);
    removeFolderButton_->setEnabled(destination.removeEnabled);

    const FolderDisplay exclusion = settings_.exclusionFolderDisplay();
    exclusionFolderName_->setText(exclusion.name);
    exclusionFolderName_->setToolTip(exclusion.path);
    exclusionFolderName_->setEnabled(!exclusion.dimmed);
    // The label is given an explicit colour, so the disabled shade is picked here to match its
    // disabled state.
    setPanelTextColor(exclusionFolderName_, exclusion.dimmed ? palette().color(QPalette::Disabled, QPalette::WindowText)
                                                             : labelColor(palette()));
    tintWithAccent({selectFolderButton_, showDestinationFolderButton_, removeFolderButton_,
                    chooseExclusionFolderButton_, exclusionShowFolderButton_, exclusionRemoveFolderButton_});
    chooseExclusionFolderButton_->setEnabled(exclusion.chooseEnabled);
    exclusionShowFolderButton_->setEnabled(exclusion.revealEnabled);
    exclusionRemoveFolderButton_->setEnabled(exclusion.removeEnabled);
}

void MoveCopyCollectPanel::drawOptions() {
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    // Each box is paired with its key, so a further option needs one more pair here and a click
    // handler in buildControls.
    for (auto [box, key] : {std::pair{excludeImagesInFolderButton_, kExcludeInFolderKey},
                            std::pair{excludeImagesWithExtensionButton_, kExcludeExtensionKey},
                            std::pair{replaceExistingFilesButton_, kReplaceKey}}) {
        // Keeps setChecked silent, so a listener cannot take a redraw for a change by the user.
        const QSignalBlocker blocker(box);
        const bool on = settings_.option(key);
        box->setChecked(on);
        setPanelTextColor(box, on ? accent : label);
    }
    // setText moves the cursor to the end and clears the undo history, so the field is written
    // just when its text differs from the setting. A redraw then leaves the user's place in the
    // text alone.
    if (extensionField_->text() != settings_.text(kExtensionTextKey)) {
        const QSignalBlocker blocker(extensionField_);
        extensionField_->setText(settings_.text(kExtensionTextKey));
    }
    extensionField_->setEnabled(settings_.textFieldEnabled(kExtensionTextKey));
}
