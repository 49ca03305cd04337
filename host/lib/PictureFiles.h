// What the stand-in host reads from picture files: the four-character file
// type, pixel size, resolution and colour model, and the PNG rendering of a
// picture box.
#pragma once

#include "Model.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace xthost {

// File type of a picture file: by content (QMimeDatabase) first, then by the
// extension: 'JPEG', 'TIFF', 'PNGf', 'EPSF', 'PDF ', 'GIFf', '8BPS'.
// 0 when neither tells.
uint32_t detectFileType(const QString& path);

struct ImageFacts {
    bool readable = false;  // QImageReader can decode the file
    QSize pixels;
    double dpi = 0;           // 0 when the file gives none
    uint32_t colorModel = 0;  // 'BGRQ' or 'YRGQ' when readable
};
ImageFacts readImageFacts(const QString& path);

// The picture of a box rendered as an image at most `maxSide` pixels on its
// longer side; a grey placeholder with the file's name when the file cannot
// be read (missing, embedded, no disk file, or a format Qt cannot decode).
QImage renderBoxPicture(const Box& box, int maxSide = 512);

}  // namespace xthost
