// The drawn images of the options panel's two toggles, in the tint of the
// panel's text: square thumbnails (two arrows out to opposite corners) and
// instances (two pictures, one over the other).
#pragma once

#include <QColor>
#include <QIcon>

QIcon squareThumbnailsIcon(const QColor& tint);
QIcon instancesIcon(const QColor& tint);
