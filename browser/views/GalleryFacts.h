#pragma once

// What a gallery row says about a picture: the name's colour, the three
// blocks of fact lines and the path pull-down. Texts keep the symbol font's
// private-use characters; the cell draws them as icons.

#include "core/PicInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class FactColour { Label, Green, Red, Brown };

struct FactLine {
    QString text;
    FactColour colour = FactColour::Label;
    bool bold = false;

    bool operator==(const FactLine&) const = default;
};

// Green for OK, red for Missing, brown for every other status.
FactColour statusColour(long pictureStatus);
// A selected row draws its name in the label colour.
FactColour galleryNameColour(const PicInfo& picture);

// Folder, volume, page and size, scaling and angle, format and colour model.
QList<FactLine> galleryInfo1(const PicInfo& picture);
// Status, resolutions, dimensions, layer, printing. `dimensions` is the
// pixel size in the list's units, used when the picture has dimensions.
QList<FactLine> galleryInfo2(const PicInfo& picture, const QString& dimensions);
// Default application, colour profile, modification date, EPS summary.
QList<FactLine> galleryInfo3(const PicInfo& picture);
// "3 EPS font(s); 3 EPS color(s)", or empty for a picture with neither.
QString epsSummary(const PicInfo& picture);

struct GalleryPathMenu {
    QStringList items;  // from the file itself up to the folder below "/"
    bool enabled = false;
};
GalleryPathMenu galleryPathMenu(const PicInfo& picture);

// The rows selected after a row button is clicked. The open-with and reveal
// buttons keep a selection that holds the row; every other button (and a
// row outside the selection) selects the row alone.
enum class GalleryRowButton { OpenWith, RevealInFolder, RevealInDocument, PathPopUp };
QList<int> gallerySelectionAfterRowButton(const QList<int>& selectedRows, int row, GalleryRowButton button);
