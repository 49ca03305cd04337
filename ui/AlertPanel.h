// The program-wide modal alert.
#pragma once

#include <QString>

inline constexpr int kAlertFirstButton = 1000;
inline constexpr int kAlertSecondButton = 1001;

struct PluginServices;

// What an alert asks; the services' `alertHandler` answers it in place of a
// person (tests) when set.
struct AlertRequest {
    QString message, informative, firstButton, secondButton;
};

// Shows an informational alert with a button for each non-empty title, in
// order, and returns the button pressed: 1000 the first, 1001 the second.
int RunAlertPanel(const PluginServices& services, const QString& message, const QString& informative,
                  const QString& firstButton, const QString& secondButton);
