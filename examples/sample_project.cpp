/*
 * Builds a fixed project as nested JSON: pictures go into boxes, boxes into spreads, spreads into
 * two layouts, and the layouts into the root object. A picture starts from the facts in its
 * PictureFile constant; one linked from the folder also gets its path and, if the file exists, its
 * real date and size, so the files must be written before this runs. The layout functions then
 * overwrite single fields to stage stale, lost, pasted and embedded pictures. Box ids are plain
 * literals that shadowOf, group and selection refer to, so renumbering a box means changing those
 * too.
 */
#include "sample_project.h"

#include "sample_catalog.h"

#include <QFileInfo>
#include <QJsonArray>

#include <optional>

namespace sample {

namespace {

// The 66 years from 1904 to 1970 hold 17 leap days: (66 * 365 + 17) * 86400 = 2082844800.
constexpr qint64 kSecondsFrom1904To1970 = 2082844800;

// Layer ids; a box's "layer" value must match an entry in its layout's "layers" list.
constexpr int kDefaultLayer = 1;
constexpr int kPicturesLayer = 2;

// Initialised by position, vertical value first: {24, 540, 88, 604} is a square of 64 points near
// the right edge.
struct Bounds {
    double top, left, bottom, right;
};

QJsonArray toJson(const Bounds& b) {
    return {b.top, b.left, b.bottom, b.right};
}

// The bounds are the picture's own unscaled size, starting at 0, 0; scale and angle are stored
// beside them and not applied.
QJsonObject pictureFacts(const PictureFile& file, double hScale, double vScale, double angle) {
    QJsonObject picture{
        {"fileType", file.fileType},
        {"resolution", file.dpi},
        {"bounds", toJson({0, 0, file.pointHeight(), file.pointWidth()})},
        {"scale", QJsonArray{hScale, vScale}},
        {"angle", angle},
    };
    if (file.colorModel) picture["colorModel"] = file.colorModel;
    return picture;
}

// A picture linked from "Links": its stored date and size are the file's own.
QJsonObject diskPicture(const QDir& links, const PictureFile& file, double hScale = 1, double vScale = 1,
                        double angle = 0) {
    QJsonObject picture = pictureFacts(file, hScale, vScale, angle);
    const QFileInfo info(links.absoluteFilePath(file.name));
    picture["path"] = info.absoluteFilePath();
    picture["source"] = "disk";
    // A missing file still gets its path and "disk" source, but no stored values; printLayout
    // fills them in by hand for the lost picture.
    if (info.exists()) {
        picture["storedDate"] = hostSeconds(info.lastModified());
        picture["storedSize"] = info.size();
    }
    return picture;
}

// An absent page or layer leaves its key out altogether: boxes on the master spread have no page,
// and those of the web layout no layer.
QJsonObject box(int id, const char* kind, std::optional<int> page, const Bounds& bounds,
                std::optional<int> layer = std::nullopt) {
    QJsonObject json{{"id", id}, {"kind", kind}, {"bounds", toJson(bounds)}};
    if (page) json["page"] = *page;
    if (layer) json["layer"] = *layer;
    return json;
}

QJsonObject pictureBox(int id, std::optional<int> page, const Bounds& bounds, const QJsonObject& picture,
                       std::optional<int> layer = kPicturesLayer) {
    QJsonObject json = box(id, "picture", page, bounds, layer);
    json["picture"] = picture;
    return json;
}

// The page count covers this spread alone, while a box's page number runs through the whole
// layout: the spread of two holds pages 2 and 3.
QJsonObject spread(int pages, const QJsonArray& boxes) {
    return {{"pages", pages}, {"boxes", boxes}};
}

QJsonObject printLayout(const QDir& links) {
    // Master spread 3: the logo in the page corner.
    const QJsonArray masterBoxes{
        pictureBox(100, std::nullopt, {24, 540, 88, 604}, diskPicture(links, kLogo, 0.25, 0.25), kDefaultLayer)};

    // Page 1: a captioned photo with its drop shadow and a rotated portrait.
    QJsonObject harbour = pictureBox(101, 1, {72, 72, 372, 472}, diskPicture(links, kHarbour, 0.5, 0.5));
    harbour["profile"] = QJsonObject{{"name1", "sRGB IEC61966-2.1"}, {"name2", ""}, {"flags", 0}};
    // Same picture and size as box 101, moved 6 points down and to the right.
    QJsonObject shadow = pictureBox(102, 1, {78, 78, 378, 478}, diskPicture(links, kHarbour, 0.5, 0.5));
    shadow["shadowOf"] = 101;
    const QJsonArray page1{
        harbour,
        shadow,
        pictureBox(103, 1, {420, 72, 660, 252}, diskPicture(links, kPortrait, 0.8, 1.2, 15)),
        box(104, "text", 1, {420, 300, 660, 540}, kDefaultLayer),
    };

    // Pages 2-3: a grouped pair, a turned map, a non-printing EPS and the PDF.
    QJsonObject brochure = pictureBox(111, 2, {72, 72, 288, 288}, diskPicture(links, kBrochure, 1.5, 1.5));
    QJsonObject diagram = pictureBox(112, 2, {300, 72, 516, 360}, diskPicture(links, kDiagram, 1, 1, -10));
    // Both members name the id of box 110, whose bounds just enclose them: from top 72 to bottom
    // 516 and from left 72 to right 360.
    brochure["group"] = 110;
    diagram["group"] = 110;
    QJsonObject photoEps = pictureBox(122, 3, {72, 72, 288, 360}, diskPicture(links, kPhoto));
    photoEps["suppressPrint"] = true;
    const QJsonArray pages2and3{
        box(110, "group", 2, {72, 72, 516, 360}),
        brochure,
        diagram,
        pictureBox(121, 3, {320, 72, 770, 522}, diskPicture(links, kMap, 1, 1, 90)),
        photoEps,
        pictureBox(123, 3, {72, 380, 576, 740}, diskPicture(links, kFlyer), kDefaultLayer),
    };

    // Page 4: the problem cases, plus a pasteboard duplicate of the portrait.
    QJsonObject lost = diskPicture(links, kLost);
    // Given in UTC so that the stored number does not vary with the machine's time zone.
    lost["storedDate"] = hostSeconds(QDateTime(QDate(2024, 1, 10), QTime(16, 45), Qt::UTC));
    lost["storedSize"] = 1624576;
    QJsonObject modified = diskPicture(links, kModified);
    // One week (604800 seconds) older and 4096 bytes larger than the real file, so neither value
    // matches it.
    modified["storedDate"] = modified["storedDate"].toInteger() - 7 * 24 * 3600;
    modified["storedSize"] = modified["storedSize"].toInteger() + 4096;
    // Built without diskPicture, so it has no path, date or size.
    QJsonObject pasted = pictureFacts(kPasted, 1, 1, 0);
    pasted["source"] = "nodisk";
    QJsonObject stamp = diskPicture(links, kStamp, 0.5, 0.5);
    stamp["source"] = "embedded";
    QJsonObject pasteboard = pictureBox(136, 10001, {100, 650, 280, 830}, diskPicture(links, kPortrait, 1.5, 1.5));
    pasteboard["ownerPage"] = 4;
    // Box 132 comes from box() and not pictureBox(), so it has no "picture" key at all: an empty
    // picture box.
    const QJsonArray page4{
        pictureBox(130, 4, {72, 72, 297, 372}, modified),
        pictureBox(131, 4, {72, 400, 288, 544}, lost),
        box(132, "picture", 4, {320, 72, 464, 216}, kPicturesLayer),
        pictureBox(133, 4, {320, 240, 560, 560}, pasted),
        pictureBox(134, 4, {600, 72, 700, 172}, stamp),
        pictureBox(135, 4, {600, 200, 700, 300}, diskPicture(links, kLogo, 0.39, 0.39)),
        pasteboard,
    };

    return {
        {"name", "Print"},
        {"horizontalUnit", 0},
        {"verticalUnit", 0},
        {"masterDisplay", false},
        {"layers", QJsonArray{QJsonObject{{"id", kDefaultLayer}, {"name", "Default"}},
                              QJsonObject{{"id", kPicturesLayer}, {"name", "Pictures"}}}},
        {"masterSpreads", QJsonArray{QJsonObject{{"boxes", masterBoxes}}}},
        {"spreads", QJsonArray{spread(1, page1), spread(2, pages2and3), spread(1, page4)}},
        {"selection", 101},
    };
}

// This layout lists no layers, so each box passes nullopt in place of pictureBox's default layer.
QJsonObject webLayout(const QDir& links) {
    const QJsonArray boxes{
        pictureBox(201, 1, {0, 0, 300, 400}, diskPicture(links, kHarbour, 0.5, 0.5), std::nullopt),
        pictureBox(202, 1, {0, 420, 128, 548}, diskPicture(links, kLogo, 0.5, 0.5), std::nullopt),
        pictureBox(203, 1, {320, 0, 572, 180}, diskPicture(links, kFlyer, 0.5, 0.5), std::nullopt),
    };
    return {
        {"name", "Web"},
        {"horizontalUnit", 4},
        {"verticalUnit", 4},
        {"masterDisplay", false},
        {"spreads", QJsonArray{spread(1, boxes)}},
        {"selection", 0},
    };
}

}  // namespace

qint64 hostSeconds(const QDateTime& time) {
    return time.toSecsSinceEpoch() + kSecondsFrom1904To1970;
}

QJsonObject buildSampleProject(const QDir& links) {
    return {
        {"format", "xthost-project"},
        {"version", 1},
        {"name", "Sample Project"},
        {"layouts", QJsonArray{printLayout(links), webLayout(links)}},
    };
}

}  // namespace sample
