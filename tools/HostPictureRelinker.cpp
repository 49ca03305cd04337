#include "tools/HostPictureRelinker.h"

Result<QString> HostPictureRelinker::relinkPicture(long pictureID, const QString& newPath) {
    Q_UNUSED(pictureID);
    Q_UNUSED(newPath);
    return Failure{-11000, QStringLiteral("Relinking is not available yet.")};
}
