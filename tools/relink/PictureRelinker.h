#pragma once

// What the batches (swap, move, copy, rename, found files) need of the shared
// relink operation. The relink controller implements it over the host on the
// main thread; tests use a fake. Pictures are named by their pictureID, never
// by a row index, so a list rebuilt meanwhile cannot redirect a relink.

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <vector>

// A picture box of the project and the file it links.
struct ProjectBoxLink {
    QString layout;  // the layout's name
    QString where;   // "page 2", or "box 7" off the pages
    long box = 0;    // the picture's id in the open layout, the box's id in another
    bool inOpenLayout = false;
    QString path;
};

struct ProjectLinks {
    std::vector<ProjectBoxLink> boxes;  // every box that links a file on disk
    QStringList unreachableLayouts;     // layouts the host would not walk
};

class PictureRelinker {
public:
    virtual ~PictureRelinker() = default;

    // Points the picture's box (and, for the first of several boxes sharing
    // one file, the other instances) at newPath and re-reads it. Main thread
    // only. The value is the note for the user ("%ld instance(s) also
    // relinked" or empty); a failure carries the relink result code and its
    // text. A picture no longer in the lists fails.
    virtual Result<QString> relinkPicture(long pictureID, const QString& newPath) = 0;

    // The same for a file that left its old place (moved or renamed): the
    // boxes of the project's other layouts that linked it follow as well,
    // or they would point at nothing. A relinker that knows only the open
    // layout relinks as above.
    virtual Result<QString> relinkMovedPicture(long pictureID, const QString& newPath) {
        return relinkPicture(pictureID, newPath);
    }

    // Every box of the project's layouts that links a file on disk, as the
    // host has it now. A relinker that knows only the open layout lists none.
    virtual ProjectLinks projectLinks() { return {}; }
    // Points that one box (and no other) at newPath. `box` comes from
    // projectLinks().
    virtual Result<void> relinkProjectBox(const ProjectBoxLink& box, const QString& newPath) {
        (void)box;
        (void)newPath;
        return Failure{-1, QStringLiteral("The layout cannot be reached.")};
    }
};
