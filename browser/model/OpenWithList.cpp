/*
 * Keeps the list of applications, the flag on the chosen one and the related settings in step. The
 * entries and settings belong to the caller and are changed through references. The choice has two
 * parts: openWithType says whether the default or a listed application is used, and the flag says
 * which listed one. Methods that change the choice clear the old flags first, so that at most one
 * entry is flagged afterwards, and rowToSelect and panelState read both parts back for the table
 * and buttons.
 */
#include "browser/model/OpenWithList.h"
#include "core/settings/SettingsKeys.h"

#include <QVariantMap>

namespace {}  // namespace

QString OpenWithList::path(int index) const {
    // An index outside the list yields an empty value, hence an empty map and an empty path;
    // isFlagged gives false in the same way.
    return entries_.value(index).toMap().value(kOpenWithPathKey).toString();
}

bool OpenWithList::isFlagged(int index) const {
    return entries_.value(index).toMap().value(kOpenWithSelectedKey).toBool();
}

long OpenWithList::openWithType() const {
    return settings_.get(SettingsKey::openWithType);
}

void OpenWithList::seedOnce(const QStringList& applications) {
    if (!settings_.get(SettingsKey::openWithIsDefaultPreferences)) return;
    // Cleared before anything is added, so an empty list of applications also counts as seeded.
    settings_.set(SettingsKey::openWithIsDefaultPreferences, false);
    for (const QString& application : applications) add(application);
    // Must follow the loop, because each add switches the type to the listed application.
    settings_.set(SettingsKey::openWithType, OpenWithDefaultApplication);
}

void OpenWithList::add(const QString& application) {
    settings_.set(SettingsKey::openWithType, OpenWithListedApplication);
    clearFlags();
    for (QVariant& entry : entries_) {
        // toMap gives a copy, so a changed map has to be written back into the entry. A known path
        // keeps its place in the list, and the count need not be stored again.
        QVariantMap map = entry.toMap();
        if (map.value(kOpenWithPathKey).toString() == application) {
            map.insert(kOpenWithSelectedKey, true);
            entry = map;
            return;
        }
    }
    while (entries_.size() >= kMaximumEntries) entries_.removeFirst();
    // The loop above leaves at most 999 entries, so the list ends with no more than 1000.
    entries_.append(QVariantMap{{kOpenWithPathKey, application}, {kOpenWithSelectedKey, true}});
    storeCount();
}

void OpenWithList::remove(int selectedRow) {
    clearFlags();
    // Row 2 removes entry 1. Row 0, -1 or a row past the end removes nothing, yet the choice still
    // returns to the default.
    if (selectedRow > 0 && selectedRow <= count()) entries_.removeAt(selectedRow - 1);
    storeCount();
    settings_.set(SettingsKey::openWithType, OpenWithDefaultApplication);
}

void OpenWithList::choose(int selectedRow) {
    clearFlags();
    if (selectedRow == 0) {
        settings_.set(SettingsKey::openWithType, OpenWithDefaultApplication);
        return;
    }
    // For row -1 the type becomes listed while no entry is flagged, a state in which rowToSelect
    // gives -1 and Open is disabled.
    settings_.set(SettingsKey::openWithType, OpenWithListedApplication);
    if (selectedRow >= 1 && selectedRow <= count()) {
        QVariantMap map = entries_[selectedRow - 1].toMap();
        map.insert(kOpenWithSelectedKey, true);
        entries_[selectedRow - 1] = map;
    }
}

int OpenWithList::validate(const std::function<bool(const QString&)>& isStillInstalled) {
    entries_.removeIf(
        [&](const QVariant& entry) { return !isStillInstalled(entry.toMap().value(kOpenWithPathKey).toString()); });
    // The type stays as it was, so if the flagged entry was dropped, no application is chosen
    // until the user picks one.
    storeCount();
    return rowCount();
}

int OpenWithList::rowToSelect() const {
    // The type is tested before the flags because a flag may remain while the default is in use,
    // as after seedOnce.
    if (openWithType() == OpenWithDefaultApplication) return 0;
    int row = -1;
    for (int i = 0; i < count(); ++i)
        if (isFlagged(i)) row = i + 1;
    return row;
}

std::optional<QString> OpenWithList::flaggedApplication() const {
    for (int i = 0; i < count(); ++i)
        if (isFlagged(i)) return path(i);
    return std::nullopt;
}

OpenWithPanelState OpenWithList::panelState(int selectedRow, bool anyPictureSelected,
                                            const std::function<QString(const QString&)>& nameOf) const {
    OpenWithPanelState state;
    if (openWithType() == OpenWithDefaultApplication) {
        state.openEnabled = anyPictureSelected;
        state.summary = QStringLiteral("Default App");
        return state;
    }
    // Open needs an application to open with: after the flagged entry went
    // away nothing is chosen, and the disabled button and empty summary say so.
    state.openEnabled = anyPictureSelected && flaggedApplication().has_value();
    // Remove and the summary follow the selected table row, not the flag: row 2 shows the name for
    // entry 1.
    if (count() > 0 && selectedRow > 0 && selectedRow <= count()) {
        state.removeEnabled = true;
        state.summary = nameOf(path(selectedRow - 1));
    }
    return state;
}

void OpenWithList::clearFlags() {
    for (QVariant& entry : entries_) {
        QVariantMap map = entry.toMap();
        if (!map.value(kOpenWithSelectedKey).toBool()) continue;
        map.insert(kOpenWithSelectedKey, false);
        entry = map;
    }
}

void OpenWithList::storeCount() {
    settings_.set(SettingsKey::postAppCount, count());
}
