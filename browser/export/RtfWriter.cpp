#include "browser/export/RtfWriter.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Index of a colour in the colour table; 0 is the automatic colour.
int colorIndex(std::vector<QRgb>& table, const QColor& color) {
    if (!color.isValid()) return 0;
    const QRgb rgb = color.rgb();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == rgb) return static_cast<int>(i) + 1;
    table.push_back(rgb);
    return static_cast<int>(table.size());
}

QByteArray colorTable(const std::vector<QRgb>& table) {
    QByteArray out = "{\\colortbl;";
    for (QRgb rgb : table)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
               QByteArray::number(qBlue(rgb)) + ";";
    return out + "}\n";
}

// RTF sizes are in half points.
int halfPoints(double pointSize, const RtfPage& page) {
    return static_cast<int>(std::lround(rtfWrittenPointSize(pointSize, page) * 2));
}

int twips(double points) {
    return static_cast<int>(std::lround(points * 20));
}

QByteArray pageFormat(const RtfPage& page) {
    QByteArray out;
    if (page.width > 0 && page.height > 0) {
        out += "\\paperw" + QByteArray::number(twips(page.width)) + "\\paperh" + QByteArray::number(twips(page.height));
        const QByteArray margin = QByteArray::number(twips(page.margin));
        out += "\\margl" + margin + "\\margr" + margin + "\\margt" + margin + "\\margb" + margin;
        if (page.width > page.height) out += "\\landscape";
        out += "\n";
    }
    return out;
}

QByteArray tabStops(const RtfPage& page) {
    QByteArray out;
    for (double stop : page.tabStops) out += "\\tx" + QByteArray::number(twips(stop));
    return out;
}

}  // namespace

double rtfWrittenPointSize(double pointSize, const RtfPage& page) {
    const double unscaled = pointSize > 0               ? pointSize
                            : page.defaultPointSize > 0 ? page.defaultPointSize
                                                        : kRtfDefaultPointSize;
    const double size = unscaled * (page.textScale > 0 ? page.textScale : 1);
    // The small epsilon keeps a whole half point whole after the multiplication.
    return std::max(1.0, std::floor(size * 2 + 1e-9) / 2);
}

double rtfTextWidth(const RtfRun& run, const RtfPage& page) {
    // Measured large, where a pixel's rounding is lost, and scaled down; a
    // size in pixels, as a size in points would be measured at the screen's
    // resolution.
    constexpr int kReferenceSize = 100;
    QFont font(QString::fromLatin1(kRtfFontFamily));
    font.setPixelSize(kReferenceSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(run.bold);
    return QFontMetricsF(font).horizontalAdvance(run.text) * rtfWrittenPointSize(run.pointSize, page) / kReferenceSize;
}

QByteArray rtfEscapedText(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t unit = ch.unicode();
        switch (unit) {
            case u'\\':
                out += "\\\\";
                continue;
            case u'{':
                out += "\\{";
                continue;
            case u'}':
                out += "\\}";
                continue;
            case u'\t':
                out += "\\tab ";
                continue;
            case u'\r':
            case u'\n':
                out += "\\par\n";
                continue;
            default:
                break;
        }
        if (unit >= 0x20 && unit < 0x7f) {
            out += static_cast<char>(unit);
        } else if (unit >= 0x80) {
            // \u takes a signed 16-bit number; a character beyond the BMP is
            // written as its two surrogates, which is what RTF readers expect.
            const int signedUnit = unit > 0x7fff ? int(unit) - 0x10000 : int(unit);
            out += "\\u" + QByteArray::number(signedUnit) + "?";
        }
        // Other control characters have no meaning in the export: dropped.
    }
    return out;
}

QByteArray rtfDocument(const std::vector<RtfRun>& runs, const RtfPage& page) {
    std::vector<QRgb> colors;
    QByteArray body;
    for (const RtfRun& run : runs) {
        if (run.text.isEmpty()) continue;
        const int color = colorIndex(colors, run.color);
        // Each run in its own group, so its attributes end with it.
        body += "{\\fs" + QByteArray::number(halfPoints(run.pointSize, page));
        if (run.bold) body += "\\b";
        if (color) body += "\\cf" + QByteArray::number(color);
        body += " " + rtfEscapedText(run.text) + "}";
    }
    QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
                     QByteArray(kRtfFontFamily) + ";}}\n";
    doc += colorTable(colors);
    doc += pageFormat(page);
    // Paragraph properties hold until the next \pard: one set for the document.
    doc += "\\pard" + tabStops(page) + "\\f0\\fs" + QByteArray::number(halfPoints(0, page)) + "\n";
    doc += body;
    doc += "\n}\n";
    return doc;
}
