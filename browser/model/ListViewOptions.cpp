#include "browser/model/ListViewOptions.h"
#include "core/settings/SettingsKeys.h"

#include <algorithm>

namespace {

bool isColumn(int column) {
    return column >= 1 && column <= ListViewOptions::kColumns;
}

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

QString ListViewOptions::keyOf(OptionControl control, int column) {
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
        case OptionControl::DoubleClickAction:
            return SettingsKey::doubleClickAction;
        case OptionControl::ColumnAttribute:
            return SettingsKey::numbered(SettingsKey::optionsColumn, column);
        case OptionControl::ColumnWidth:
            return SettingsKey::numbered(SettingsKey::widthColumn, column);
    }
    return {};
}

bool ListViewOptions::value(OptionControl control) const {
    return settings_.getGlobalBool(keyOf(control));
}

OptionChange ListViewOptions::toggle(OptionControl control) {
    if (control == OptionControl::DisplayPictureSelections) return setDisplayPictureSelections(!value(control));
    const QString key = keyOf(control);
    const unsigned effects = effectsOfToggle(control);
    if (effects == NoViewEffect) return {};
    settings_.setGlobal(!value(control), key);
    return {key, effects};
}

OptionChange ListViewOptions::setDisplayPictureSelections(bool on) {
    const QString key = keyOf(OptionControl::DisplayPictureSelections);
    settings_.setGlobal(on, key);
    return {key, on ? unsigned(ReselectHilitedRows) : unsigned(NoViewEffect)};
}

OptionChange ListViewOptions::setDoubleClickAction(long itemIndex) {
    const QString key = keyOf(OptionControl::DoubleClickAction);
    settings_.setGlobal(qlonglong(itemIndex), key);
    return {key, NoViewEffect};
}

long ListViewOptions::doubleClickAction() const {
    return long(settings_.getGlobalInt(keyOf(OptionControl::DoubleClickAction)));
}

long ListViewOptions::columnCode(int column) const {
    return isColumn(column) ? long(settings_.getGlobalInt(keyOf(OptionControl::ColumnAttribute, column))) : 0;
}

long ListViewOptions::columnWidth(int column) const {
    return isColumn(column) ? long(settings_.getGlobalInt(keyOf(OptionControl::ColumnWidth, column))) : 0;
}

OptionChange ListViewOptions::setColumnAttribute(int column, long code) {
    // A column outside the fourteen only redraws.
    if (!isColumn(column)) return {QString(), ReloadTable};
    const long old = columnCode(column);
    long width = columnWidth(column);
    if (old != 0 && code == 0) width = 0;
    if (old == 0 && code != 0) width = kNewColumnWidth;
    const QString key = keyOf(OptionControl::ColumnAttribute, column);
    settings_.setGlobal(qlonglong(code), key);
    settings_.setGlobal(qlonglong(width), keyOf(OptionControl::ColumnWidth, column));
    return {key, ApplyColumnWidths | RefreshColumnSummary | ReloadTable};
}

std::optional<OptionChange> ListViewOptions::setColumnWidth(int column, long width) {
    if (!isColumn(column) || width < 0 || width > kMaximumWidth) return std::nullopt;
    const QString key = keyOf(OptionControl::ColumnWidth, column);
    settings_.setGlobal(qlonglong(width), key);
    return OptionChange{key, ApplyColumnWidths | RefreshColumnSummary};
}

OptionChange ListViewOptions::adjustThumbnailColumnsForRowHeight() {
    const qlonglong width =
        std::max<qlonglong>(settings_.getGlobalInt(SettingsKey::listViewRowSize) + 4, kThumbColumnMinimumWidth);
    for (int column = 1; column <= kColumns; ++column)
        if (columnCode(column) == kThumbColumnCode)
            settings_.setGlobal(width, keyOf(OptionControl::ColumnWidth, column));
    return {SettingsKey::listViewRowSize, ApplyColumnWidths};
}

QString ListViewOptions::columnsSummary() const {
    int used = 0;
    for (int column = 1; column <= kColumns; ++column)
        if (columnCode(column) != 0) ++used;
    return QStringLiteral("%1 columns").arg(used);
}

QString ListViewOptions::squareThumbnailsLabel() const {
    return value(OptionControl::SquareThumbnails) ? QStringLiteral("Square thumbs") : QStringLiteral("Regular thumbs");
}

QString ListViewOptions::instancesLabel() const {
    return value(OptionControl::ShowInstances) ? QStringLiteral("Showing Instances")
                                               : QStringLiteral("Hiding Instances");
}
