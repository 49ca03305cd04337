#pragma once

// The rows of the info panel's table: four groups under chevron titles, the
// rows of one picture or the placeholder rows of no or several pictures.
// Pure: the caller passes the record, the groups' open states (settings
// `leftPanelShowGeneralInfo`, `leftPanelShowDefaultApp`,
// `leftPanelShowEPSInfo`, `leftPanelShowMetadata`), the dimensions text in
// the chosen units and the picture's metadata values once they are read.

#include "core/PicInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

struct DimensionUnitsChoice;

enum InfoRowType : int {
    InfoRowTitle = 0,   // group title with its chevron
    InfoRowStatus = 1,  // value coloured by `status`
    InfoRowText = 3,
    InfoRowSpacer = 4,           // empty row after a group
    InfoRowDimensions = 5,       // with the dimension-units pull-down
    InfoRowPrintout = 6,         // with the print/suppress pull-down
    InfoRowPostScriptFonts = 7,  // with a pull-down of the names
    InfoRowEmbeddedFonts = 8,
    InfoRowCustomColors = 9,
};

enum InfoGroup : int {
    InfoGroupGeneral = 0,
    InfoGroupDefaultApp = 1,
    InfoGroupEPS = 2,
    InfoGroupMetadata = 3,
};

struct InfoRow {
    QString text;  // a title's text; else "\t" label "\t" value
    int type = InfoRowText;
    int titleType = -1;  // titles: the InfoGroup
    bool titleIsOpen = false;
    long status = 0;  // status row: the picture's `pictureStatus`
    bool hasPostScriptFonts = false;
    bool hasEmbeddedFonts = false;
    bool hasCustomColors = false;

    // The pieces of `text` between the tabs; empty when there are none.
    QString label() const;
    QString value() const;  // also what "copy value" puts on the clipboard
};

struct InfoGroupsOpen {
    bool general = true;
    bool defaultApp = true;
    bool eps = true;
    bool metadata = true;

    bool isOpen(int group) const;
};

struct PictureInfoInput {
    const PicInfo* picture = nullptr;
    QString dimensionsText;  // see dimensionsRowValue
    // The 23 values of the metadata rows (metadataRowValues); empty while they
    // are still being read, which shows empty values.
    QStringList metadataValues;
};

inline constexpr int kMetadataRowCount = 23;

// The title of a group ("General Image Info" …).
QString infoGroupTitle(int group);

// The rows of one picture. A missing picture's metadata rows read "-"
// whatever was read.
std::vector<InfoRow> buildPictureInfoList(const PictureInfoInput& input, const InfoGroupsOpen& open);
// The rows shown when no picture or several are selected: the titles, and
// empty values under the first three groups when they are open.
std::vector<InfoRow> buildNoneAndMultipleSelectionList(const InfoGroupsOpen& open);

// The dimensions value: the size in the chosen units when the picture has
// one, else its own dimensions text.
QString dimensionsRowValue(const PicInfo& picture, const DimensionUnitsChoice& units);

// "No Selection" or "Multiple Selection"; empty for exactly one picture.
QString selectionPlaceholderText(qsizetype selectedCount);

// The warning a title row offers while EPS fonts and colours are not read.
bool showsEpsPreferenceWarning(const InfoRow& row, bool readAdditionalEPSInfo);
QString epsPreferenceWarningMessage();
QString epsPreferenceWarningInformativeText();
QString epsPreferenceWarningTurnOnButton();
