#pragma once

// The options panel's rules apart from its widgets: which setting each
// control changes and what the views must then do. The panel stores through
// this class and carries out the returned effects in the order of the
// ViewEffect values. Main thread only, like the live settings.

#include "core/settings/PreferenceAccess.h"

#include <QString>

#include <optional>

enum class OptionControl {
    SquareThumbnails,
    ShowInstances,
    ShowMasterPagePictures,
    ShowPasteboardPictures,
    ReadAdditionalTIFFInfo,
    ReadAdditionalEPSInfo,
    DisplayPictureSelections,
    DoubleClickAction,
    ColumnAttribute,
    ColumnWidth,
};

// What the view does after a change, in this order.
enum ViewEffect : unsigned {
    NoViewEffect = 0,
    RefreshPageSummary = 1u << 0,      // the page-range summary
    DeselectAndResort = 1u << 1,       // clear the selection, rebuild and re-sort the display list
    ApplyColumnWidths = 1u << 2,       // all list column widths, and the column's header title
    RefreshColumnSummary = 1u << 3,    // "%ld columns"
    ReloadTable = 1u << 4,             // the current view's table, redrawn at once
    FadeAndReloadTable = 1u << 5,      // fade out 0.25 s, reload, fade in 0.25 s
    ReselectHilitedRows = 1u << 6,     // select the hilited display entries' rows again
    RefreshPanelAndButtons = 1u << 7,  // info panel and buttons
    CreateThumbnails = 1u << 8,        // request missing thumbnails
    FullRebuild = 1u << 9,             // read every picture again
};

struct OptionChange {
    QString key;
    unsigned effects = NoViewEffect;
};

class ListViewOptions {
public:
    static constexpr int kColumns = 14;
    static constexpr long kThumbColumnCode = 22;
    static constexpr long kNewColumnWidth = 70;
    // A Thumb column keeps its title whole however low the rows are.
    static constexpr long kThumbColumnMinimumWidth = 56;
    static constexpr long kMaximumWidth = 9999;

    explicit ListViewOptions(PreferenceAccess& settings) : settings_(settings) {}

    // The name of the key a control shows; columns give the key of `column` (1..14).
    static QString keyOf(OptionControl control, int column = 1);
    // The key of a check box or toggle; none for the other controls.
    static std::optional<Preference<bool>> flagOf(OptionControl control);

    bool value(OptionControl control) const;
    // A check box or toggle was clicked: stores the opposite of the key.
    OptionChange toggle(OptionControl control);
    OptionChange setDisplayPictureSelections(bool on);
    OptionChange setDoubleClickAction(long itemIndex);
    long doubleClickAction() const;

    long columnCode(int column) const;
    long columnWidth(int column) const;
    bool widthFieldEnabled(int column) const { return columnCode(column) != 0; }
    // A column's attribute pop-up: a column taking an attribute gets width
    // 70, one set to None width 0; None to None changes nothing.
    OptionChange setColumnAttribute(int column, long code);
    // A width field's edit; nullopt (nothing stored) outside 0..9999.
    std::optional<OptionChange> setColumnWidth(int column, long width);
    // After the list's row height changed: every Thumb column becomes 4
    // points wider than the rows, and never narrower than its title.
    OptionChange adjustThumbnailColumnsForRowHeight();

    QString columnsSummary() const;
    QString squareThumbnailsLabel() const;
    QString instancesLabel() const;

private:
    PreferenceAccess& settings_;
};
