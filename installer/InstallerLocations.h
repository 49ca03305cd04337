#pragma once
// Where the installer looks: the application roots searched for the host, the
// user's data folder that holds the host's support folder, and the folder
// carrying the plug-in. Tests set these to temporary folders.

#include <QString>
#include <QStringList>

namespace installer {

struct InstallerLocations {
    QStringList applicationRoots;  // searched in order, top level only
    QString dataRoot;              // empty when the user's data folder is unknown
    QString payloadFolder;         // the "ForQuark2027" folder; empty when unknown
    QString chosenHostFile;        // where a host chosen by hand is kept; empty: nowhere

    // Roots from LUMORA_INSTALLER_APPLICATIONS (colon-separated) when set, else
    // <stage>/Applications, $HOME/Applications and /opt; the data root from
    // QStandardPaths; the payload next to the executable; the chosen host in
    // the user's settings folder.
    static InstallerLocations forInstalledProgram(const QString& executableFolder);
};

// <data>/Quark/QuarkXPress 2027, or empty without a data root.
QString hostSupportFolder(const InstallerLocations& where);
// <support>/XTensions, or empty without a data root. Not created here.
QString installationFolder(const InstallerLocations& where);
// The carried bundle, or empty when the payload folder is unknown.
QString carriedBundlePath(const InstallerLocations& where);

}  // namespace installer
