/*
 * Turns one picture's record, or the lack of one, into a flat vector of rows for a table. Both
 * builders walk the groups in the same order and append through the helpers in the anonymous
 * namespace: a title first, then the group's rows if it is open, then as a rule a spacer. Label
 * and value travel in one tab-separated string, which InfoRow splits again on request. No state is
 * kept between calls, so a changed group or selection needs a new build.
 */
#include "browser/info/PictureInfoRows.h"

#include "browser/model/PictureAttributes.h"

namespace {

// The leading tab makes field 0 empty, so the label is field 1 and the value field 2. "Page" with
// "12" becomes "\tPage \t12"; the space before the second tab stays part of what label() returns.
QString rowText(const char* label, const QString& value) {
    return QLatin1Char('\t') + QString::fromUtf8(label) + QStringLiteral(" \t") + value;
}

void addRow(std::vector<InfoRow>& rows, const char* label, const QString& value, int type = InfoRowText) {
    InfoRow row;
    row.text = rowText(label, value);
    row.type = type;
    rows.push_back(std::move(row));
}

// A title's text holds no tabs, so label() and value() are empty for it; titleType is what ties
// the row to its group.
void addTitle(std::vector<InfoRow>& rows, int group, bool open) {
    InfoRow row;
    row.text = infoGroupTitle(group);
    row.type = InfoRowTitle;
    row.titleType = group;
    row.titleIsOpen = open;
    rows.push_back(std::move(row));
}

void addSpacer(std::vector<InfoRow>& rows) {
    InfoRow row;
    row.type = InfoRowSpacer;
    rows.push_back(std::move(row));
}

// Values of the general group; a null picture gives the placeholder's empty values.
struct GeneralValue {
    const char* label;
    int type;
    QString PicInfo::*text;
};

// The order here is the order on screen. A null member pointer marks the row whose value comes
// from the input's dimensionsText instead of the record. Status has to stay last, because
// addGeneralRows sets the status on the last row it added.
const GeneralValue kGeneralRows[] = {
    {"Page", InfoRowText, &PicInfo::pageNumberString},
    {"Scale", InfoRowText, &PicInfo::scalingString},
    {"Angle", InfoRowText, &PicInfo::angleString},
    {"Size", InfoRowText, &PicInfo::fileSizeString},
    {"Dimensions", InfoRowDimensions, nullptr},
    {"Modified", InfoRowText, &PicInfo::modifiedDateString},
    {"Format", InfoRowText, &PicInfo::formatString},
    {"Space", InfoRowText, &PicInfo::colorModelString},
    {"Resolution", InfoRowText, &PicInfo::resolutionString},
    {"Eff. Resol.", InfoRowText, &PicInfo::effectiveResolutionString},
    {"Layer", InfoRowText, &PicInfo::layerString},
    {"Printout", InfoRowPrintout, &PicInfo::suppressPrintingString},
    {"Status", InfoRowStatus, &PicInfo::pictureStatusString},
};

void addGeneralRows(std::vector<InfoRow>& rows, const PictureInfoInput* input) {
    for (const GeneralValue& g : kGeneralRows) {
        QString value;
        if (input) value = g.text ? input->picture->*g.text : input->dimensionsText;
        addRow(rows, g.label, value, g.type);
    }
    // Relies on the loop having just appended the Status row; a null input leaves the neutral
    // status 0.
    rows.back().status = input ? input->picture->pictureStatus : 0;
}

struct EpsList {
    const char* label;
    int type;
    QStringList PicInfo::*names;
    bool PicInfo::*has;
    bool InfoRow::*flag;
};

const EpsList kEpsRows[] = {
    {"PS fonts", InfoRowPostScriptFonts, &PicInfo::postScriptFontsArray, &PicInfo::hasPostScriptFonts,
     &InfoRow::hasPostScriptFonts},
    {"Embedded", InfoRowEmbeddedFonts, &PicInfo::embeddedFontsArray, &PicInfo::hasEmbeddedFonts,
     &InfoRow::hasEmbeddedFonts},
    {"Colors", InfoRowCustomColors, &PicInfo::customColorsArray, &PicInfo::hasCustomColors, &InfoRow::hasCustomColors},
};

// The picture's flag, not the length of its list, decides between a count and "n/a": a set flag
// with two names gives "2", a cleared one gives "n/a" whatever the list holds. With no picture the
// value stays empty and the row's flag false.
void addEpsRows(std::vector<InfoRow>& rows, const PicInfo* picture) {
    for (const EpsList& e : kEpsRows) {
        const bool has = picture && picture->*e.has;
        QString value;
        if (picture) value = has ? QString::number((picture->*e.names).size()) : QStringLiteral("n/a");
        addRow(rows, e.label, value, e.type);
        rows.back().*e.flag = has;
    }
}

// Position is the only link between a label and its value: entry i is paired with
// metadataValues[i], so a reordering here must be matched by whatever fills that list.
const char* const kMetadataLabels[kMetadataRowCount] = {
    "Profile",     "Created",      "Camera",    "Model",      "F number", "Focal len",  "ISO speed", "Exposure",
    "Aperture",    "Latitude",     "Longitude", "Copyright",  "Software", "Keywords",   "Title",     "Headline",
    "Description", "Instructions", "City",      "State/Prov", "Country",  "Where from", "Comments",
};

}  // namespace

QString InfoRow::label() const {
    return text.section(QLatin1Char('\t'), 1, 1);
}

QString InfoRow::value() const {
    return text.section(QLatin1Char('\t'), 2, 2);
}

bool InfoGroupsOpen::isOpen(int group) const {
    switch (group) {
        case InfoGroupGeneral:
            return general;
        case InfoGroupDefaultApp:
            return defaultApp;
        case InfoGroupEPS:
            return eps;
        case InfoGroupMetadata:
            return metadata;
        default:
            return false;
    }
}

QString infoGroupTitle(int group) {
    switch (group) {
        case InfoGroupGeneral:
            return QStringLiteral("General Image Info");
        case InfoGroupDefaultApp:
            return QStringLiteral("Default App");
        case InfoGroupEPS:
            return QStringLiteral("EPS Fonts & Colors");
        case InfoGroupMetadata:
            return QStringLiteral("Image Metadata");
        default:
            return {};
    }
}

// Titles appear even for closed groups, and the first three groups keep their spacer when closed,
// while the metadata spacer comes only with open rows. All closed gives 4 titles and 3 spacers, 7
// rows; all open gives 15 + 4 + 5 + 25 = 49.
std::vector<InfoRow> buildPictureInfoList(const PictureInfoInput& input, const InfoGroupsOpen& open) {
    if (!input.picture) return buildNoneAndMultipleSelectionList(open);
    const PicInfo& picture = *input.picture;
    std::vector<InfoRow> rows;
    addTitle(rows, InfoGroupGeneral, open.general);
    if (open.general) addGeneralRows(rows, &input);
    addSpacer(rows);

    addTitle(rows, InfoGroupDefaultApp, open.defaultApp);
    if (open.defaultApp) {
        addRow(rows, "Name", picture.defaultApplicationString);
        addRow(rows, "Version", picture.defaultApplicationVersionString);
    }
    addSpacer(rows);

    addTitle(rows, InfoGroupEPS, open.eps);
    if (open.eps) addEpsRows(rows, &picture);
    addSpacer(rows);

    addTitle(rows, InfoGroupMetadata, open.metadata);
    if (open.metadata) {
        // The missing status is tested before the values, so values that were read earlier can't
        // show. Otherwise the index check lets an empty or short list leave the remaining rows
        // blank instead of reading past its end.
        const bool missing = picture.pictureStatus == PictureStatusMissing;
        for (int i = 0; i < kMetadataRowCount; ++i) {
            QString value;
            if (missing)
                value = QStringLiteral("-");
            else if (i < input.metadataValues.size())
                value = input.metadataValues[i];
            addRow(rows, kMetadataLabels[i], value);
        }
        addSpacer(rows);
    }
    return rows;
}

// Mirrors the order of buildPictureInfoList so the groups keep their places when the selection
// changes. The metadata group is only a title here, even when open, with no rows or spacer after
// it: all open gives 15 + 4 + 5 + 1 = 25 rows.
std::vector<InfoRow> buildNoneAndMultipleSelectionList(const InfoGroupsOpen& open) {
    std::vector<InfoRow> rows;
    addTitle(rows, InfoGroupGeneral, open.general);
    if (open.general) addGeneralRows(rows, nullptr);
    addSpacer(rows);
    addTitle(rows, InfoGroupDefaultApp, open.defaultApp);
    if (open.defaultApp) {
        addRow(rows, "Name", QString());
        addRow(rows, "Version", QString());
    }
    addSpacer(rows);
    addTitle(rows, InfoGroupEPS, open.eps);
    if (open.eps) addEpsRows(rows, nullptr);
    addSpacer(rows);
    addTitle(rows, InfoGroupMetadata, open.metadata);
    return rows;
}

// Width and height are used only when hasDimensions is set; without it the units have no effect on
// the text.
QString dimensionsRowValue(const PicInfo& picture, const DimensionUnitsChoice& units) {
    if (!picture.hasDimensions) return picture.dimensionsString;
    return formattedDimensionsString(picture.width, picture.height, units);
}

QString selectionPlaceholderText(qsizetype selectedCount) {
    if (selectedCount == 1) return {};
    return selectedCount == 0 ? QStringLiteral("No Selection") : QStringLiteral("Multiple Selection");
}

// A closed EPS group never qualifies, since its rows are not on show.
bool showsEpsPreferenceWarning(const InfoRow& row, bool readAdditionalEPSInfo) {
    return row.type == InfoRowTitle && row.titleType == InfoGroupEPS && row.titleIsOpen && !readAdditionalEPSInfo;
}

QString epsPreferenceWarningMessage() {
    return QStringLiteral("'Read Additional EPS Info' Lumora preference is OFF.");
}

QString epsPreferenceWarningInformativeText() {
    return QStringLiteral("Turn it on to display embedded EPS fonts and colors.");
}

QString epsPreferenceWarningTurnOnButton() {
    return QStringLiteral("Turn 'Read Additional EPS Info' On");
}
