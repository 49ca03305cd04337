// The program-wide modal alert.
#pragma once

#include <QString>

#include <functional>

inline constexpr int kAlertFirstButton = 1000;
inline constexpr int kAlertSecondButton = 1001;

// Shows an informational alert with a button for each non-empty title, in
// order, and returns the button pressed: 1000 the first, 1001 the second.
int RunAlertPanel(const QString& message, const QString& informative, const QString& firstButton,
                  const QString& secondButton);

// Replaces the alert (tests answer it without a person). An empty function
// restores the real one.
struct AlertRequest {
    QString message, informative, firstButton, secondButton;
};
void SetAlertPanelHandler(std::function<int(const AlertRequest&)> handler);
