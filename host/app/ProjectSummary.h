// What the main window shows of the host's current project.
#pragma once

#include <QString>
#include <QStringList>

namespace xthost::shell {

struct ProjectSummary {
    QString title;        // window title: the host, the project and its current layout
    QString projectName;  // empty without a project
    QStringList layouts;  // layout names, in order, for the layout tabs
    int currentLayout = -1;
    QString text;  // the current layout's spreads, pages and boxes
};

ProjectSummary summarizeCurrentProject();

}  // namespace xthost::shell
