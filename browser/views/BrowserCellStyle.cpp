/*
 * Turns the state of a cell (column, picture status, selection, export, row height) into a text
 * style, and a style's role into a colour. Nothing is stored between calls.
 */
#include "browser/views/BrowserCellStyle.h"

#include "core/PicInfo.h"
#include "ui/Appearance.h"

#include <QPalette>

namespace {

constexpr long kStatusContentIndex = 19;

}  // namespace

int listCellPointSize(long rowSize) {
    if (rowSize < 20) return 9;
    if (rowSize < 40) return 10;
    return 11;
}

CellTextStyle listCellTextStyle(long contentIndex, long pictureStatus, bool selected, bool exporting, long rowSize) {
    CellTextStyle style;
    style.pointSize = listCellPointSize(rowSize);
    // Selection goes before export, so a selected row keeps its white text even while exporting.
    style.role = selected ? CellTextRole::Selected : exporting ? CellTextRole::Printed : CellTextRole::Label;
    if (contentIndex != kStatusContentIndex) return style;
    const bool missing = pictureStatus == PictureStatusMissing;
    const bool changed = pictureStatus == PictureStatusModified || pictureStatus == PictureStatusEmbedded;
    if (!missing && !changed) return style;
    style.bold = true;
    // A selected status cell stays white and shows its state by bold text alone. When not
    // selected, the status colour replaces the export's black as well.
    if (!selected) style.role = missing ? CellTextRole::Missing : CellTextRole::Changed;
    return style;
}

bool listCellShowsPathToolTip(long contentIndex) {
    return contentIndex == 10 || contentIndex == 14 || contentIndex == kStatusContentIndex || contentIndex == 21;
}

QColor listSelectedRowBackground() {
    return QColor::fromHsvF(0.6f, 0.7f, 1.0f, 1.0f);
}

CellTextStyle gridNameTextStyle(long rowSize, bool exporting) {
    // Rows of 180 and more get bold 10 point names, smaller ones regular 9 point.
    const bool large = rowSize > 179;
    return {exporting ? CellTextRole::Printed : CellTextRole::SecondaryLabel, large, large ? 10 : 9};
}

QColor gridSelectionFrameColor(bool darkMode) {
    return darkMode ? QColor::fromRgbF(0.95f, 0.95f, 0.95f, 0.9f) : QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.8f);
}

QColor colorForCellTextRole(CellTextRole role, const QPalette& palette) {
    switch (role) {
        case CellTextRole::Label:
            return labelColor(palette);
        case CellTextRole::SecondaryLabel:
            return palette.color(QPalette::PlaceholderText);
        case CellTextRole::Selected:
            return Qt::white;
        case CellTextRole::Printed:
            return Qt::black;
        case CellTextRole::Missing:
            return QColor(255, 59, 48);
        case CellTextRole::Changed:
            return QColor(162, 132, 94);
    }
    // Reached by a value outside the enumeration, which is drawn as ordinary text.
    return labelColor(palette);
}
