/*
 * Ties a check box to one stored setting: a toggle writes the setting at once, and load() brings
 * the box back in step with it.
 */
#include "tools/rename/RenameConsentBox.h"

#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr auto kConsentKey = SettingsKey::renameConsentAgreed;
}

RenameConsentBox::RenameConsentBox(PreferenceAccess& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
    button_ = new QCheckBox(QStringLiteral("I Agree"), this);
    button_->setObjectName(QStringLiteral("renameConsentButton"));
    label_ = new QLabel(QStringLiteral("Renaming saves the layout automatically after the files are renamed."), this);
    label_->setObjectName(QStringLiteral("renameConsentLabel"));
    label_->setWordWrap(true);  // it stands under the narrow tool panel
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    layout->addWidget(label_, 1);
    connect(button_, &QCheckBox::toggled, this, [this](bool on) { settings_.set(kConsentKey, on); });
    load();
}

void RenameConsentBox::load() {
    // setChecked() emits toggled when the state changes, which would write the value just read
    // straight back into the settings; the blocker drops that signal until load() returns.
    const QSignalBlocker quiet(button_);
    button_->setChecked(settings_.get(kConsentKey));
}
