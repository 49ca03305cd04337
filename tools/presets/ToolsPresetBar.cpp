#include "tools/presets/ToolsPresetBar.h"

#include "tools/presets/ToolsPresetsPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

ToolsPresetBar::ToolsPresetBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    dot_ = MakeModifiedPresetMarker(this);
    dot_->setObjectName(QStringLiteral("modifiedYellowDot"));
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("currentPresetTextField"));
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("presetsSettingsButton"));
    button_->setText(QStringLiteral("Presets"));
    button_->setToolTip(QStringLiteral("Presets of this panel"));
    row->addWidget(dot_);
    row->addWidget(name_);
    row->addWidget(button_);
}

LumoraCustomPresets::Outlets ToolsPresetBar::panelOutlets() const {
    LumoraCustomPresets::Outlets outlets;
    for (size_t type = 0; type < outlets.presetsSettingsButtons.size(); ++type) {
        outlets.presetsSettingsButtons[type] = button_;
        outlets.currentPresetTextFields[type] = name_;
        outlets.modifiedYellowDots[type] = dot_;
    }
    return outlets;
}
