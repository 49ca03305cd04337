/*
 * Turns a picture and its info rows into a saved RTF document in three separate steps.
 * imageInfoExportText() builds plain text, imageInfoRtf() wraps that text in a single run, and
 * writeImageInfoFile() puts the bytes on disk. The caller passes each result on to the next step.
 */
#include "browser/info/ImageInfoExport.h"

#include "browser/export/RtfWriter.h"

#include <QSaveFile>

#include <cerrno>

namespace {

// Points into `picture`, so the result lives only as long as that does. A row whose flag is off
// gives null even if the array holds names.
const QStringList* namesOfRow(const PicInfo& picture, const InfoRow& row) {
    switch (row.type) {
        case InfoRowPostScriptFonts:
            return row.hasPostScriptFonts ? &picture.postScriptFontsArray : nullptr;
        case InfoRowEmbeddedFonts:
            return row.hasEmbeddedFonts ? &picture.embeddedFontsArray : nullptr;
        case InfoRowCustomColors:
            return row.hasCustomColors ? &picture.customColorsArray : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

QString imageInfoExportText(const PicInfo& picture, const std::vector<InfoRow>& rows, const QString& dateText) {
    QString text = QStringLiteral("Image info for \"%1\"\r").arg(picture.fileNameString);
    text += QStringLiteral("Norvel Lumora, https://www.norvelsoftware.com\r\r");
    text += QStringLiteral("Date: %1\r\r").arg(dateText);
    text += QStringLiteral("Full path: %1\r\r").arg(picture.filePathString);
    for (const InfoRow& row : rows) {
        if (row.type == InfoRowSpacer) continue;
        if (row.type == InfoRowTitle) {
            if (row.titleIsOpen) text += QLatin1Char('\r') + row.text + QStringLiteral("\r\r");
            continue;
        }
        text += row.text;
        if (const QStringList* names = namesOfRow(picture, row); names && !names->isEmpty()) {
            QStringList quoted;
            // Names A and B follow the row's text as "A", "B" after one space.
            for (const QString& name : *names) quoted << QLatin1Char('"') + name + QLatin1Char('"');
            text += QLatin1Char(' ') + quoted.join(QStringLiteral(", "));
        }
        text += QStringLiteral("\r\r");
    }
    return text;
}

QByteArray imageInfoRtf(const QString& text) {
    RtfRun run;
    run.text = text;
    return rtfDocument({run});
}

Result<void> writeImageInfoFile(const QString& path, const QByteArray& rtf) {
    QSaveFile file(path);
    // The first step that fails ends the chain, so commit() is reached only once all bytes were
    // taken. Without commit() QSaveFile discards what was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit())
        return Failure{EIO, QStringLiteral("Error saving the image info.")};
    return Success();
}
