// What the plug-in reaches outside itself (alerts, the file choosers, the
// trash, the browser that opens a page, the update server) and what tests or
// another front end put in its place. The plug-in object owns the one set
// and hands it down with its parts; whoever alerts, chooses a file, opens
// the guide or checks for updates is handed it. Each empty member means "the
// real one".
#pragma once

#include "platform/FileChooser.h"
#include "platform/SystemVersion.h"
#include "platform/Trash.h"
#include "ui/AlertPanel.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class UpdateFetcher;

struct PluginServices {
    std::function<int(const AlertRequest&)> alertHandler;
    std::function<bool(const QUrl&)> userGuideOpener;

    // The file choosers: a replacement, else the dialogs (made when first
    // used, as they need the application).
    std::shared_ptr<platform::FileChooser> fileChooser;
    std::unique_ptr<platform::DialogFileChooser> dialogFileChooser;
    // Where the trash folders are; the current user's when empty.
    std::optional<platform::TrashLocations> trashLocations;

    // The update check: the server, the fetcher, the opener of its pages and
    // the system version it compares with.
    QString updateServer;
    std::shared_ptr<UpdateFetcher> updateFetcher;
    std::shared_ptr<UpdateFetcher> networkUpdateFetcher;
    std::function<bool(const QUrl&)> updateUrlOpener;
    std::optional<SystemVersion> systemVersion;
};
