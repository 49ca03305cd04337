// The options panel's user-guide command: opens the guide that ships among
// the host application's resources with the desktop's default application.
#pragma once

#include "platform/Result.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct HostGroups;

inline constexpr const char* kUserGuideFileName = "Lumora2027UserGuide.pdf";

// The guide's path, when the host names its resources folder and the guide is
// a file there.
std::optional<QString> userGuidePath(const HostGroups& host);

// Opens the guide; a failure says the guide is absent or could not be opened.
// Main thread.
Result<void> launchUserGuide(const HostGroups& host);

// Replaces what opens the guide (tests); empty restores the desktop's.
void setUserGuideOpener(std::function<bool(const QUrl&)> opener);
