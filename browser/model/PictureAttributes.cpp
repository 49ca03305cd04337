/*
 * Describes the list's attributes and produces the text of its cells and columns. One table,
 * indexed by attribute code, supplies titles, content indexes, alignments and value kinds, and
 * codes outside it get neutral defaults. Cell texts are mostly taken ready-made from the picture
 * record; dimensions are formatted here in a fixed unit or in the document's own units. The column
 * functions read a column's code from the settings on each call and pass it to the table lookups,
 * so a changed setting shows at the next call.
 */
#include "browser/model/PictureAttributes.h"

#include "core/PictureInventory.h"
#include "core/ProgramState.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"

#include <QLocale>

#include <array>

namespace {

// What the list needs to know about one attribute. The kind also steers sorting, so it must agree
// with the field that sortRecordFor fills for the same code.
struct AttributeRow {
    const char* title;
    long contentIndex;
    Qt::Alignment alignment;
    AttributeValueKind kind;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr auto kText = AttributeValueKind::Text;
constexpr auto kNumber = AttributeValueKind::Number;

// The table has 23 - 2 + 1 = 22 rows, and a row is found by its position alone. A new code
// therefore needs its row at the matching place. The compiler refuses surplus rows but fills
// missing ones with zeros and a null title.
constexpr long kFirstCode = PictureAttributeAngle;
constexpr long kLastCode = PictureAttributeVolume;

// Codes 2..23 in order.
const std::array<AttributeRow, kLastCode - kFirstCode + 1> kAttributes = {{
    {"Angle", 0, kRight, kNumber},
    {"Profile", 1, kCentre, kText},
    {"Application", 2, kCentre, kText},
    {"Dimensions", 3, kCentre, kNumber},
    {"Eff Resolution", 4, kRight, kNumber},
    {"EPS Colors", 5, kCentre, kNumber},
    {"EPS Fonts", 6, kCentre, kNumber},
    {"Folder", 7, kLeft, kText},
    {"Format", 8, kCentre, kText},
    {"Layer", 9, kCentre, kText},
    {"Name", 10, kLeft, kText},
    {"Model", 11, kCentre, kText},
    {"Modified", 12, kLeft, AttributeValueKind::Date},
    {"Page", 13, kCentre, kNumber},
    {"Path", 14, kLeft, kText},
    {"Print Status", 15, kCentre, kText},
    {"Resolution", 16, kRight, kNumber},
    {"Scaling", 17, kCentre, kNumber},
    {"Size", 18, kRight, kNumber},
    {"Status", 19, kCentre, kText},
    {"Thumb", 21, kCentre, kText},
    {"Volume", 20, kLeft, kText},
}};

bool inTable(long code) {
    return code >= kFirstCode && code <= kLastCode;
}

const AttributeRow* rowFor(long code) {
    // Code 2 is row 0 and code 23 is row 21. The content index is a separate number: Thumb in row
    // 20 has 21 and Volume in row 21 has 20, so neither can be derived from the other.
    return inTable(code) ? &kAttributes[code - kFirstCode] : nullptr;
}

struct UnitFormat {
    double factorPerPoint;  // 0: keep points as they are
    const char* suffix;
};

// Unit of one side by the host's measurement code; none for codes without a text.
const UnitFormat* unitFormat(long documentUnit) {
    static const UnitFormat inches{0.0138888889, " in"};
    static const UnitFormat millimetres{0.352777778, " mm"};
    static const UnitFormat picas{0.0833333333, "p"};
    static const UnitFormat points{0, " pt"};
    static const UnitFormat ciceros{0.0781923408, "c"};
    static const UnitFormat centimetres{0.0352777778, " cm"};
    static const UnitFormat agates{0.1944, " ag"};
    // Both inch codes share one format, so decimal and ordinary inches look alike in the list.
    switch (documentUnit) {
        case DocumentUnitInches:
        case DocumentUnitInchesDecimal:
            return &inches;
        case DocumentUnitMillimetres:
            return &millimetres;
        case DocumentUnitPicas:
            return &picas;
        case DocumentUnitPoints:
            return &points;
        case DocumentUnitCiceros:
            return &ciceros;
        case DocumentUnitCentimetres:
            return &centimetres;
        case DocumentUnitAgates:
            return &agates;
        default:
            return nullptr;
    }
}

QString sideText(long lengthInPoints, long documentUnit) {
    const UnitFormat* unit = unitFormat(documentUnit);
    // A unit without a format gives an empty side, and formattedDimensionsString then shows little
    // more than the multiplication sign.
    if (!unit) return QString();
    float value = static_cast<float>(lengthInPoints);
    // 144 points in inches are 144 × 0.0138888889, about 2, shown as "2.0 in". Points skip the
    // multiplication because their factor of 0 is a marker and would turn every length into 0.
    if (unit->factorPerPoint != 0) value = static_cast<float>(static_cast<double>(value) * unit->factorPerPoint);
    // The default locale chooses the decimal sign, so the same side can read "2.0 in" or "2,0 in".
    // Such text suits display, not comparison, and sorting uses the width and height instead.
    return QLocale().toString(static_cast<double>(value), 'f', 1) + QLatin1String(unit->suffix);
}

// Both sides' units for a fixed units choice; -1 for document units.
long fixedDocumentUnit(long dimensionsUnits) {
    switch (dimensionsUnits) {
        case DimensionUnitsInches:
            return DocumentUnitInches;
        case DimensionUnitsMillimetres:
            return DocumentUnitMillimetres;
        case DimensionUnitsCentimetres:
            return DocumentUnitCentimetres;
        case DimensionUnitsPoints:
            return DocumentUnitPoints;
        case DimensionUnitsPicas:
            return DocumentUnitPicas;
        default:
            // Ciceros and agates have no fixed choice, so they appear just when the document
            // itself measures in them.
            return -1;
    }
}

// Columns count from 0 here, while the settings keys and column identifiers count from 1.
bool columnInRange(int column) {
    return column >= 0 && column < kListColumnCount;
}

}  // namespace

QString attributeTitle(long code) {
    const AttributeRow* row = rowFor(code);
    return row ? QString::fromLatin1(row->title) : QString();
}

long columnContentIndexForAttribute(long code) {
    const AttributeRow* row = rowFor(code);
    return row ? row->contentIndex : ColumnContentNothing;
}

Qt::Alignment alignmentForAttribute(long code) {
    const AttributeRow* row = rowFor(code);
    return row ? row->alignment : kLeft;
}

AttributeValueKind valueKindForAttribute(long code) {
    const AttributeRow* row = rowFor(code);
    // Text for an unknown code agrees with sortRecordFor, which gives the file name in that case.
    return row ? row->kind : kText;
}

DimensionUnitsChoice currentDimensionUnits(const PreferenceAccess& settings, const PictureInventory& inventory) {
    DimensionUnitsChoice units;
    units.dimensionsUnits = settings.get(SettingsKey::dimensionsUnits);
    // The two directions are kept apart because a document may measure its width and height in
    // different units.
    units.horizontalUnit = inventory.docStatus.horizontalUnit;
    units.verticalUnit = inventory.docStatus.verticalUnit;
    return units;
}

QString formattedDimensionsString(long width, long height, const DimensionUnitsChoice& units) {
    const long fixed = fixedDocumentUnit(units.dimensionsUnits);
    // A fixed choice applies to both sides; otherwise each side uses its own document unit. With a
    // choice of inches, 144 by 72 points give "2.0 in × 1.0 in" whatever the document uses. The
    // test relies on unit codes not being negative, since -1 stands for no fixed choice.
    const long horizontal = fixed >= 0 ? fixed : units.horizontalUnit;
    const long vertical = fixed >= 0 ? fixed : units.verticalUnit;
    return sideText(width, horizontal) + QStringLiteral(" \u00D7 ") + sideText(height, vertical);
}

QString listCellText(const PicInfo& r, long code, const DimensionUnitsChoice& units) {
    // This overload depends on its arguments and the default locale alone, so a caller drawing
    // many cells can fetch the units once and pass them each time.
    switch (code) {
        case PictureAttributeAngle:
            return r.angleString;
        case PictureAttributeProfile:
            return r.colorProfileString;
        case PictureAttributeApplication:
            return r.defaultApplicationString;
        case PictureAttributeDimensions:
            // Without known dimensions the record's own text is shown instead of a calculated 0 by
            // 0.
            return r.hasDimensions ? formattedDimensionsString(r.width, r.height, units) : r.dimensionsString;
        case PictureAttributeEffectiveResolution:
            return r.effectiveResolutionString;
        // The counts are only meaningful once the EPS comments were read.
        case PictureAttributeEPSColors:
            // The dash separates an unknown count from a known one of zero, which shows as "0".
            return r.hasCustomColors ? QString::number(r.customColorsCount) : QStringLiteral("-");
        case PictureAttributeEPSFonts:
            // Either flag is enough, since the total is shown as one number for both sorts of
            // fonts.
            return r.hasPostScriptFonts || r.hasEmbeddedFonts ? QString::number(r.totalEPSFontsValue())
                                                              : QStringLiteral("-");
        case PictureAttributeFolder:
            return r.folderString;
        case PictureAttributeFormat:
            return r.formatString;
        case PictureAttributeLayer:
            return r.layerString;
        case PictureAttributeName:
            return r.fileNameString;
        case PictureAttributeModel:
            return r.colorModelString;
        case PictureAttributeModified:
            return r.modifiedDateString;
        case PictureAttributePage:
            return r.pageNumberString;
        case PictureAttributePath:
            return r.filePathString;
        case PictureAttributePrintStatus:
            return r.suppressPrintingString;
        case PictureAttributeResolution:
            return r.resolutionString;
        case PictureAttributeScaling:
            return r.scalingString;
        case PictureAttributeSize:
            return r.fileSizeString;
        case PictureAttributeStatus:
            return r.pictureStatusString;
        case PictureAttributeVolume:
            return r.volumeString;
        default:
            return QString();  // None, separator, Thumb (an image) and unknown codes
    }
}

QString listCellText(const PicInfo& record, long code, const PreferenceAccess& settings,
                     const PictureInventory& inventory) {
    // Reading the settings is only worth it for the one attribute that uses them.
    if (code == PictureAttributeDimensions)
        return listCellText(record, code, currentDimensionUnits(settings, inventory));
    // The other attributes ignore the units, so default ones serve to reach the shared overload.
    return listCellText(record, code, DimensionUnitsChoice{});
}

QString listColumnIdentifier(int column) {
    // Column 0 becomes K_COLUMN_1, in step with the key number used in columnOption.
    return QStringLiteral("K_COLUMN_%1").arg(column + 1);
}

long columnOption(const PreferenceAccess& settings, int column) {
    // A column out of range is answered as None before a settings key is formed for it. Callers
    // thus get an empty title and the content index for nothing without a check of their own.
    if (!columnInRange(column)) return PictureAttributeNone;
    return settings.get(SettingsKey::optionsColumn(column + 1));
}

long GetColumnAttributeIndex(const PreferenceAccess& settings, int column) {
    return columnContentIndexForAttribute(columnOption(settings, column));
}

QString listColumnTitle(const PreferenceAccess& settings, int column) {
    return attributeTitle(columnOption(settings, column));
}

bool columnHasThumbAttribute(const PreferenceAccess& settings, int column) {
    return columnInRange(column) && columnOption(settings, column) == PictureAttributeThumb;
}

bool columnHasNoneAttribute(const PreferenceAccess& settings, int column) {
    // The range test matters here: columnOption also answers None for a column that does not
    // exist, which would otherwise pass for an existing column set to None.
    return columnInRange(column) && columnOption(settings, column) == PictureAttributeNone;
}
