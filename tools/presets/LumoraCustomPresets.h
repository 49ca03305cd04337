#pragma once

// The presets pop-up of the tool panels: a table of the current panel's
// presets ("No Preset" first), add, rename in the table, remove, overwrite
// with the live settings, revert to the preset, and markers that show
// whether the live settings still match the selected preset. The check runs
// on the main thread when the preset-changed flag is raised (a tracked
// settings write) and when work that held it back ends.
//
// Presets and the selected ordinal of each type live in the settings store
// (the "Custom Presets" list and the four *SelectedPreset keys); the
// selection keys are written directly so that choosing a preset does not
// itself count as a settings change. Main thread only.

#include "core/settings/LumoraGlobals.h"
#include "core/settings/PreferenceAccess.h"
#include "tools/presets/CustomPreset.h"
#include "ui/MessageOverlay.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class PictureInventory;
class QAbstractButton;
class QLabel;
class QTableWidget;
class QWidget;

class LumoraCustomPresets : public QObject {
    Q_OBJECT

public:
    static constexpr double kBubbleSeconds = 6;

    // The widgets the controller drives; any may be missing.
    struct Outlets {
        QPointer<QTableWidget> presetsTableView;
        QPointer<QAbstractButton> removePresetButton;
        QPointer<QWidget> presetsPopover;
        QPointer<QAbstractButton> presetsPopoverCloseButton;
        QPointer<QLabel> presetWindowTitle;
        QPointer<QAbstractButton> revertButton;
        QPointer<QAbstractButton> overwriteButton;
        QPointer<QWidget> modifiedPresetView;
        // Each panel's, by the type of its presets.
        std::map<PresetType, QPointer<QAbstractButton>> presetsSettingsButtons;
        std::map<PresetType, QPointer<QLabel>> currentPresetTextFields;
        std::map<PresetType, QPointer<QWidget>> modifiedYellowDots;
    };

    // Owned by the tools tab of its window, which calls what the window's
    // start, close and tool switches need. The inventory's busy flags hold
    // the change check back; `tools` tells each panel's presets.
    LumoraCustomPresets(const PictureInventory& inventory, SettingsStore& settings, const ToolCatalog& tools);
    ~LumoraCustomPresets() override;

    void setOutlets(const Outlets& outlets);
    const Outlets& outlets() const { return outlets_; }
    // Puts the bubble overlay over `contentView`.
    void awakeFromNib(QWidget* contentView);
    MessageOverlayView* messageOverlayView() const { return messageOverlayView_; }
    // Refused actions beep; tests count them instead.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }
    // Reloads a panel's controls from the settings after a preset is applied.
    void setPanelReloader(std::function<void(PresetType)> reload) { reloadPanel_ = std::move(reload); }

    // Set-up of the table, the buttons and the markers.
    void loadCustomPresetsControls();

    PresetType presetTypeForCurrentTool() const;
    long numberOfRowsInTableView() const;
    // Row 0 "No Preset"; row r the name of the preset with ordinal r - 1.
    QString rowText(long row) const;
    long selectedPresetOrdinal() const;
    void saveSelectedPresetForTypeIndex(long ordinal);
    void reloadTable();
    void setPresetTableViewSelection();
    void setCurrentPresetFieldText();
    void hideModifiedYellowDotForCurrentTool();

    // Actions.
    void togglePresetsPopover();
    void tableViewSelectionDidChange();
    void applyPresetSelection();
    void addCustomPresetButtonAction();
    void removePresetButtonAction();
    void overwriteButtonAction();
    void revertButtonAction();
    // Renaming in the table. The first decides whether an edit of `row` may
    // end (false: editing goes on; `text` may be put back to the old name);
    // the second stores an accepted name.
    bool textShouldEndEditing(long row, QString& text);
    void controlTextDidEndEditing(long row, const QString& text);

    // Re-evaluates the markers when the preset-changed flag is raised.
    void checkForPresetChange();
    // From the window's opening to its closing, every raise of the flag
    // brings a check once the write that raised it is over.
    void startWatchingPresetChanges();
    void stopWatchingPresetChanges();
    bool isWatchingPresetChanges() const { return static_cast<bool>(presetWatch_); }
    // A check once the current event is over, while watching: for the end of
    // the work that holds a check back (a search, a swap scan, a batch, the
    // browsing mode).
    void checkSoon();

private:
    // The presets of the panel the current tool shows.
    const ToolPresets& currentPanel() const;
    long selectedTableRow() const;
    void selectTableRow(long row);
    void hideMarkers();
    void beep() const;
    void showBubble(const QString& text) const;
    void endEditing() const;
    // Untracked: choosing or saving a preset is no change of the settings.
    PreferenceAccess settings_;
    LumoraGlobals globals_;

    const PictureInventory& inventory_;
    const ToolCatalog& tools_;
    Outlets outlets_;
    QPointer<MessageOverlayView> messageOverlayView_;
    std::function<void()> beep_;
    std::function<void(PresetType)> reloadPanel_;
    // Set while the controller changes the table itself, so that the
    // selection handler ignores those changes.
    bool gIsMyTableChange = false;
    QMetaObject::Connection presetWatch_;
};
