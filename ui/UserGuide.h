// The options panel's user-guide command: opens the guide that ships among
// the host application's resources with the desktop's default application.
#pragma once

#include "platform/Result.h"

#include <QString>

#include <optional>

struct HostGroups;
struct PluginServices;

inline constexpr const char* kUserGuideFileName = "Lumora2027UserGuide.pdf";

// The guide's path, when the host names its resources folder and the guide is
// a file there.
std::optional<QString> userGuidePath(const HostGroups& host);

// Opens the guide with the services' `userGuideOpener`, else the desktop's;
// a failure says the guide is absent or could not be opened. Main thread.
Result<void> launchUserGuide(const HostGroups& host, const PluginServices& services);
