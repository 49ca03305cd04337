#pragma once
// The relink operation over the host: imports the new file into the picture's
// box, re-reads the picture and its other instances, and reports the outcome
// with the relink result codes. Every batch and row action of the tools tab
// relinks through the one owned by the tab.
#include "tools/PictureRelinker.h"

class HostPictureRelinker : public PictureRelinker {
public:
    Result<QString> relinkPicture(long pictureID, const QString& newPath) override;
};
