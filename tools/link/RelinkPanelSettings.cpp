/*
 * Turns clicks and typed text from the panels into stored settings, and stored settings back into
 * plain display structs that widgets can draw. A folder choice is a pair of settings, a path and a
 * chosen flag, and the private helpers that validate, show and store such a pair serve the
 * destination, exclusion and custom swap folders alike. Setters write first and then return the
 * pre-scan the change calls for; nothing here starts a scan, so the caller has to act on the
 * result. Which scan that is comes from one table, and a second table ties text fields to the
 * switch that enables them.
 */
#include "tools/link/RelinkPanelSettings.h"

#include "core/settings/SettingsKeys.h"
#include "tools/link/LinkTools.h"

#include <QFileInfo>
#include <QHash>

namespace {

constexpr auto kDestChosen = SettingsKey::linkDestFolderChosen;
constexpr auto kDestPath = SettingsKey::linkDestFolderPath;
constexpr auto kCustomChosen = SettingsKey::swapCustomFolderChosen;
constexpr auto kCustomPath = SettingsKey::swapCustomFolderPath;
constexpr auto kExclusionChosen = SettingsKey::relinkExcludeImagesInFolderChosen;
constexpr auto kExclusionPath = SettingsKey::relinkExcludeImagesInFolderPath;
constexpr auto kExcludeInFolder = SettingsKey::relinkExcludeImagesInFolder;
constexpr auto kIgnoreExtensions = SettingsKey::swapIgnoreFileExtensions;
constexpr auto kToFileExtension = SettingsKey::swapToFileExtension;

// True only for an existing directory; a path that leads to a plain file fails, as does an empty
// one.
bool isFolder(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isDir();
}

// A path that ends in a slash has no file name, so the whole path is shown instead: "/jobs/links"
// gives "links", but "/" gives "/".
QString lastComponent(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// Every setting the two panels store, with what its change re-runs.
const QHash<QString, PanelRerun>& panelSettings() {
    // Built on the first call and shared afterwards. A setting without a row here makes rerunFor
    // answer None, so a new control whose change must refresh a pre-scan needs its own entry.
    static const QHash<QString, PanelRerun> table = {
        // Move, copy and collect: every change re-runs their pre-scan.
        {SettingsKey::linkManagementType, PanelRerun::LinkPreScan},
        {kDestPath, PanelRerun::LinkPreScan},
        {kDestChosen, PanelRerun::LinkPreScan},
        {SettingsKey::linkReplaceExistingFiles, PanelRerun::LinkPreScan},
        {kExcludeInFolder, PanelRerun::LinkPreScan},
        {kExclusionPath, PanelRerun::LinkPreScan},
        {kExclusionChosen, PanelRerun::LinkPreScan},
        {SettingsKey::relinkExcludeImagesWithExtension, PanelRerun::LinkPreScan},
        {SettingsKey::relinkExcludeImagesWithExtensionText, PanelRerun::LinkPreScan},
        // Swap: only what changes the folder re-runs its pre-scan; the name
        // rules take effect at the next scan.
        {SettingsKey::swapFolderType, PanelRerun::SwapPreScan},
        {kCustomPath, PanelRerun::SwapPreScan},
        {kCustomChosen, PanelRerun::SwapPreScan},
        {SettingsKey::swapIncludeSubfoldersInDocumentFolder, PanelRerun::SwapPreScan},
        {SettingsKey::swapIncludeSubfoldersInCustomFolder, PanelRerun::SwapPreScan},
        {kIgnoreExtensions, PanelRerun::None},
        {SettingsKey::swapIgnoreCase, PanelRerun::None},
        {SettingsKey::swapIgnoreDiacriticals, PanelRerun::None},
        {kToFileExtension, PanelRerun::None},
        {SettingsKey::swapToFileExtensionText, PanelRerun::None},
        {SettingsKey::swapToNamePrefix, PanelRerun::None},
        {SettingsKey::swapToNamePrefixText, PanelRerun::None},
        {SettingsKey::swapToNameInsteadOfPrefixText, PanelRerun::None},
        {SettingsKey::swapToNameSuffix, PanelRerun::None},
        {SettingsKey::swapToNameSuffixText, PanelRerun::None},
        {SettingsKey::swapToNameInsteadOfSuffixText, PanelRerun::None},
    };
    return table;
}

// Each text field and the option it belongs to.
struct TextField {
    Preference<QString> text;
    Preference<bool> option;
};
// The prefix and suffix rules have two texts each, so their switches appear twice; a field's
// enabled state is looked up through this pairing.
constexpr TextField kTextFields[] = {
    {SettingsKey::relinkExcludeImagesWithExtensionText, SettingsKey::relinkExcludeImagesWithExtension},
    {SettingsKey::swapToFileExtensionText, kToFileExtension},
    {SettingsKey::swapToNamePrefixText, SettingsKey::swapToNamePrefix},
    {SettingsKey::swapToNameInsteadOfPrefixText, SettingsKey::swapToNamePrefix},
    {SettingsKey::swapToNameSuffixText, SettingsKey::swapToNameSuffix},
    {SettingsKey::swapToNameInsteadOfSuffixText, SettingsKey::swapToNameSuffix},
};

// Null means the key is no text field of these panels. setText then refuses to write and
// textFieldEnabled answers false. A non-null result points into the constant table and stays
// valid.
const TextField* textFieldOf(const Preference<QString>& key) {
    for (const TextField& field : kTextFields)
        if (field.text == key) return &field;
    return nullptr;
}

// The list of switches that flipOption may write. The folder chosen flags are left out on purpose
// of the pair rule: they change only together with their path or through validation, so a flip
// cannot mark a folder chosen by itself.
bool isOptionKey(const QString& key) {
    static const QStringList options = {
        SettingsKey::linkReplaceExistingFiles,
        kExcludeInFolder,
        SettingsKey::relinkExcludeImagesWithExtension,
        SettingsKey::swapIncludeSubfoldersInDocumentFolder,
        SettingsKey::swapIncludeSubfoldersInCustomFolder,
        kIgnoreExtensions,
        SettingsKey::swapIgnoreCase,
        SettingsKey::swapIgnoreDiacriticals,
        kToFileExtension,
        SettingsKey::swapToNamePrefix,
        SettingsKey::swapToNameSuffix,
    };
    return options.contains(key);
}

}  // namespace

PanelRerun RelinkPanelSettings::rerunFor(const QString& key) {
    return panelSettings().value(key, PanelRerun::None);
}

// Only ever lowers the flag, and writes only if it was raised. With the flag true and a path on a
// drive that has been unplugged, the flag becomes false and the path stays; when the drive returns
// the flag remains false until the folder is chosen again.
void RelinkPanelSettings::validateFolder(const Preference<bool>& chosenKey, const Preference<QString>& pathKey) {
    const bool stillChosen = settings_.get(chosenKey) && isFolder(settings_.get(pathKey));
    if (!stillChosen && settings_.get(chosenKey)) settings_.set(chosenKey, false);
}

void RelinkPanelSettings::validateDestinationFolder() {
    validateFolder(kDestChosen, kDestPath);
}

void RelinkPanelSettings::validateCustomFolder() {
    validateFolder(kCustomChosen, kCustomPath);
}

void RelinkPanelSettings::validateExclusionFolder() {
    validateFolder(kExclusionChosen, kExclusionPath);
}

// Reads the settings without looking at the disk, so a folder deleted since the last validation
// still shows as chosen. A raised flag with an empty path counts as no folder, which keeps the
// reveal and remove buttons off.
FolderDisplay RelinkPanelSettings::folderDisplay(const Preference<bool>& chosenKey,
                                                 const Preference<QString>& pathKey) const {
    FolderDisplay display;
    const QString path = settings_.get(pathKey);
    display.chosen = settings_.get(chosenKey) && !path.isEmpty();
    if (display.chosen) {
        display.path = path;
        display.name = lastComponent(path);
        display.revealEnabled = display.removeEnabled = true;
    } else {
        display.name = QString::fromUtf8(kNoFolderSelectedText);
        display.warning = true;
    }
    return display;
}

FolderDisplay RelinkPanelSettings::destinationFolderDisplay() const {
    return folderDisplay(kDestChosen, kDestPath);
}

FolderDisplay RelinkPanelSettings::swapFolderDisplay() const {
    return folderDisplay(kCustomChosen, kCustomPath);
}

// The folder follows the project and cannot be picked, so the choose, reveal and remove buttons
// all stay disabled. For an existing file "/jobs/book/cover.x" the path is "/jobs/book" and the
// name "book". An empty path, a missing file or a directory gives the unsaved text in the warning
// colour.
FolderDisplay RelinkPanelSettings::documentFolderDisplay(const QString& projectPath) const {
    FolderDisplay display;
    display.chooseEnabled = false;
    const QFileInfo project(projectPath);
    if (!projectPath.isEmpty() && project.exists() && !project.isDir()) {
        display.chosen = true;
        display.path = project.absolutePath();
        display.name = lastComponent(display.path);
    } else {
        display.name = QString::fromUtf8(kUnsavedDocumentText);
        display.warning = true;
    }
    return display;
}

// Starts from the common display and overrides it, because this folder also depends on the
// exclusion switch. With the switch off a chosen folder keeps its name and path on show, but
// dimmed and with all three buttons disabled.
FolderDisplay RelinkPanelSettings::exclusionFolderDisplay() const {
    FolderDisplay display = folderDisplay(kExclusionChosen, kExclusionPath);
    display.warning = false;
    const bool switchOn = settings_.get(kExcludeInFolder);
    display.chooseEnabled = switchOn;
    display.revealEnabled = display.removeEnabled = switchOn && display.chosen;
    display.dimmed = !switchOn;
    return display;
}

LinkModeDisplay RelinkPanelSettings::linkModeDisplay() const {
    LinkModeDisplay display;
    const long type = settings_.get(SettingsKey::linkManagementType);
    switch (type) {
        case 0:
            display.explanation = QStringLiteral("Move links to destination folder and relink");
            break;
        case 1:
            display.explanation = QStringLiteral("Copy links to destination folder and relink");
            break;
        case 2:
            display.explanation = QStringLiteral("Collect links to destination folder without relinking");
            break;
        default:
            // An unknown stored type leaves the struct at its defaults: type -1, no explanation
            // and the replace option disabled.
            return display;
    }
    display.linkManagementType = type;
    // Replacing existing files can be set for copy (1) and collect (2), but not for move (0).
    display.replaceExistingEnabled = type != 0;
    return display;
}

// The path goes in before the flag, so the flag is not raised over the previous path. Validation
// reads both back from the settings and therefore has to come last: a non-empty path that is no
// folder is stored, raises the flag and has it lowered again. The rerun is returned even if the
// same folder was stored before.
PanelRerun RelinkPanelSettings::storeFolder(const Preference<bool>& chosenKey, const Preference<QString>& pathKey,
                                            const QString& path) {
    settings_.set(pathKey, path);
    settings_.set(chosenKey, !path.isEmpty());
    validateFolder(chosenKey, pathKey);
    return rerunFor(pathKey);
}

PanelRerun RelinkPanelSettings::setDestinationFolder(const QString& path) {
    return storeFolder(kDestChosen, kDestPath, path);
}

PanelRerun RelinkPanelSettings::removeDestinationFolder() {
    return storeFolder(kDestChosen, kDestPath, QString(""));
}

PanelRerun RelinkPanelSettings::setExclusionFolder(const QString& path) {
    return storeFolder(kExclusionChosen, kExclusionPath, path);
}

PanelRerun RelinkPanelSettings::removeExclusionFolder() {
    return storeFolder(kExclusionChosen, kExclusionPath, QString(""));
}

PanelRerun RelinkPanelSettings::setCustomSwapFolder(const QString& path) {
    return storeFolder(kCustomChosen, kCustomPath, path);
}

PanelRerun RelinkPanelSettings::removeCustomSwapFolder() {
    return storeFolder(kCustomChosen, kCustomPath, QString(""));
}

// A mode click also switches the active tool. The tool is looked up before anything is written, so
// a type without one, signalled by a negative result, leaves both settings untouched and the two
// cannot drift apart here.
PanelRerun RelinkPanelSettings::setLinkManagementType(long type) {
    const long tool = LinkToolForManagementType(type);
    if (tool < 0) return PanelRerun::None;
    settings_.set(SettingsKey::linkManagementType, type);
    settings_.set(SettingsKey::toolsType, tool);
    return PanelRerun::LinkPreScan;
}

// The check keeps values other than the two folder tabs out of the settings. Clicking the tab that
// is already active still asks for a new pre-scan.
PanelRerun RelinkPanelSettings::setSwapFolderType(long type) {
    if (type != 0 && type != 1) return PanelRerun::None;
    settings_.set(SettingsKey::swapFolderType, type);
    return PanelRerun::SwapPreScan;
}

long RelinkPanelSettings::swapFolderType() const {
    return settings_.get(SettingsKey::swapFolderType);
}

// The new value is the opposite of the stored one, not of what the control shows, so the caller
// should redraw from the settings afterwards.
PanelRerun RelinkPanelSettings::flipOption(const Preference<bool>& key) {
    if (!isOptionKey(key)) return PanelRerun::None;
    const bool on = !settings_.get(key);
    // The side effect below works one way. Turning "ignore extensions" on clears an active
    // extension filter; turning it off again does not bring the filter back.
    settings_.set(key, on);
    // Names compared without extensions cannot be filtered by one.
    if (key == kIgnoreExtensions && on) settings_.set(kToFileExtension, false);
    return rerunFor(key);
}

bool RelinkPanelSettings::option(const Preference<bool>& key) const {
    return settings_.get(key);
}

QString RelinkPanelSettings::text(const Preference<QString>& key) const {
    return settings_.get(key);
}

// Text is stored as typed, empty text included. The exclusion extension text asks for the link
// pre-scan on each call, while the swap texts return None and wait for the next scan.
PanelRerun RelinkPanelSettings::setText(const Preference<QString>& key, const QString& text) {
    if (!textFieldOf(key)) return PanelRerun::None;
    settings_.set(key, text);
    return rerunFor(key);
}

// The control side of the rule in flipOption: while extensions are ignored, the extension filter
// cannot be switched on.
bool RelinkPanelSettings::swapExtensionOptionEnabled() const {
    return !settings_.get(kIgnoreExtensions);
}

// The extension field has two conditions: its own switch, and extensions not being ignored. The
// second still matters when both settings are stored as true, which flipOption prevents but
// another writer of the settings may not.
bool RelinkPanelSettings::textFieldEnabled(const Preference<QString>& key) const {
    const TextField* field = textFieldOf(key);
    if (!field) return false;
    if (field->option == kToFileExtension && !swapExtensionOptionEnabled()) return false;
    return settings_.get(field->option);
}
