/*
 * Builds the swap tool's controls and keeps them in step with the stored settings. A click writes
 * through the settings object, redraws the affected group from what is now stored, and only then
 * emits a rerun request if the change needs a pre-scan; typing stores and reports without a
 * redraw. Scanning happens outside: the panel emits scan, cancel and reveal requests, and its
 * owner reports back through setScanning and setScanStatusText. The draw methods use the widgets
 * without null checks, so buildControls has to run before them.
 */
#include "tools/link/SwapPanel.h"

#include "core/settings/SettingsKeys.h"
#include "tools/look/RelinkPanelLook.h"
#include "tools/look/ToolsGlyphLabel.h"
#include "ui/Appearance.h"
#include "ui/AppearanceFollower.h"
#include "ui/CocoaCommonMethods.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Named once because setScanning swaps the button between these two titles and must restore the
// one it was built with.
const QString kScanFolderTitle = QStringLiteral("Scan Folder");
const QString kCancelTitle = QStringLiteral("Cancel");

}  // namespace

// The first load has no project path, so the project folder reads as unsaved until loadControls is
// called with a real one.
SwapPanel::SwapPanel(PreferenceAccess& settings, PluginServices& services, QWidget* parent)
    : QWidget(parent), settings_(settings), services_(services) {
    buildControls();
    loadControls({});
    // Text colours are set on the widgets from the palette, so they do not follow a change of
    // appearance by themselves and have to be drawn again.
    new AppearanceFollower(this, [this] {
        drawFolders();
        drawOptions();
    });
}

void SwapPanel::buildControls() {
    auto* layout = new QVBoxLayout(this);
    // Holds every control except the scan button and status text, which are children of the panel
    // itself. Disabling or hiding this container therefore leaves scanning and cancelling within
    // reach.
    options_ = new QWidget(this);
    auto* optionsLayout = new QVBoxLayout(options_);
    optionsLayout->setContentsMargins(0, 0, 0, 0);

    auto* tabs = new QHBoxLayout;
    documentFolderButton_ = makePanelButton(tr("Project folder"), QStringLiteral("documentFolderButton"), options_);
    customFolderButton_ = makePanelButton(tr("Custom folder"), QStringLiteral("customFolderButton"), options_);
    for (QPushButton* tab : {documentFolderButton_, customFolderButton_}) {
        tab->setFlat(true);
        tabs->addWidget(tab);
    }
    optionsLayout->addLayout(tabs);

    auto* folders = new QGridLayout;
    documentFolderIcon_ = makeFolderIconLabel(QStringLiteral("documentFolderIcon"), options_);
    documentFolderName_ = makeFolderNameLabel(QStringLiteral("documentFolderName"), options_);
    customFolderIcon_ = makeFolderIconLabel(QStringLiteral("customFolderIcon"), options_);
    customFolderName_ = makeFolderNameLabel(QStringLiteral("customFolderName"), options_);
    chooseCustomFolderButton_ = makePanelButton(tr("Choose…"), QStringLiteral("chooseCustomFolderButton"), options_);
    showSwapFolderButton_ = makePanelButton(tr("Reveal"), QStringLiteral("showSwapFolderButton"), options_);
    removeSwapFolderButton_ = makePanelButton(tr("Remove"), QStringLiteral("removeSwapFolderButton"), options_);
    folders->addWidget(documentFolderIcon_, 0, 0);
    folders->addWidget(documentFolderName_, 0, 1);
    // The custom folder's buttons above its name, so the panel fits the
    // column beside the tools table.
    auto* customButtons = new QHBoxLayout;
    customButtons->addWidget(chooseCustomFolderButton_);
    customButtons->addWidget(showSwapFolderButton_);
    customButtons->addWidget(removeSwapFolderButton_);
    customButtons->addStretch();
    folders->addLayout(customButtons, 1, 0, 1, 2);
    folders->addWidget(customFolderIcon_, 2, 0);
    folders->addWidget(customFolderName_, 2, 1);
    folders->setColumnStretch(1, 1);
    optionsLayout->addLayout(folders);

    auto* rules = new QFormLayout;
    optionsLayout->addLayout(rules);
    // Without a second widget the first one spans both columns of the form.
    const auto row = [&](QWidget* first, QWidget* second = nullptr) {
        if (second)
            rules->addRow(first, second);
        else
            rules->addRow(first);
    };
    row(addOption(SettingsKey::swapIncludeSubfoldersInDocumentFolder, tr("Include subfolders (project)")));
    row(addOption(SettingsKey::swapIncludeSubfoldersInCustomFolder, tr("Include subfolders (custom)")));
    row(addOption(SettingsKey::swapIgnoreFileExtensions, tr("Ignore file extensions")));
    row(addOption(SettingsKey::swapIgnoreCase, tr("Ignore case")));
    row(addOption(SettingsKey::swapIgnoreDiacriticals, tr("Ignore diacriticals")));
    row(addOption(SettingsKey::swapToFileExtension, tr("Only files with extension")),
        addField(SettingsKey::swapToFileExtensionText));
    // Each pass adds two rows, the switch with the file's text and "instead of" with the picture's
    // text. The title is remembered with the key of its switch so that drawOptions can dim it.
    for (const auto& [key, title, text, insteadOfText] :
         {std::tuple{SettingsKey::swapToNamePrefix, tr("File prefix"), SettingsKey::swapToNamePrefixText,
                     SettingsKey::swapToNameInsteadOfPrefixText},
          std::tuple{SettingsKey::swapToNameSuffix, tr("File suffix"), SettingsKey::swapToNameSuffixText,
                     SettingsKey::swapToNameInsteadOfSuffixText}}) {
        row(addOption(key, title), addField(text));
        auto* insteadOf = new QLabel(tr("instead of"), options_);
        insteadOf->setObjectName(insteadOfText.key() + QStringLiteral("Title"));
        insteadOfTitles_.append({key, insteadOf});
        row(insteadOf, addField(insteadOfText));
    }
    layout->addWidget(options_);

    auto* scan = new QHBoxLayout;
    scanButton_ = makePanelButton(kScanFolderTitle, QStringLiteral("scanSwapFolderButton"), this);
    scanStatusText_ = new ToolsGlyphLabel(this);  // draws the symbols of its texts
    scanStatusText_->setObjectName(QStringLiteral("scanStatusText"));
    scan->addWidget(scanButton_);
    scan->addWidget(scanStatusText_);
    layout->addLayout(scan);
    layout->addStretch();

    connect(documentFolderButton_, &QPushButton::clicked, this, [this] { chooseFolderType(0); });
    connect(customFolderButton_, &QPushButton::clicked, this, [this] { chooseFolderType(1); });
    connect(chooseCustomFolderButton_, &QPushButton::clicked, this, &SwapPanel::chooseCustomFolder);
    // The redraw comes before the report, so whoever handles the rerun signal finds the panel
    // already showing the new state. The other handlers keep the same order.
    connect(removeSwapFolderButton_, &QPushButton::clicked, this, [this] {
        const PanelRerun rerun = settings_.removeCustomSwapFolder();
        drawFolders();
        report(rerun);
    });
    // The path is read from the settings at the click, not captured when the panel is built, so it
    // is the folder chosen last.
    connect(showSwapFolderButton_, &QPushButton::clicked, this,
            [this] { emit revealRequested(settings_.swapFolderDisplay().path); });
    // One button serves both requests. The click does not change the flag; the owner has to call
    // setScanning for the button to turn into Cancel and back.
    connect(scanButton_, &QPushButton::clicked, this, [this] {
        if (scanning_)
            emit cancelRequested();
        else
            emit scanRequested();
    });
}

// Uses the clicked signal because setChecked does not emit it, so drawing a box cannot flip its
// setting. The key is captured by value, as the connection outlives this call.
QCheckBox* SwapPanel::addOption(const Preference<bool>& key, const QString& title) {
    auto* box = new QCheckBox(title, options_);
    box->setObjectName(key.key() + QStringLiteral("Button"));
    optionBoxes_.append({key, box});
    connect(box, &QCheckBox::clicked, this, [this, key] { flip(key); });
    return box;
}

// textEdited fires for the user's edits but not for setText, so loading a stored text is not
// written back as a change. Each edit is stored at once.
QLineEdit* SwapPanel::addField(const Preference<QString>& key) {
    auto* field = new QLineEdit(options_);
    field->setObjectName(key.key() + QStringLiteral("Field"));
    fields_.append({key, field});
    connect(field, &QLineEdit::textEdited, this,
            [this, key](const QString& text) { report(settings_.setText(key, text)); });
    return field;
}

// Validation runs before drawing, otherwise a custom folder that has vanished would still show as
// chosen. The path is kept because later redraws need it. No rerun is emitted, so a caller that
// wants a fresh pre-scan must start it.
void SwapPanel::loadControls(const QString& projectPath) {
    projectPath_ = projectPath;
    settings_.validateCustomFolder();
    drawFolders();
    drawOptions();
}

// Records and shows the state only; it neither starts nor stops a scan.
void SwapPanel::setScanning(bool scanning) {
    scanning_ = scanning;
    scanButton_->setText(scanning ? kCancelTitle : kScanFolderTitle);
}

void SwapPanel::setScanStatusText(const QString& text) {
    scanStatusText_->setText(text);
}

void SwapPanel::report(PanelRerun rerun) {
    if (rerun != PanelRerun::None) emit rerunRequested(rerun);
}

// Redraws all options, since one flip can affect others: turning on "ignore extensions" also
// unchecks and disables the extension filter and its field.
void SwapPanel::flip(const Preference<bool>& key) {
    const PanelRerun rerun = settings_.flipOption(key);
    drawOptions();
    report(rerun);
}

void SwapPanel::chooseFolderType(long type) {
    const PanelRerun rerun = settings_.setSwapFolderType(type);
    drawFolders();
    report(rerun);
}

// A dialog that returns no folder leaves the settings, the display and the pre-scan as they were.
void SwapPanel::chooseCustomFolder() {
    const std::optional<QString> folder = CocoaCommonMethods(services_).chooseFolder();
    if (!folder) return;
    const PanelRerun rerun = settings_.setCustomSwapFolder(*folder);
    drawFolders();
    report(rerun);
}

// Fills in both folder displays, then shows only the one for the active tab. Any stored type other
// than 1 counts as the project folder, so one tab is always marked as chosen.
void SwapPanel::drawFolders() {
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    const bool custom = settings_.swapFolderType() == 1;
    setPanelTextColor(documentFolderButton_, custom ? label : accent);
    setPanelTextColor(customFolderButton_, custom ? accent : label);
    documentFolderButton_->setProperty("chosen", !custom);
    customFolderButton_->setProperty("chosen", custom);

    const FolderDisplay document = settings_.documentFolderDisplay(projectPath_);
    documentFolderName_->setText(document.name);
    documentFolderName_->setToolTip(document.path);
    documentFolderName_->setVisible(!custom);
    documentFolderIcon_->setVisible(!custom);
    // The icon gets a path only if there is a folder to show; otherwise it is handed an empty one,
    // whatever the display's name says.
    showFolderIcon(documentFolderIcon_, document.chosen ? document.path : QString(), palette());
    setPanelTextColor(documentFolderName_, document.warning ? relinkPanelWarningColor(palette()) : label);

    const FolderDisplay folder = settings_.swapFolderDisplay();
    customFolderName_->setText(folder.name);
    customFolderName_->setToolTip(folder.path);
    setPanelTextColor(customFolderName_, folder.warning ? relinkPanelWarningColor(palette()) : label);
    showFolderIcon(customFolderIcon_, folder.chosen ? folder.path : QString(), palette());
    // The casts give the list a single element type, which the loop over different widget classes
    // needs. The project tab hides this whole group.
    for (QWidget* widget :
         {static_cast<QWidget*>(customFolderIcon_), static_cast<QWidget*>(customFolderName_),
          static_cast<QWidget*>(chooseCustomFolderButton_), static_cast<QWidget*>(showSwapFolderButton_),
          static_cast<QWidget*>(removeSwapFolderButton_)})
        widget->setVisible(custom);
    showSwapFolderButton_->setEnabled(folder.revealEnabled);
    removeSwapFolderButton_->setEnabled(folder.removeEnabled);
    tintWithAccent({chooseCustomFolderButton_, showSwapFolderButton_, removeSwapFolderButton_});
}

void SwapPanel::drawOptions() {
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    for (const auto& [key, box] : optionBoxes_) {
        // setChecked emits toggled when the state changes. Blocking signals keeps a redraw silent
        // for any listener, not just for the click handler.
        const QSignalBlocker blocker(box);
        const bool on = settings_.option(key);
        box->setChecked(on);
        setPanelTextColor(box, on ? accent : label);
        // This is the one box that can be disabled, because a filter by extension makes no sense
        // while extensions are ignored.
        if (key == SettingsKey::swapToFileExtension) box->setEnabled(settings_.swapExtensionOptionEnabled());
    }
    for (const auto& [key, field] : fields_) {
        const QString text = settings_.text(key);
        // setText moves the cursor to the end and drops the undo history, so a field whose text is
        // already right is left alone.
        if (field->text() != text) {
            const QSignalBlocker blocker(field);
            field->setText(text);
        }
        field->setEnabled(settings_.textFieldEnabled(key));
    }
    // An "instead of" title is dimmed while its option is off.
    const QColor dimmed = palette().color(QPalette::Disabled, QPalette::WindowText);
    // These labels are never disabled themselves, so the disabled colour has to be picked by hand
    // to match their greyed fields.
    for (const auto& [key, title] : insteadOfTitles_) setPanelTextColor(title, settings_.option(key) ? label : dimmed);
}
