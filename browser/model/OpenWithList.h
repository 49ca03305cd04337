#pragma once

// The remembered applications of the open-with panel: the live
// "OpenWithApps" list (entries {"path", "isSelected"}, oldest first, "path"
// the application's desktop entry) and the settings `openWithType`,
// `postAppCount` and `openWithIsDefaultPreferences`. Table row 0 is the
// default application, row r >= 1 entry r - 1. Main thread only.

#include "core/settings/PreferenceAccess.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

enum OpenWithType : long { OpenWithDefaultApplication = 0, OpenWithListedApplication = 1 };

struct OpenWithPanelState {
    bool openEnabled = false;
    bool removeEnabled = false;
    QString summary;
};

class OpenWithList {
public:
    static constexpr int kMaximumEntries = 1000;

    OpenWithList(QVariantList& entries, PreferenceAccess& settings) : entries_(entries), settings_(settings) {}

    int count() const { return int(entries_.size()); }
    int rowCount() const { return count() + 1; }
    QString path(int index) const;
    bool isFlagged(int index) const;
    long openWithType() const;

    // The first load ever: the given applications in order, the last one
    // flagged, yet opening stays with the default applications.
    void seedOnce(const QStringList& applications);
    // Flags the application, appending it (and dropping the oldest entry
    // once the list is full) unless an entry already has this path.
    void add(const QString& application);
    // Removes the entry of the selected row (row 0 removes nothing) and goes
    // back to the default applications.
    void remove(int selectedRow);
    // The user chose a table row; -1 when no row is selected.
    void choose(int selectedRow);
    // Drops entries whose application has gone; returns the row count.
    int validate(const std::function<bool(const QString&)>& isStillInstalled);

    // The row that shows the stored choice, or -1 when the choice is a
    // listed application that is no longer flagged.
    int rowToSelect() const;
    std::optional<QString> flaggedApplication() const;

    // `nameOf` gives an application's display name.
    OpenWithPanelState panelState(int selectedRow, bool anyPictureSelected,
                                  const std::function<QString(const QString&)>& nameOf) const;

private:
    void clearFlags();
    void storeCount();

    QVariantList& entries_;
    PreferenceAccess& settings_;
};
