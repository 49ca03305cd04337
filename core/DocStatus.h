#pragma once

#include <QString>

// What the plug-in knows of the host's current layout and project.
struct docstatus {
    unsigned char horizontalUnit = 0;
    unsigned char verticalUnit = 0;
    QString layoutName;
    QString projectName;
    QString projectPath;  // POSIX path of the project file; empty when never saved
};
