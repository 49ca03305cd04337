/*
 * Works out rectangles and sizes by plain arithmetic on its arguments and keeps no state, so the
 * two functions can be called in any order.
 */
#include "browser/thumbnails/ThumbnailsGeometry.h"

#include <algorithm>

QRectF drawingRectForThumbnail(QRectF* sourceRect, const QSizeF& imageSize, const QRectF& imageRect,
                               bool squareThumbs) {
    const qreal w = imageSize.width();
    const qreal h = imageSize.height();
    QRectF source(0, 0, w, h);
    QRectF destination;
    // The negated comparison also catches a NaN size, which would pass a test for zero or less.
    if (!(w > 0) || !(h > 0)) {
        destination = QRectF(imageRect.center(), QSizeF(0, 0));
    } else if (squareThumbs) {
        destination = imageRect;
        // A 300 by 200 image gives the source (50, 0, 200, 200), with half of the surplus 100 cut
        // from either side.
        source = w < h ? QRectF(0, (h - w) / 2, w, w) : QRectF((w - h) / 2, 0, h, h);
    } else {
        // Ratios in single precision, as the cells have always been laid out.
        const float ratio = std::min(float(imageRect.height() / h), float(imageRect.width() / w));
        destination = QRectF(0, 0, w * ratio, h * ratio);
        destination.moveCenter(imageRect.center());
    }
    if (sourceRect) *sourceRect = source;
    return destination;
}

QSizeF fittedDisplaySize(const QSizeF& imageSize, const QSizeF& box) {
    const qreal w = imageSize.width();
    const qreal h = imageSize.height();
    if (!(w > 0) || !(h > 0)) return box;
    const QSizeF portrait(w * float(box.height() / h), box.height());
    const QSizeF landscape(box.width(), h * float(box.width() / w));
    // A 200 by 100 image in a 100 by 40 box first gives 100 by 50, which is too high, so the other
    // candidate, 80 by 40, is taken.
    QSizeF fitted = w < h ? portrait : landscape;
    // A box that is not square could still be overrun by the longer side.
    if (fitted.width() > box.width() || fitted.height() > box.height()) fitted = w < h ? landscape : portrait;
    return fitted;
}
