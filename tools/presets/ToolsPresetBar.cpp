/*
 * Builds a single row of marker, name and button, and offers those same three widgets under the
 * preset type of each catalog segment. Whichever panel is current, the controller's lookup by type
 * then finds them.
 */
#include "tools/presets/ToolsPresetBar.h"

#include "tools/look/ToolsGlyphLabel.h"
#include "tools/presets/ToolsPresetsPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

ToolsPresetBar::ToolsPresetBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    dot_ = MakeModifiedPresetMarker(this);
    dot_->setObjectName(QStringLiteral("modifiedYellowDot"));
    // A long name gives way, shortened with an ellipsis (the whole of it in
    // its tool tip), so the strip never leaves the panel's column.
    name_ = new ToolsGlyphLabel(this);
    name_->setObjectName(QStringLiteral("currentPresetTextField"));
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("presetsSettingsButton"));
    button_->setText(QStringLiteral("Presets"));
    button_->setToolTip(QStringLiteral("Presets of this panel"));
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(dot_);
    // The stretch gives the name all spare width, while the dot and the button keep their fixed
    // sizes.
    row->addWidget(name_, 1);
    row->addWidget(button_);
}

LumoraCustomPresets::Outlets ToolsPresetBar::panelOutlets(const ToolCatalog& tools) const {
    LumoraCustomPresets::Outlets outlets;
    // Fills just the per-panel slots. The slots for the pop-up's own widgets stay null until
    // ToolsPresetsPopover::attach sets them.
    for (int segment = 0; segment < tools.segmentCount(); ++segment) {
        const PresetType type = tools.segment(segment).presets.type;
        outlets.presetsSettingsButtons[type] = button_;
        outlets.currentPresetTextFields[type] = name_;
        outlets.modifiedYellowDots[type] = dot_;
    }
    return outlets;
}
