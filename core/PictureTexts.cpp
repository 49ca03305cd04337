/*
 * Turns the raw values of a picture record into the short texts shown to the user: sizes, formats,
 * colour models, scaling, resolution, angles and status. The functions keep no session state and
 * do not depend on each other's order. Measured values go through one helper that formats them for
 * the default locale, while names come from fixed tables. Codes without an entry are handled
 * differently from table to table: a quoted code, no value, a general name or an empty text.
 */
#include "core/PictureTexts.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Fixed notation with exactly this many decimals, using the default locale's separators: 1.5 reads
// 1,5 under a German locale.
QString number(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

}  // namespace

QString stringFromFileSize(qint64 bytes) {
    // The limits lie just under 1024, so a value about to round up moves to the next unit: 1023
    // bytes is 0.999 KB and shows as 1.0 KB, and 1536 bytes shows as 1.5 KB.
    if (bytes <= 1022) return QString::number(bytes) + QStringLiteral(" bytes");
    double size = static_cast<double>(bytes) / 1024.0;
    if (size < 1023) return number(size, 1) + QStringLiteral(" KB");
    size /= 1024.0;
    if (size < 1023) return number(size, 1) + QStringLiteral(" MB");
    // The last unit, so larger sizes stay in GB: 2048 GB is not turned into a higher unit.
    return number(size / 1024.0, 1) + QStringLiteral(" GB");
}

FileTypeFormat formatForFileType(std::uint32_t fileType) {
    switch (fileType) {
        case fourCharCode("8BPS"):
            return {QStringLiteral("Photoshop")};
        case fourCharCode("EPSF"):
        case fourCharCode("EPSP"):
            // EPS sets the first flag and TIFF, further down, the second; the other formats keep
            // the struct's defaults.
            return {QStringLiteral("EPS"), true, false};
        case fourCharCode("GIFf"):
            return {QStringLiteral("GIF")};
        case fourCharCode("JPEG"):
            return {QStringLiteral("JPEG")};
        case fourCharCode("PICT"):
            return {QStringLiteral("PICT")};
        case fourCharCode("PNGf"):
            return {QStringLiteral("PNG")};
        case fourCharCode("TIFF"):
            return {QStringLiteral("TIFF"), false, true};
        case fourCharCode("pcd!"):
            return {QStringLiteral("Photo CD")};
        case fourCharCode("..CT"):
            return {QStringLiteral("CT")};
        default:
            break;
    }
    // Control and non-ASCII bytes would make an unreadable (or NUL-holding)
    // text, so they show as '?'.
    QString code(QLatin1Char('\''));
    // Takes the highest byte first, and the cast drops the bits above it. The value 0x41420043
    // gives 'AB?C', since its third byte is 0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<unsigned char>(fileType >> shift);
        code += (byte >= 0x20 && byte < 0x7f) ? QLatin1Char(static_cast<char>(byte)) : QLatin1Char('?');
    }
    return {code + QLatin1Char('\'')};
}

// The letters of these codes stand back to front, BGRQ being QRGB reversed, so new entries must
// follow the same order. An unknown code gives no value, which leaves the fallback to the caller.
std::optional<QString> colorModelForCode(std::uint32_t code) {
    switch (code) {
        case fourCharCode("BALQ"):
            return QStringLiteral("CIELAB D50");
        case fourCharCode("BGRQ"):
            return QStringLiteral("RGB");
        case fourCharCode("BSHQ"):
            return QStringLiteral("HSB");
        case fourCharCode("KMCQ"):
            return QStringLiteral("CMYK");
        case fourCharCode("NVDQ"):
            return QStringLiteral("DeviceN");
        case fourCharCode("YRGQ"):
            return QStringLiteral("Grayscale");
        case fourCharCode("ZYXQ"):
            return QStringLiteral("CIE XYZ");
        case fourCharCode("xHnP"):
            return QStringLiteral("Hexachrome");
        default:
            return std::nullopt;
    }
}

QString formatForTiffCompression(TiffCompression compression) {
    switch (compression) {
        case TiffCompression::None:
            return QStringLiteral("TIFF");
        case TiffCompression::Lzw:
            return QStringLiteral("TIFF LZW");
        case TiffCompression::Jpeg:
            return QStringLiteral("TIFF JPEG Compressed");
        case TiffCompression::Other:
            break;
    }
    // Reached by Other and by any value outside the enumerators. Without a default label the
    // compiler can warn when a new enumerator has no case.
    return QStringLiteral("TIFF Compressed");
}

QString scalingText(float horizontalScale, float verticalScale) {
    const QString horizontal = number(horizontalScale, 1) + QLatin1Char('%');
    // Compares the exact values, not the rounded texts, so 50.01 and 50.04 still show as two
    // figures that look alike.
    if (horizontalScale == verticalScale) return horizontal;
    return horizontal + QStringLiteral("\u2009×\u2009") + number(verticalScale, 1) + QLatin1Char('%');
}

QString resolutionText(float dpi) {
    return number(dpi, 0) + QStringLiteral(" dpi");
}

// Enlarging spreads the same pixels over more space, so the larger scale gives the lower, limiting
// resolution: 300 dpi at 200% by 150% gives 300 / 2 = 150, and at 50% both ways 600. When the
// larger scale is 0 there is nothing to divide by, hence no value.
std::optional<float> effectiveResolution(float resolution, float horizontalScale, float verticalScale) {
    const float larger = horizontalScale > verticalScale ? horizontalScale : verticalScale;
    if (larger == 0) return std::nullopt;
    return resolution / (larger / 100.0f);
}

QString angleText(float degrees) {
    return number(degrees, 1) + QStringLiteral("°");
}

QString pictureStatusText(long status) {
    switch (status) {
        case 0:
            return QStringLiteral("OK");
        case 1:
            return QStringLiteral("Missing");
        case 2:
            return QStringLiteral("Modified");
        case 7:
            return QStringLiteral("Embedded");
        case 20:
            return QStringLiteral("OK");  // no disk file
        default:
            // An unlisted status shows as an empty text, so a new status needs its own case to
            // become visible.
            return {};
    }
}

QString suppressPrintingText(bool suppressPrinting) {
    return suppressPrinting ? QStringLiteral("✖ Suppress") : QStringLiteral("✔ Print");
}

QString fixedUpFormat(const QString& formatString, const QString& filePath) {
    QString format = formatString;
    if (format.contains(QLatin1String("PDF"))) format = QStringLiteral("PDF");
    // The path is tested after the PDF rule so that it wins: a format containing PDF with a path
    // ending in .ai becomes Illustrator. A path ending in .ait does not end in .ai, so at most one
    // of the two tests applies.
    if (filePath.endsWith(QLatin1String(".ai"))) format = QStringLiteral("Illustrator");
    if (filePath.endsWith(QLatin1String(".ait"))) format = QStringLiteral("Illustrator Template");
    return format;
}

QString MediumDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The test for yyyy comes first because replacing yy inside it would double the year to eight
    // letters.
    if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // Matches one or two M with no further M on either side, so a month already written as MMM or
    // MMMM stays. M/d/yy becomes MMM/d/yyyy, and dd.MM.yyyy becomes dd.MMM.yyyy. Being static, the
    // pattern is built only once.
    static const QRegularExpression numericMonth(QStringLiteral("(?<!M)M{1,2}(?!M)"));
    return format.replace(numericMonth, QStringLiteral("MMM"));
}
