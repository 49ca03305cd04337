#pragma once

// What the swap and move/copy/collect panel controls store and show,
// without the widgets: the setting each control writes, the folder displays
// and which pre-scan a change re-runs. Main thread, over the live settings.

#include "core/settings/PreferenceAccess.h"

#include <QString>

// What the panel must run after a change.
enum class PanelRerun {
    None,
    SwapPreScan,  // the swap tool's pre-scan
    LinkPreScan,  // the move/copy/collect pre-scan
};

inline constexpr auto kNoFolderSelectedText = "<No folder selected>";
inline constexpr auto kUnsavedDocumentText = "Unsaved document";

struct FolderDisplay {
    bool chosen = false;
    QString path;  // the folder shown; empty when none
    QString name;  // its last component, or the no-folder text
    // The name and icon in the warning colour (no folder, except the
    // exclusion display, which uses the label colour).
    bool warning = false;
    // The name in the disabled colour (exclusion switch off).
    bool dimmed = false;
    bool chooseEnabled = true;
    bool revealEnabled = false;
    bool removeEnabled = false;
};

struct LinkModeDisplay {
    long linkManagementType = -1;  // 0 move, 1 copy, 2 collect; -1 draws nothing
    QString explanation;
    bool replaceExistingEnabled = false;
};

class RelinkPanelSettings {
public:
    explicit RelinkPanelSettings(PreferenceAccess& settings) : settings_(settings) {}

    // A chosen folder that no longer exists is no longer chosen (its path
    // stays stored). The panel load runs all three.
    void validateDestinationFolder();
    void validateCustomFolder();
    void validateExclusionFolder();

    FolderDisplay destinationFolderDisplay() const;
    FolderDisplay swapFolderDisplay() const;
    // The folder of the project file, when that file exists.
    FolderDisplay documentFolderDisplay(const QString& projectPath) const;
    FolderDisplay exclusionFolderDisplay() const;
    LinkModeDisplay linkModeDisplay() const;

    // Folder choices: store path and chosen flag, then validate.
    PanelRerun setDestinationFolder(const QString& path);
    PanelRerun removeDestinationFolder();
    PanelRerun setExclusionFolder(const QString& path);
    PanelRerun removeExclusionFolder();
    PanelRerun setCustomSwapFolder(const QString& path);
    PanelRerun removeCustomSwapFolder();

    // A click on a mode or tab: `linkManagementType` 0-2 (with `toolsType`
    // 4-6), `swapFolderType` 0-1. Other values change nothing.
    PanelRerun setLinkManagementType(long type);
    PanelRerun setSwapFolderType(long type);
    long swapFolderType() const;

    // An option pair clicked: stores the opposite value. A key that is not
    // an option of these panels changes nothing.
    PanelRerun flipOption(const Preference<bool>& key);
    bool option(const Preference<bool>& key) const;
    QString text(const Preference<QString>& key) const;
    // A rule or extension field typed into.
    PanelRerun setText(const Preference<QString>& key, const QString& text);

    // Whether a control is enabled, by the setting it stores.
    bool swapExtensionOptionEnabled() const;  // button and switch
    bool textFieldEnabled(const Preference<QString>& key) const;

    // The pre-scan each setting's change re-runs.
    static PanelRerun rerunFor(const QString& key);

private:
    void validateFolder(const Preference<bool>& chosenKey, const Preference<QString>& pathKey);
    PanelRerun storeFolder(const Preference<bool>& chosenKey, const Preference<QString>& pathKey, const QString& path);
    FolderDisplay folderDisplay(const Preference<bool>& chosenKey, const Preference<QString>& pathKey) const;

    PreferenceAccess& settings_;
};
