// The facts the browser can show, sort by or select by, and the fourteen
// list columns that show them. Pure logic: no widgets.
#pragma once

#include "core/PicInfo.h"

#include <QString>
#include <Qt>

class PictureInventory;
class PreferenceAccess;

// Codes of the attribute table. Any code outside 2..23 behaves like None.
enum PictureAttribute : long {
    PictureAttributeNone = 0,
    PictureAttributeSeparator = 1,
    PictureAttributeAngle = 2,
    PictureAttributeProfile = 3,
    PictureAttributeApplication = 4,
    PictureAttributeDimensions = 5,
    PictureAttributeEffectiveResolution = 6,
    PictureAttributeEPSColors = 7,
    PictureAttributeEPSFonts = 8,
    PictureAttributeFolder = 9,
    PictureAttributeFormat = 10,
    PictureAttributeLayer = 11,
    PictureAttributeName = 12,
    PictureAttributeModel = 13,
    PictureAttributeModified = 14,
    PictureAttributePage = 15,
    PictureAttributePath = 16,
    PictureAttributePrintStatus = 17,
    PictureAttributeResolution = 18,
    PictureAttributeScaling = 19,
    PictureAttributeSize = 20,
    PictureAttributeStatus = 21,
    PictureAttributeThumb = 22,
    PictureAttributeVolume = 23,
};

// What a list cell draws: 0..20 a text, Thumbnail the picture, Nothing an
// empty cell. Numbered as the attribute table numbers them.
enum ColumnContentIndex : long {
    ColumnContentThumbnail = 21,
    ColumnContentNothing = 22,
};

// `dimensionsUnits` setting: how dimension texts are written.
enum DimensionUnits : long {
    DimensionUnitsDocument = 1,
    DimensionUnitsInches = 3,
    DimensionUnitsMillimetres = 4,
    DimensionUnitsCentimetres = 5,
    DimensionUnitsPoints = 6,
    DimensionUnitsPicas = 7,
};

// The host's measurement codes of a layout.
enum DocumentUnit : long {
    DocumentUnitInches = 0,
    DocumentUnitMillimetres = 1,
    DocumentUnitPicas = 3,
    DocumentUnitPoints = 4,
    DocumentUnitInchesDecimal = 5,
    DocumentUnitCiceros = 6,
    DocumentUnitCentimetres = 7,
    DocumentUnitAgates = 10,
};

// How a Select comparison treats an attribute's value.
enum class AttributeValueKind { Text, Number, Date };

// Column header and menu title; empty for None, the separator and unknown codes.
QString attributeTitle(long code);
// ColumnContentNothing for codes outside 2..23.
long columnContentIndexForAttribute(long code);
// Horizontal alignment of a list cell's text.
Qt::Alignment alignmentForAttribute(long code);
// Codes outside 2..23 compare their file names, as text.
AttributeValueKind valueKindForAttribute(long code);

// ---- Dimension text ---------------------------------------------------------

struct DimensionUnitsChoice {
    long dimensionsUnits = DimensionUnitsDocument;
    long horizontalUnit = DocumentUnitInches;  // of the layout, for document units
    long verticalUnit = DocumentUnitInches;
};

// The `dimensionsUnits` setting with the units of the inventory's layout.
DimensionUnitsChoice currentDimensionUnits(const PreferenceAccess& settings, const PictureInventory& inventory);

// "1.0 in × 2.0 in" for a size in points; a side whose unit has no text
// (document units 2, 8, 9) is empty. A stored units value that the units
// pull-down never writes falls back to document units.
QString formattedDimensionsString(long width, long height, const DimensionUnitsChoice& units);

// ---- List cells and columns ----------------------------------------------------

// The text of a list cell showing `code` for the record; empty where the cell
// shows nothing or the thumbnail.
QString listCellText(const PicInfo& record, long code, const DimensionUnitsChoice& units);
QString listCellText(const PicInfo& record, long code, const PreferenceAccess& settings,
                     const PictureInventory& inventory);  // current units

inline constexpr int kListColumnCount = 14;

// "K_COLUMN_1" … "K_COLUMN_14" for column index 0..13.
QString listColumnIdentifier(int column);
// The attribute code a column shows (setting optionsColumn<column + 1>);
// PictureAttributeNone for an index outside 0..13.
long columnOption(const PreferenceAccess& settings, int column);
// The content index a column draws, by its option.
long GetColumnAttributeIndex(const PreferenceAccess& settings, int column);
// The header title of a column, by its option.
QString listColumnTitle(const PreferenceAccess& settings, int column);
bool columnHasThumbAttribute(const PreferenceAccess& settings, int column);
bool columnHasNoneAttribute(const PreferenceAccess& settings, int column);
