#pragma once
// The installer's actions, apart from the window: choose the host, install or
// update, remove, and install into an App Store host's own XTensions folder.

#include "InstallerLocations.h"
#include "UserInteraction.h"

#include <QString>

namespace installer {

// What the window does once an action has ended.
enum class AfterAction { Nothing, Refresh, Relaunch };

class InstallerActions {
public:
    InstallerActions(InstallerLocations where, UserDialogs& dialogs, Desktop& desktop);

    // Returns the accepted bundle path, or empty when cancelled or declined.
    QString chooseApplication();
    AfterAction install(const QString& installedProductPath);
    AfterAction remove(const QString& installedProductPath);
    void installIntoAppStoreHost(const QString& applicationPath);

    const InstallerLocations& locations() const { return where_; }

private:
    void fail(const QString& message, const QString& informative);
    QString installErrorText(const QString& error) const;

    InstallerLocations where_;
    UserDialogs& dialogs_;
    Desktop& desktop_;
};

}  // namespace installer
