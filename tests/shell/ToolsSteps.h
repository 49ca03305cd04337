// Driver steps the tools' end-to-end tests share.
#pragma once

#include "ScratchProject.h"

#include <QStringList>

// Opens the window over the scratch project and the tools tab at `segment`.
inline QStringList OpenToolsTab(const ScratchProject& scratch, const QString& segment) {
    return {"--project",       scratch.project, "--invoke", "Norvel Lumora…", "--wait", "400",    "--click",
            "toolsModeButton", "--wait",        "400",      "--click",        segment,  "--wait", "300"};
}

// Closes the window, saves the layout and quits.
inline QStringList SaveAndQuit() {
    return {"--click", "doneButton", "--wait", "200", "--invoke", "Save", "--quit"};
}

// The values printed for `name`, in order.
inline QStringList Printed(const QString& out, const QString& name) {
    QStringList values;
    const QString prefix = name + QStringLiteral(": ");
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(prefix)) values << line.mid(prefix.size());
    return values;
}
