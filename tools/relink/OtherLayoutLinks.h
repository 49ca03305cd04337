#pragma once
// The picture boxes of the project's other layouts, those the window does not
// list. A file that moves or is renamed takes their links along too, or they
// would point at nothing once the project is saved. Main thread (host calls).
#include "core/host/HostGroups.h"

#include <xt/xtapi.h>

#include <QString>
#include <QStringList>

#include <vector>

struct PluginServices;

struct OtherLayoutBox {
    xtboxid box = 0;
    QString layoutName;
    QString pageLabel;
    QString path;  // the linked file, a POSIX path
};

struct OtherLayoutLinks {
    std::vector<OtherLayoutBox> boxes;  // boxes linking a file on disk
    QStringList unreachableLayouts;     // layouts the host would not walk
};

// Every disk picture box (drop-shadow copies left out: they follow their box)
// of every layout of the current project but the current one.
OtherLayoutLinks ReadOtherLayoutLinks(const HostGroups& host);

// "layout Web, page 2"
QString WhereTheOtherBoxIs(const OtherLayoutBox& box);

struct OtherLayoutsRelink {
    long relinked = 0;
    long attempted = 0;
    QStringList stillOld;     // where the boxes that did not follow sit
    QStringList unreachable;  // layouts that could not be looked at
};

// Imports newPath into that box, and tells whether the host now has the box
// link it; `box.path` follows what the host says.
bool RelinkOtherLayoutBox(const HostGroups& host, OtherLayoutBox& box, const QString& newPath);

// Imports newPath into every box of `links` that links oldPath (exact string
// equality) and still does in the host, and keeps `links` in step.
OtherLayoutsRelink RelinkOtherLayoutBoxes(const HostGroups& host, OtherLayoutLinks& links, const QString& oldPath,
                                          const QString& newPath);

// Before a batch moves or renames files: when a layout of the project cannot
// be walked, its boxes cannot follow. The user is told which layouts and
// chooses (an alert through `services`); true to go on (also when every
// layout can be reached).
bool ConfirmMovingWithUnreachableLayouts(const HostGroups& host, const PluginServices& services);
