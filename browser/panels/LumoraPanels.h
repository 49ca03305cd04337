#pragma once

// Shows or hides the info panel at the left of the browsing views. The
// choice is the setting `showTools`; the toggle is the top bar's
// `leftPanelButton`. Hiding and showing slide the panel over a quarter of a
// second while the views take the rest of the width. One per window.

#include "core/settings/PreferenceAccess.h"

#include <QObject>
#include <QPointer>

#include <functional>

#include "ui/CustomButtons.h"
class LumoraWindow;
class QDialog;
class QVariantAnimation;
class QWidget;

class LumoraPanels : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 250;
    static constexpr int kPanelWidth = 300;

    LumoraPanels(QDialog* window, SettingsStore& settings, std::function<LumoraWindow&()> lumoraWindow);

    // The layout the stored setting asks for, without animation.
    void setInitialPanelStatus();
    // The toggle: flips `showTools` and slides the panel.
    void leftPanelButtonAction();

    PaletteSymbolButton* leftPanelButton() const { return button_; }

private:
    void finishAnimation(bool shown);

    PreferenceAccess settings_;
    std::function<LumoraWindow&()> lumoraWindow_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> divider_;
    QPointer<PaletteSymbolButton> button_;
    QVariantAnimation* animation_ = nullptr;
    bool showing_ = true;  // where the running animation goes
};
