#pragma once

// A tool put into one tools tab (ToolDescription::install): its panel, the
// engines it registered with the tab's dispatcher, and what it does when
// the tab enters the tools mode or loads its controls. Owned by the tab.
// Main thread only.
//
// Made before the tab builds its controls, with its panel; attach() follows
// once the table, the strip and the panels are in place.

#include <QList>
#include <QObject>

class QWidget;
class ToolsTabAccess;

class ToolWiring : public QObject {
    Q_OBJECT
public:
    explicit ToolWiring(ToolsTabAccess& tab);

    // The panel of its segment; the tab's category control takes it over.
    // Null when the wiring was made without one.
    virtual QWidget* panel() const = 0;
    // The tab's controls are built in `page`: what the tool does with the
    // table, the tool switch and its own controls beside the panel.
    virtual void attach(QWidget* page) { (void)page; }
    // Shown under the panels, beside the table (none by default).
    virtual QWidget* footer() const { return nullptr; }
    // The panel's groups that a batch, a search or a swap scan shuts.
    virtual QList<QWidget*> groupBoxes() const { return {}; }
    // The panel's controls from the settings (a preset of it was applied).
    virtual void loadPanel() {}
    // The tools mode is entered: the panel as the settings and the layout
    // open now have it.
    virtual void toolsModeEntered() { loadPanel(); }
    // The tab's controls were loaded for the layout shown, with the stored tool.
    virtual void controlsLoaded(long toolsType) { (void)toolsType; }
    // A result is chosen in the tool's panel (find one relinks the selected
    // row to it).
    virtual bool resultChosen() const { return false; }
};
