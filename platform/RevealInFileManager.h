#pragma once

// Shows files selected in the desktop's file manager: the freedesktop
// org.freedesktop.FileManager1.ShowItems call on the session bus; where no
// file manager answers, the containing folders opened with their default
// application (GIO). Nothing here runs a shell. Main thread (it waits for the
// file manager's answer, at most `timeoutMs`).

#include "platform/Result.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

inline constexpr long kRevealFailed = -10601;

struct RevealEnvironment {
    // nullopt: the session bus, connected only when a reveal asks for it.
    std::optional<QDBusConnection> bus;
    // Opens one folder (a local path); the default opens it with its default
    // application through GIO.
    std::function<Result<void>(const QString& folder)> openFolder;
    int timeoutMs = 5000;
};

// Reveals the existing paths among `paths` (empty ones skipped) together. A
// failure carries the message for the user's bubble.
Result<void> revealInFileManager(const QStringList& paths, const RevealEnvironment& environment = {});

// Opens a folder with the desktop's default application for folders.
Result<void> openFolderWithDefaultApplication(const QString& folder);

}  // namespace platform
