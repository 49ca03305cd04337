/*
 * Reads and writes the list view's options in the settings and tells the caller what to refresh.
 * Each setter stores its value first, then returns an OptionChange with the settings key and a bit
 * mask of effects; it redraws nothing itself, so the caller has to act on the mask. Boolean
 * options go through flagOf and toggle, while columns are handled as a pair of settings, a code
 * and a width.
 */
#include "browser/model/ListViewOptions.h"
#include "core/settings/SettingsKeys.h"

#include <algorithm>

namespace {

// Columns count from 1, so 0 is rejected as well as anything above kColumns.
bool isColumn(int column) {
    return column >= 1 && column <= ListViewOptions::kColumns;
}

// Effects are bits joined with |, so one toggle can ask for several refreshes. NoViewEffect also
// makes toggle refuse the control, so a new flag needs a case here as well as in flagOf.
unsigned effectsOfToggle(OptionControl control) {
    constexpr unsigned listContent = DeselectAndResort | ReloadTable | RefreshPanelAndButtons | CreateThumbnails;
    switch (control) {
        case OptionControl::SquareThumbnails:
            return FadeAndReloadTable;
        case OptionControl::ShowInstances:
            return DeselectAndResort | FadeAndReloadTable | RefreshPanelAndButtons | CreateThumbnails;
        case OptionControl::ShowMasterPagePictures:
            return RefreshPageSummary | listContent;
        case OptionControl::ShowPasteboardPictures:
            return listContent;
        case OptionControl::ReadAdditionalTIFFInfo:
        case OptionControl::ReadAdditionalEPSInfo:
            return FullRebuild;
        default:
            return NoViewEffect;
    }
}

}  // namespace

// No value means the control is not a plain on/off option; value() and toggle() rely on that to
// leave it alone.
std::optional<Preference<bool>> ListViewOptions::flagOf(OptionControl control) {
    switch (control) {
        case OptionControl::SquareThumbnails:
            return SettingsKey::squareThumbnails;
        case OptionControl::ShowInstances:
            return SettingsKey::showDuplicateEntries;
        case OptionControl::ShowMasterPagePictures:
            return SettingsKey::showMasterPagePictures;
        case OptionControl::ShowPasteboardPictures:
            return SettingsKey::showPasteboardPictures;
        case OptionControl::ReadAdditionalTIFFInfo:
            return SettingsKey::readAdditionalTIFFInfo;
        case OptionControl::ReadAdditionalEPSInfo:
            return SettingsKey::readAdditionalEPSInfo;
        case OptionControl::DisplayPictureSelections:
            return SettingsKey::displayPictureSelections;
        default:
            return std::nullopt;
    }
}

// The column matters only for the two column controls. The default branch dereferences flagOf's
// result, so every control passed in needs either a case here or a flag there.
QString ListViewOptions::keyOf(OptionControl control, int column) {
    switch (control) {
        case OptionControl::DoubleClickAction:
            return SettingsKey::doubleClickAction;
        case OptionControl::ColumnAttribute:
            return SettingsKey::optionsColumn(column);
        case OptionControl::ColumnWidth:
            return SettingsKey::widthColumn(column);
        default:
            return *flagOf(control);
    }
}

bool ListViewOptions::value(OptionControl control) const {
    const auto flag = flagOf(control);
    return flag && settings_.get(*flag);
}

OptionChange ListViewOptions::toggle(OptionControl control) {
    // Handled before the table lookup because its effect depends on the new value, and
    // effectsOfToggle gives NoViewEffect for it, which would end the call below without storing
    // anything.
    if (control == OptionControl::DisplayPictureSelections) return setDisplayPictureSelections(!value(control));
    const auto flag = flagOf(control);
    const unsigned effects = effectsOfToggle(control);
    if (!flag || effects == NoViewEffect) return {};
    settings_.set(*flag, !value(control));
    return {*flag, effects};
}

OptionChange ListViewOptions::setDisplayPictureSelections(bool on) {
    settings_.set(SettingsKey::displayPictureSelections, on);
    return {SettingsKey::displayPictureSelections, on ? unsigned(ReselectHilitedRows) : unsigned(NoViewEffect)};
}

OptionChange ListViewOptions::setDoubleClickAction(long itemIndex) {
    settings_.set(SettingsKey::doubleClickAction, itemIndex);
    return {SettingsKey::doubleClickAction, NoViewEffect};
}

long ListViewOptions::doubleClickAction() const {
    return settings_.get(SettingsKey::doubleClickAction);
}

// Code 0 stands for an unused column, so a number out of range reads as unused.
long ListViewOptions::columnCode(int column) const {
    return isColumn(column) ? settings_.get(SettingsKey::optionsColumn(column)) : 0;
}

long ListViewOptions::columnWidth(int column) const {
    return isColumn(column) ? settings_.get(SettingsKey::widthColumn(column)) : 0;
}

OptionChange ListViewOptions::setColumnAttribute(int column, long code) {
    // A column outside the fourteen only redraws.
    if (!isColumn(column)) return {QString(), ReloadTable};
    // Both old values are read before anything is written, as the old code decides the width.
    // Emptying a column sets its width to 0, filling an empty one gives kNewColumnWidth, and
    // swapping one attribute for another keeps the width: code 5 at width 80 changed to 7 stays at
    // 80.
    const long old = columnCode(column);
    long width = columnWidth(column);
    if (old != 0 && code == 0) width = 0;
    if (old == 0 && code != 0) width = kNewColumnWidth;
    settings_.set(SettingsKey::optionsColumn(column), code);
    settings_.set(SettingsKey::widthColumn(column), width);
    return {SettingsKey::optionsColumn(column), ApplyColumnWidths | RefreshColumnSummary | ReloadTable};
}

// Both 0 and kMaximumWidth are accepted. A rejected width returns no value and leaves the setting
// untouched.
std::optional<OptionChange> ListViewOptions::setColumnWidth(int column, long width) {
    if (!isColumn(column) || width < 0 || width > kMaximumWidth) return std::nullopt;
    settings_.set(SettingsKey::widthColumn(column), width);
    return OptionChange{SettingsKey::widthColumn(column), ApplyColumnWidths | RefreshColumnSummary};
}

// Makes thumbnail columns follow the row height plus 4, but not below the minimum: a row size of
// 100 gives 104 if the minimum is no larger. Every column with the thumbnail code is set, and the
// key returned is the row size that the widths derive from.
OptionChange ListViewOptions::adjustThumbnailColumnsForRowHeight() {
    const long width = std::max(settings_.get(SettingsKey::listViewRowSize) + 4, kThumbColumnMinimumWidth);
    for (int column = 1; column <= kColumns; ++column)
        if (columnCode(column) == kThumbColumnCode) settings_.set(SettingsKey::widthColumn(column), width);
    return {SettingsKey::listViewRowSize, ApplyColumnWidths};
}

// Counts columns by code, not by width, so one with an attribute counts even at width 0.
QString ListViewOptions::columnsSummary() const {
    int used = 0;
    for (int column = 1; column <= kColumns; ++column)
        if (columnCode(column) != 0) ++used;
    return QStringLiteral("%1 columns").arg(used);
}

// Names the current state, not what a toggle would switch to.
QString ListViewOptions::squareThumbnailsLabel() const {
    return value(OptionControl::SquareThumbnails) ? QStringLiteral("Square thumbs") : QStringLiteral("Regular thumbs");
}

QString ListViewOptions::instancesLabel() const {
    return value(OptionControl::ShowInstances) ? QStringLiteral("Showing Instances")
                                               : QStringLiteral("Hiding Instances");
}
