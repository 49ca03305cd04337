#include "tools/table/ToolsRowDisplay.h"

#include "core/DirectionControls.h"
#include "platform/FileStepGuard.h"
#include "tools/ToolType.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/rename/RenamePlan.h"
#include "tools/search/FileSearchRecords.h"

#include <QFileInfo>

#include <iterator>

namespace {

using Role = ToolsColorRole;

const QString kFound = QStringLiteral("\U00100185");
const QString kFolder = QStringLiteral("\U00100216");
const QString kVolume = QStringLiteral("\U00100903");
const QString kInstances = QStringLiteral("\U001003ED");

ToolsText shown(const QString& text, Role color = Role::Label, bool bold = false) {
    return {text, color, bold, true};
}

// Names and folders as shown: see core/DirectionControls.h.
QString shownName(const QString& name) {
    return WithDirectionControlsShown(name);
}

QString parentFolderName(const QString& path) {
    return shownName(QFileInfo(QFileInfo(path).path()).fileName());
}

ToolsText folderOf(const QString& path) {
    return shown(QStringLiteral("%1 %2").arg(kFolder, parentFolderName(path)), Role::Secondary);
}

void fillCommonPart(const PicInfo& r, ToolsRowDisplay& d) {
    d.fileName = shownName(r.fileNameString);
    const Role statusColor = r.pictureStatus == PictureStatusOK        ? Role::Green
                             : r.pictureStatus == PictureStatusMissing ? Role::Red
                                                                       : Role::Brown;
    d.status = shown(r.pictureStatusString, statusColor);
    d.revealEnabled = !(r.pictureStatus == PictureStatusMissing || r.pictureStatus == PictureStatusEmbedded ||
                        r.pictureStatus == 8 || r.pictureStatus == PictureStatusNoDiskFile);
    d.pageText = QStringLiteral("Page %1 | %2 | %3").arg(r.pageNumberString, r.formatString, r.colorModelString);
    d.imageInfoText =
        QStringLiteral("%1 %2 | %3 %4").arg(kFolder, shownName(r.folderString), kVolume, shownName(r.volumeString));
    if (r.occurrenciesCount == 1)
        d.occurrencesText = QStringLiteral("%1 +1 instance").arg(kInstances);
    else if (r.occurrenciesCount > 1)
        d.occurrencesText = QStringLiteral("%1 +%2 instances").arg(kInstances).arg(r.occurrenciesCount);
}

void showCandidates(const PicInfo& r, ToolsRowDisplay& d) {
    const long n = r.search_FoundList.size();
    const long k = r.search_foundShownIndex;
    d.dividerVisible = true;
    d.toolStatus.visible = true;
    d.navigationVisible = true;
    d.previousEnabled = k > 0;
    d.nextEnabled = k + 1 < n;
    d.foundCount = shown(QStringLiteral("%1 found").arg(n));
    for (const FoundCandidate& candidate : r.search_FoundList) d.choices.append(FoundChoiceFor(candidate));
    d.choicesVisible = true;
    if (k < 0 || k >= n) return;
    d.shownChoice = k;
    const QString path = r.search_FoundList[k].foundFilePath;
    if (path.isEmpty()) return;
    d.toolStatus = shown(QStringLiteral("%1 Found \u2013 Ready to relink with:").arg(kFound), Role::Green, true);
    d.pathButtonVisible = true;
    d.foundFolder = folderOf(path);
    d.foundPath = path;
}

void fillLocate(const PicInfo& r, ToolsRowDisplay& d) {
    switch (r.search_foundStatus) {
        case SearchRowStatusReady:
            d.toolStatus = shown(QStringLiteral("Ready to locate"));
            break;
        case SearchRowStatusNoSearchPlace:
            d.toolStatus = shown(QStringLiteral("No search folder"), Role::Red);
            break;
        case SearchRowStatusNotMissing:
            d.toolStatus = shown(QStringLiteral("N/A"), Role::Secondary);
            break;
        case SearchRowStatusSearching:
            d.toolStatus = shown(QString());
            if (r.pictureStatus == PictureStatusMissing) {
                d.toolStatus.text = QStringLiteral("Searching\u2026");
                d.spinning = true;
            }
            break;
        case SearchRowStatusFound:
            showCandidates(r, d);
            break;
        case SearchRowStatusNotFound:
            d.toolStatus = shown(QStringLiteral("\u274C Not Found"), Role::Red);
            break;
        default:
            break;
    }
}

void fillFindOne(const PicInfo& r, const ToolsRowContext& c, ToolsRowDisplay& d) {
    if (r.search_foundStatus == SearchRowStatusNoSearchPlace) {
        d.toolStatus = shown(QStringLiteral("No search folder"), Role::Red);
        return;
    }
    if (r.search_foundStatus != SearchRowStatusReady) return;
    d.toolStatus = shown(QStringLiteral("Can be relinked to any found file"), Role::Secondary);
    if (!c.isSingleSelectedRow) return;
    if (!c.searchResultSelected) {
        d.foundFolder = shown(QStringLiteral("<< Search for a file on the left sidebar"), Role::Secondary);
        return;
    }
    const QString& path = c.selectedResultPath;
    if (path.isEmpty()) return;
    d.toolStatus = shown(QStringLiteral("%1 Ready to relink with:").arg(kFound), Role::Green, true);
    d.pathButtonVisible = true;
    d.foundFolder = folderOf(path);
    d.foundPath = path;
    d.choices = {ToolsFoundChoice{shownName(QFileInfo(path).fileName()), QString(), Role::Green}};
    d.shownChoice = 0;
    d.choicesVisible = true;
}

// A row whose file the tools leave alone says why, in red. Both tools keep
// the three states in this order from `first` on.
bool showLeftAlone(long state, long first, ToolsRowDisplay& d) {
    using platform::FileStepRefusal;
    static constexpr FileStepRefusal kReasons[] = {FileStepRefusal::NotAPictureFile, FileStepRefusal::InSystemFolder,
                                                   FileStepRefusal::InHiddenFolder};
    if (state < first || state >= first + static_cast<long>(std::size(kReasons))) return false;
    d.toolStatus = shown(platform::FileStepRefusalText(kReasons[state - first]), Role::Red);
    return true;
}

void fillSwap(const PicInfo& r, ToolsRowDisplay& d) {
    switch (r.link_relinkStatus) {
        case LinkRowStatusReady:
        case LinkRowStatusNoDiskFile:
        case LinkRowStatusMissing:
            d.toolStatus.text = QStringLiteral("Ready to scan");
            break;
        case LinkRowStatusSwapFound:
        case LinkRowStatusSwapSameFile: {
            const bool same = r.link_relinkStatus == LinkRowStatusSwapSameFile;
            const Role color = same ? Role::Secondary : Role::Green;
            d.toolStatus = same ? shown(QStringLiteral("Found \u2013 Same file"), color, true)
                                : shown(QStringLiteral("%1 Found \u2013 Ready to swap with:").arg(kFound), color, true);
            d.pathButtonVisible = true;
            const QString& path = r.link_swapFilePath;
            if (path.isEmpty()) break;
            d.foundFileName = shown(shownName(QFileInfo(path).fileName()), color);
            d.foundFolder = folderOf(path);
            d.foundPath = path;
            break;
        }
        case LinkRowStatusSwapNotFound:
            d.toolStatus = shown(QStringLiteral("\u274C Not Found"), Role::Red, true);
            break;
        case LinkRowStatusSwapScanning:
            d.toolStatus.text = QStringLiteral("Scanning\u2026");
            d.spinning = true;
            break;
        case LinkRowStatusNoSwapFolder:
            d.toolStatus = shown(QStringLiteral("No swap folder"), Role::Red);
            break;
        default:
            showLeftAlone(r.link_relinkStatus, LinkRowStatusNotAPictureFile, d);
            break;
    }
}

void fillMoveCopyCollect(const PicInfo& r, long toolsType, ToolsRowDisplay& d) {
    static const char* const ready[] = {"Can be moved", "Can be copied", "Can be collected"};
    switch (r.link_relinkStatus) {
        case LinkRowStatusReady:
            d.toolStatus.text = QString::fromLatin1(ready[toolsType - ToolTypeMove]);
            return;
        case LinkRowStatusNoDiskFile:
            d.toolStatus.text = QStringLiteral("No disk file");
            break;
        case LinkRowStatusMissing:
            d.toolStatus.text = QStringLiteral("Missing image");
            break;
        case LinkRowStatusNoDestination:
            d.toolStatus.text = QStringLiteral("No destination folder selected");
            break;
        case LinkRowStatusNoExclusionFolder:
            d.toolStatus.text = QStringLiteral("No exclusion folder selected");
            break;
        case LinkRowStatusDuplicate:
            d.toolStatus.text = QStringLiteral("Duplicate file would be created");
            break;
        case LinkRowStatusInsideExclusionFolder:
            d.toolStatus.text = QStringLiteral("Inside exclusion folder");
            break;
        case LinkRowStatusExcludedByExtension:
            d.toolStatus.text = QStringLiteral("Excluded by file extension");
            break;
        case LinkRowStatusProtectedDestination:
            d.toolStatus.text = QStringLiteral("Protected destination folder");
            break;
        default:
            if (!showLeftAlone(r.link_relinkStatus, LinkRowStatusNotAPictureFile, d)) return;
            break;
    }
    d.toolStatus.color = Role::Red;
}

void fillRenamePlan(const PicInfo& r, ToolsRowDisplay& d) {
    d.renamedName = ToolsText{shownName(r.renamedName), Role::Disabled, false, false};
    auto red = [&d](const char* text) { d.toolStatus = shown(QString::fromUtf8(text), Role::Red); };
    switch (r.renameType) {
        case RenameRowNoChange:
            d.toolStatus.text = QStringLiteral("No change");
            break;
        case RenameRowReady:
            d.toolStatus.text = QStringLiteral("Ready to rename as:");
            d.renamedName.visible = true;
            d.renamedName.color = Role::Green;
            d.renameIconVisible = true;
            break;
        case RenameRowNoDiskFile:
            red("No disk file");
            break;
        case RenameRowEmbeddedLink:
            red("Embedded link");
            break;
        case RenameRowMissingLink:
            red("Missing link");
            break;
        case RenameRowRuledOut:
            d.toolStatus = shown(QStringLiteral("Ruled out"), Role::Accent);
            break;
        case RenameRowFileReadError:
            red("File read error");
            break;
        case RenameRowEmptyName:
            red("Empty name");
            break;
        case RenameRowDuplicateName:
            red("Would create duplicate name in folder");
            d.renamedName.visible = true;
            break;
        case RenameRowStartsWithDot:
            red("Name cannot start with '.'");
            break;
        case RenameRowContainsColon:
            red("Illegal ':' character");
            break;
        case RenameRowSameName:
            red("Same name \u2013 no change");
            break;
        case RenameRowContainsSlash:
            red("Illegal '/' character");
            break;
        case RenameRowEndsWithDot:
            red("Name cannot end with '.'");
            break;
        case RenameRowControlCharacter:
            red("Illegal control character");
            break;
        case RenameRowNameTooLong:
            red("Name too long (over 255 bytes)");
            break;
        default:
            showLeftAlone(r.renameType, RenameRowNotAPictureFile, d);
            break;
    }
}

void fillRename(const PicInfo& r, ToolsRowDisplay& d) {
    switch (r.rename_relinkStatus) {
        case RenameRunNotPlanned:
            d.toolStatus.text = QStringLiteral("Ready to scan");
            break;
        case RenameRunPlanned:
            fillRenamePlan(r, d);
            break;
        case RenameRunNoDiskFile:
            d.toolStatus = shown(QStringLiteral("No disk file"), Role::Red);
            break;
        case RenameRunMissingImage:
            d.toolStatus = shown(QStringLiteral("Missing image"), Role::Red);
            break;
        default:
            break;
    }
}

// A failed row's error field, shown even without a message.
void showError(ToolsRowDisplay& d, const QString& message) {
    d.error = shown(message, Role::Red);
}

// A done row's message is a note on the success ("2 instance(s) also
// relinked"), never drawn as a failure.
void showNote(ToolsRowDisplay& d, const QString& message) {
    if (!message.isEmpty()) d.error = shown(message, Role::Secondary);
}

// The results of a batch, over whatever the tool's own table showed.
void applyResultStates(const PicInfo& r, long toolsType, ToolsRowDisplay& d) {
    switch (d.tab) {
        case ToolsRowTab::Search:
            if (r.search_foundStatus == SearchRowStatusRelinkFailed) {
                d.toolStatus = shown(QStringLiteral("\u274C Relinking Failed"), Role::Red);
                showError(d, r.search_foundRelinkErrorMessage);
            } else if (r.search_foundStatus == SearchRowStatusRelinked) {
                d.toolStatus = shown(QStringLiteral("\u2705 Relinked"), Role::Green);
                showNote(d, r.search_foundRelinkErrorMessage);
            }
            return;
        case ToolsRowTab::Link: {
            const bool swap = toolsType == ToolTypeSwap;
            const int tool = static_cast<int>(toolsType - ToolTypeSwap);
            if (r.link_relinkStatus == LinkRowStatusFailed) {
                static const char* const failed[] = {"Swap failed", "Move failed", "Copy failed", "Collect failed"};
                d.toolStatus = shown(QStringLiteral("\u274C %1").arg(QLatin1String(failed[tool])), Role::Red);
                showError(d, r.link_relinkErrorMessage);
                d.foundFileName.visible = false;
                d.foundFolder.visible = false;
                d.pathButtonVisible = false;
                if (swap) d.foundPath = r.link_swapFilePath;
            } else if (r.link_relinkStatus == LinkRowStatusDone) {
                static const char* const done[] = {"Swapped and relinked", "Moved and relinked", "Copied and relinked",
                                                   "Collected"};
                d.toolStatus = shown(QStringLiteral("\u2705 %1").arg(QLatin1String(done[tool])), Role::Green);
                d.foundFileName.visible = false;
                d.foundFolder.visible = false;
                showNote(d, r.link_relinkErrorMessage);
                if (d.error.visible) {
                    d.foundPath.clear();
                    d.pathButtonVisible = false;
                }
            }
            return;
        }
        case ToolsRowTab::Rename:
            if (r.rename_relinkStatus == RenameRunFailed) {
                d.toolStatus = shown(QStringLiteral("\u274C Rename failed"), Role::Red);
                showError(d, r.rename_relinkErrorMessage);
            } else if (r.rename_relinkStatus == RenameRunRenamed) {
                d.toolStatus = shown(QStringLiteral("\u2705 Renamed and relinked"), Role::Green);
                showNote(d, r.rename_relinkErrorMessage);
            }
            return;
        case ToolsRowTab::None:
            return;
    }
}

}  // namespace

ToolsFoundChoice FoundChoiceFor(const FoundCandidate& candidate) {
    ToolsFoundChoice choice;
    choice.title = shownName(QFileInfo(candidate.foundFilePath).fileName());
    const long t = candidate.foundMatchType;
    if (t == 1) {
        choice.symbolName = QStringLiteral("checkmark.circle");
        choice.symbolColor = Role::Green;
    } else if (t == 2) {
        choice.symbolName = QStringLiteral("checkmark.seal");
        choice.symbolColor = Role::Orange;
    } else {
        choice.symbolName = QStringLiteral("%1.circle").arg(t < 101 ? t : t - 100);
        choice.symbolColor = Role::Accent;
    }
    return choice;
}

ToolsRowDisplay BuildToolsRowDisplay(const PicInfo& r, long toolsType, const ToolsRowContext& context) {
    ToolsRowDisplay d;
    fillCommonPart(r, d);
    switch (toolsType) {
        case ToolTypeFindAllMissing:
            d.tab = ToolsRowTab::Search;
            fillLocate(r, d);
            break;
        case ToolTypeFindOne:
            d.tab = ToolsRowTab::Search;
            fillFindOne(r, context, d);
            break;
        case ToolTypeSwap:
        case ToolTypeMove:
        case ToolTypeCopy:
        case ToolTypeCollect:
            d.tab = ToolsRowTab::Link;
            // The link status field is never hidden; only its text changes.
            d.toolStatus.visible = true;
            if (toolsType == ToolTypeSwap)
                fillSwap(r, d);
            else
                fillMoveCopyCollect(r, toolsType, d);
            break;
        case ToolTypeRename:
            d.tab = ToolsRowTab::Rename;
            d.toolStatus.visible = true;
            fillRename(r, d);
            break;
        default:
            return d;
    }
    applyResultStates(r, toolsType, d);
    return d;
}
