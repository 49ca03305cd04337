// Drawings for the sample project's pictures, painted with QPainter so the
// sample needs no external artwork.
#pragma once

#include <QImage>

namespace sample {

QImage drawHarbour(int width, int height);   // sky, sea, pier and boats
QImage drawPortrait(int width, int height);  // a stylised head and shoulders
QImage drawMap(int width, int height);       // coastline, roads and a grid
QImage drawLogo(int size);                   // round mark on a transparent ground
QImage drawStamp(int size);                  // greyscale postage stamp

}  // namespace sample
