#pragma once

// Texts and table look-ups of the picture-information pass. Numbers are
// written with the default QLocale (the user's locale unless a test sets one).

#include <QString>

class QLocale;

#include <cstdint>
#include <optional>

constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// "1022 bytes", "1.0 KB", "1023.0 KB", "1.0 MB", "5.0 GB" (GB is the largest unit).
QString stringFromFileSize(qint64 bytes);

struct FileTypeFormat {
    QString formatString;
    bool isEPSPicture = false;
    bool isTIFFPicture = false;
};

// Format name by the host's four-character file type; an unknown type is
// shown as its code in single quotes ("'XYZW'").
FileTypeFormat formatForFileType(std::uint32_t fileType);

// Colour model name by the host's colour-model code; none for an unknown code.
std::optional<QString> colorModelForCode(std::uint32_t code);

enum class TiffCompression { None, Lzw, Jpeg, Other };

// "TIFF", "TIFF LZW", "TIFF JPEG Compressed" or "TIFF Compressed".
QString formatForTiffCompression(TiffCompression compression);

// "100.0%" for equal scales, else "80.0% × 120.0%" (thin spaces around ×).
QString scalingText(float horizontalScale, float verticalScale);

// "300 dpi".
QString resolutionText(float dpi);

// Resolution at the larger scale (the vertical one on a tie); none when that
// scale is 0.
std::optional<float> effectiveResolution(float resolution, float horizontalScale, float verticalScale);

// "12.5°".
QString angleText(float degrees);

// "OK", "Missing", "Modified", "Embedded" by the host's picture status; empty
// for any status without a text.
QString pictureStatusText(long status);

// "✖ Suppress" or "✔ Print".
QString suppressPrintingText(bool suppressPrinting);

// Any PDF variant is "PDF"; a path ending ".ai" or ".ait" (case-sensitive)
// names an Illustrator file or template whatever the host reported.
QString fixedUpFormat(const QString& formatString, const QString& filePath);

// A medium date of the locale: its short date with the month's name and a
// four-digit year.
QString MediumDateFormat(const QLocale& locale);
