#pragma once

// What the batches (swap, move, copy, rename, found files) need of the shared
// relink operation. The relink controller implements it over the host on the
// main thread; tests use a fake. Pictures are named by their pictureID, never
// by a row index, so a list rebuilt meanwhile cannot redirect a relink.

#include "platform/Result.h"

#include <QString>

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
};
