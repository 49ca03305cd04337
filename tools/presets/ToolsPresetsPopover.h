#pragma once

// The presets pop-up of the tool panels: its title, the table of the
// current panel's presets ("No Preset" first, names edited in place), add,
// remove, overwrite and revert, a close button and the marker that shows
// when the live settings differ from the chosen preset. The behaviour is
// the presets controller's; this widget only makes its controls and hands
// them over with the panels' own (their preset buttons, name fields and
// markers).

#include "tools/presets/LumoraCustomPresets.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

class ToolsPresetsPopover : public QFrame {
    Q_OBJECT

public:
    ToolsPresetsPopover(LumoraCustomPresets& presets, QWidget* parent = nullptr);

    // Adds this pop-up's controls to the panels' outlets and gives the
    // whole to the controller.
    void attach(LumoraCustomPresets::Outlets panelOutlets);

    QTableWidget* presetsTableView() const { return table_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* overwriteButton() const { return overwrite_; }
    QPushButton* revertButton() const { return revert_; }
    QToolButton* closeButton() const { return close_; }
    QLabel* titleLabel() const { return title_; }
    QWidget* modifiedMarker() const { return marker_; }

private:
    LumoraCustomPresets& presets_;
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* overwrite_ = nullptr;
    QPushButton* revert_ = nullptr;
    QWidget* marker_ = nullptr;
};

// The small yellow dot that marks a preset as changed.
QWidget* MakeModifiedPresetMarker(QWidget* parent);
