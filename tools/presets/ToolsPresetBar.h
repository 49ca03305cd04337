#pragma once

// The tool panels' presets strip beside the category control: the button
// that opens the presets pop-up, the name of the current panel's preset
// and the yellow dot shown while the panel's settings differ from it. One
// strip serves every panel, since only the current panel's preset is
// ever shown.

#include "tools/presets/LumoraCustomPresets.h"

#include <QWidget>

class QLabel;
class QToolButton;

class ToolsPresetBar : public QWidget {
    Q_OBJECT

public:
    explicit ToolsPresetBar(QWidget* parent = nullptr);

    // The strip's controls in the slots of every tool panel.
    LumoraCustomPresets::Outlets panelOutlets(const ToolCatalog& tools) const;

    QToolButton* presetsSettingsButton() const { return button_; }
    QLabel* currentPresetTextField() const { return name_; }
    QWidget* modifiedYellowDot() const { return dot_; }

private:
    QToolButton* button_ = nullptr;
    QLabel* name_ = nullptr;
    QWidget* dot_ = nullptr;
};
