#pragma once

// The "Image Info.rtf" export of one picture: a heading, the date, the full
// path, then the info rows the panel shows (closed groups left out), with the
// names of the picture's fonts and colours after their counts.

#include "browser/info/PictureInfoRows.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <vector>

inline const QString kImageInfoFileName = QStringLiteral("Image Info.rtf");

// The export's plain text; "\r" ends a line. dateText: formattedDate() of
// now (PictureListExport.h).
QString imageInfoExportText(const PicInfo& picture, const std::vector<InfoRow>& rows, const QString& dateText);

// The text as an RTF document.
QByteArray imageInfoRtf(const QString& text);

// Writes the document atomically: a failed write leaves no partial file and
// an earlier file as it was. The failure's message is the one to show.
Result<void> writeImageInfoFile(const QString& path, const QByteArray& rtf);
