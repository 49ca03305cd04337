/*
 * Describes the rename segment to the tools tab as data and callbacks: one mode, its preset keys
 * and an install function. The mode's predicates read the row fields that the plan and the run
 * write, so a row goes from ready to having a result as its run status changes. Installing builds
 * the panel and the RenameToolWiring, which hooks the plan and the batch into the tab's
 * dispatcher; the panel in turn asks for new pre-scans through that dispatcher.
 */
#include "tools/rename/RenameTool.h"

#include "core/settings/SettingsKeys.h"
#include "tools/rename/NewNameComposition.h"
#include "tools/rename/RenamePanel.h"
#include "tools/rename/RenamePlan.h"
#include "tools/rename/RenameRowDisplay.h"
#include "tools/rename/RenameToolWiring.h"
#include "tools/table/ToolsListController.h"
#include "tools/tool/ToolDispatcher.h"
#include "tools/tool/ToolsTabAccess.h"

ToolDescription RenameToolDescription() {
    ToolMode rename;
    rename.type = ToolTypeRename;
    rename.relinkAllTitle = QStringLiteral("Rename & Relink All");
    rename.relinkSelectedTitle = QStringLiteral("Rename & Relink Selected");
    rename.countWord = QStringLiteral("rename");
    rename.renamesInPlace = true;
    // Both fields are needed: a failed rename changes the run status but leaves `renameType` as
    // planned, so a row with type 1 and run status 5 does not count as ready.
    rename.isReady = [](const PicInfo& row) {
        return row.rename_relinkStatus == RenameRunPlanned && row.renameType == RenameRowReady;
    };
    // The same two states in which showRenameResult draws an outcome. Rows stopped for a missing
    // disk file or image have no result in this sense.
    rename.hasResult = [](const PicInfo& row) {
        return row.rename_relinkStatus == RenameRunRenamed || row.rename_relinkStatus == RenameRunFailed;
    };
    rename.showRow = ShowRenameRow;
    // Overwrites the message that ShowRenameRow reads back. It is drawn for renamed and failed
    // rows, so a note on a row that is merely planned does not show there.
    rename.noteInRow = [](PicInfo& row, const QString& note) { row.rename_relinkErrorMessage = note; };

    ToolDescription description;
    description.segmentTitle = QStringLiteral("Rename");
    description.segmentName = QStringLiteral("toolsRenameSegment");
    description.modes = {rename};
    // A rename setting belongs to the presets by being listed here, so a new one has to be added.
    // The numbered keys run from 1 to 5. `renameConsentAgreed` is not listed, which keeps the
    // user's agreement to saving out of the preset's keys.
    description.presets = {PresetTypeRename, QStringLiteral("Presets \u2013 Rename Panel"),
                           SettingsKey::renameSelectedPreset,
                           QStringList({SettingsKey::renameIgnoreCase,
                                        SettingsKey::renameIgnoreDiacriticals,
                                        SettingsKey::renameIgnoreFileExtensions,
                                        SettingsKey::renameSerialReset,
                                        SettingsKey::renameRemoveDocumentExtension,
                                        SettingsKey::renameLeadingZeros,
                                        SettingsKey::renameIfConditional2Type,
                                        SettingsKey::renameThenType,
                                        SettingsKey::renameConditionalPhraseString,
                                        SettingsKey::renameLeadingZerosDigits,
                                        SettingsKey::renameSerialFormat,
                                        SettingsKey::renameSerialStart(1),
                                        SettingsKey::renameSerialStep(1),
                                        SettingsKey::renameCustomString(1),
                                        SettingsKey::renameSerialStart(2),
                                        SettingsKey::renameSerialStep(2),
                                        SettingsKey::renameCustomString(2),
                                        SettingsKey::renameSerialStart(3),
                                        SettingsKey::renameSerialStep(3),
                                        SettingsKey::renameCustomString(3),
                                        SettingsKey::renameSerialStart(4),
                                        SettingsKey::renameSerialStep(4),
                                        SettingsKey::renameCustomString(4),
                                        SettingsKey::renameSerialStart(5),
                                        SettingsKey::renameSerialStep(5),
                                        SettingsKey::renameCustomString(5),
                                        SettingsKey::renameNewNameType(1),
                                        SettingsKey::renameNewNameType(2),
                                        SettingsKey::renameNewNameType(3),
                                        SettingsKey::renameNewNameType(4),
                                        SettingsKey::renameNewNameType(5),
                                        SettingsKey::renameKind,
                                        SettingsKey::removeCharsString,
                                        SettingsKey::renameReplaceText(1),
                                        SettingsKey::renameReplaceWithText(1),
                                        SettingsKey::renameReplaceText(2),
                                        SettingsKey::renameReplaceWithText(2),
                                        SettingsKey::renameReplaceText(3),
                                        SettingsKey::renameReplaceWithText(3),
                                        SettingsKey::renameReplaceText(4),
                                        SettingsKey::renameReplaceWithText(4),
                                        SettingsKey::renameReplaceText(5),
                                        SettingsKey::renameReplaceWithText(5),
                                        SettingsKey::renameApplyRulesType})};
    // The panel's callbacks keep a reference to `tab`, so the tab has to outlive the panel.
    description.install = [](ToolsTabAccess& tab) -> ToolWiring* {
        // The first callback makes a fresh composer from the live settings at each call, and the
        // second reads the current tool type when it runs, so neither holds on to a value from the
        // time of installing.
        auto* panel = new RenamePanel(
            tab.panelSettings(),
            [&tab] { return NewNameComposer::fromLiveSettings(tab.panelSettings(), tab.inventory()); },
            [&tab] { tab.dispatcher().doApplicableToolsPreScans(tab.controller().toolsType()); });
        // The wiring's constructor registers the rename pre-scan; before that, a request from the
        // panel has no rename plan behind it.
        return new RenameToolWiring(tab, panel);
    };
    return description;
}
