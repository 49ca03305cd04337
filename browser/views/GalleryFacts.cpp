/*
 * Turns one picture record into the finished texts and colours of a gallery row, as plain data
 * with nothing drawn. A line's position in a returned list is its place in the block, and the
 * length of each block is fixed, so an empty fact still holds its line. Colours are given as
 * roles, which the row delegate maps to real ones. No state is kept between calls.
 */
#include "browser/views/GalleryFacts.h"

#include "core/DirectionControls.h"

namespace {

// Code points above 0xFFFF take two QChars, so such a result has size 2, not 1.
QString symbol(char32_t codePoint) {
    return QString::fromUcs4(&codePoint, 1);
}

QString withSymbol(char32_t codePoint, const QString& value) {
    return symbol(codePoint) + ' ' + value;
}

FactLine line(QString text) {
    return {std::move(text), FactColour::Label, false};
}

}  // namespace

FactColour statusColour(long pictureStatus) {
    if (pictureStatus == PictureStatusOK) return FactColour::Green;
    if (pictureStatus == PictureStatusMissing) return FactColour::Red;
    return FactColour::Brown;
}

// The record's own hilited flag decides here, not the view's selection state.
FactColour galleryNameColour(const PicInfo& picture) {
    return picture.hilited ? FactColour::Label : statusColour(picture.pictureStatus);
}

QList<FactLine> galleryInfo1(const PicInfo& p) {
    return {
        line(withSymbol(0x100215, WithDirectionControlsShown(p.folderString))),
        line(withSymbol(0x100902, WithDirectionControlsShown(p.volumeString))),
        line(QStringLiteral("Page %1 | %2").arg(p.pageNumberString, p.fileSizeString)),
        line(withSymbol(0x102BA8, p.scalingString) + " | " + withSymbol(0x101461, p.angleString)),
        line(withSymbol(0x1003C5, p.formatString) + " | " + withSymbol(0x100765, p.colorModelString)),
    };
}

QList<FactLine> galleryInfo2(const PicInfo& p, const QString& dimensions) {
    const QString printer = symbol(0x10039A) + ' ';
    const FactLine printing = p.suppressPrinting
                                  ? FactLine{printer + symbol(0x100184) + " Suppress printout", FactColour::Red, false}
                                  : line(printer + symbol(0x100185) + " Prints");
    return {
        {p.pictureStatusString, statusColour(p.pictureStatus), true},
        line(withSymbol(0x1009F9, QStringLiteral("%1 (%2)").arg(p.resolutionString, p.effectiveResolutionString))),
        line(withSymbol(0x1007C0, p.hasDimensions ? dimensions : p.dimensionsString)),
        line(withSymbol(0x100BED, p.layerString)),
        printing,
    };
}

QList<FactLine> galleryInfo3(const PicInfo& p) {
    return {
        line(withSymbol(0x10012F, p.defaultApplicationString)),
        line(withSymbol(0x101667, p.colorProfileString)),
        line(withSymbol(0x10042B, p.modifiedDateString)),
        line(epsSummary(p)),
    };
}

QString epsSummary(const PicInfo& p) {
    QString text;
    // The flags decide whether a part appears, the counts only what it says: 2 PostScript and 1
    // embedded font give "3 EPS font(s)".
    if (p.hasPostScriptFonts || p.hasEmbeddedFonts)
        text = QStringLiteral("%1 EPS font(s)").arg(p.postScriptFontsCount + p.embeddedFontsCount);
    if (p.hasCustomColors) {
        const QString colours = QStringLiteral("%1 EPS color(s)").arg(p.customColorsCount);
        text = text.isEmpty() ? colours : text + "; " + colours;
    }
    return text;
}

GalleryPathMenu galleryPathMenu(const PicInfo& p) {
    if (p.pictureInternalType != PictureInternalTypeExternalFile) return {{QStringLiteral("No External Path")}, false};
    GalleryPathMenu menu;
    // A missing or embedded picture still lists its path, but the menu is disabled.
    menu.enabled = p.pictureStatus != PictureStatusMissing && p.pictureStatus != PictureStatusEmbedded;
    // Prepending reverses the path: "/Jobs/Ads/a.tif" gives "a.tif", "Ads", "Jobs".
    for (const QString& level : p.filePathString.split('/', Qt::SkipEmptyParts))
        menu.items.prepend(WithDirectionControlsShown(level));
    return menu;
}

// With rows 2 and 5 selected, OpenWith on row 5 keeps both, PathPopUp on row 5 leaves only 5, and
// either button on row 7 gives only 7. A negative row clears the selection.
QList<int> gallerySelectionAfterRowButton(const QList<int>& selectedRows, int row, GalleryRowButton button) {
    if (row < 0) return {};
    const bool keepsSelection = button == GalleryRowButton::OpenWith || button == GalleryRowButton::RevealInFolder;
    if (keepsSelection && selectedRows.contains(row)) return selectedRows;
    return {row};
}
