// Where a thumbnail is drawn: an image fitted into a cell keeping its
// proportions, or cropped to the centred square that fills a square cell.
// Pure geometry.
#pragma once

#include <QRectF>
#include <QSizeF>

// The destination rectangle of an image of `imageSize` drawn into
// `imageRect`; `sourceRect` (when given) receives the part of the image to
// draw. Fitted: the whole image, scaled to fit and centred. Square: the
// centred square of the image filling the whole of `imageRect`. An empty
// image gives an empty destination at the centre.
QRectF drawingRectForThumbnail(QRectF* sourceRect, const QSizeF& imageSize, const QRectF& imageRect, bool squareThumbs);

// The displayed size of an image shown within `box`: a portrait image takes
// the full height, any other the full width, the other side scaled.
QSizeF fittedDisplaySize(const QSizeF& imageSize, const QSizeF& box);
