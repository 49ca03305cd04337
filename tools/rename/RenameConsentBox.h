#pragma once

// The "I Agree" check box under the tools table: renaming saves the layout
// automatically, which the user agrees to here (`renameConsentAgreed`).
// Shown in the rename tool only.

#include <QWidget>

class PreferenceAccess;
class QCheckBox;
class QLabel;

class RenameConsentBox : public QWidget {
    Q_OBJECT
public:
    RenameConsentBox(PreferenceAccess& settings, QWidget* parent = nullptr);

    // The check box from the setting.
    void load();
    QCheckBox* checkBox() const { return button_; }

private:
    PreferenceAccess& settings_;
    QCheckBox* button_ = nullptr;
    QLabel* label_ = nullptr;
};
