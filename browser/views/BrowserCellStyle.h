// How the list's text cells and the grid's names are drawn: size, weight and
// the colour role of the text (the views turn a role into a palette colour,
// so the export and the dark and light windows read the same rules).
#pragma once

#include <QColor>

class QPalette;

enum class CellTextRole {
    Label,           // ordinary text
    SecondaryLabel,  // the grid's names
    Selected,        // white on the selection's background
    Printed,         // black, while the list is drawn for the PDF export
    Missing,         // red (a missing picture's status)
    Changed,         // brown (a modified or embedded picture's status)
};

struct CellTextStyle {
    CellTextRole role = CellTextRole::Label;
    bool bold = false;
    int pointSize = 11;
};

// The text of list cell with content index `contentIndex` for a picture of
// `pictureStatus`, on a selected row or not, at row height `rowSize`.
CellTextStyle listCellTextStyle(long contentIndex, long pictureStatus, bool selected, bool exporting, long rowSize);
// 9 pt below rows of 20, 10 pt below 40, else 11 pt.
int listCellPointSize(long rowSize);
// The list shows the file path as the tooltip of the Name, Path, Status and
// Thumb columns.
bool listCellShowsPathToolTip(long contentIndex);
// The background of a selected list row.
QColor listSelectedRowBackground();

// A grid picture's name under its square at row size `rowSize`.
CellTextStyle gridNameTextStyle(long rowSize, bool exporting);
// The frame drawn around a selected grid picture.
QColor gridSelectionFrameColor(bool darkMode);

QColor colorForCellTextRole(CellTextRole role, const QPalette& palette);
