#pragma once

// Reads the document-structuring comments of an EPS file: bounding box,
// image-data facts, named fonts, custom colours and embedded subset fonts.
// The parser is pure (bytes in, facts out); readEpsFile adds the file access.

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

// One list comment. `found` tells the caller to replace its list even when no
// name was added (a deferred "(atend)" list gives an empty, found list).
struct EpsNameList {
    bool found = false;
    QStringList names;

    long count() const { return names.size(); }
    bool hasNames() const { return !names.isEmpty(); }
};

struct EpsFacts {
    // Complete bounding box: urx - llx and ury - lly, fractions dropped.
    bool hasDimensions = false;
    long width = 0;
    long height = 0;

    // Complete image-data comment (six fields or more). When present the file
    // yields no font or colour lists.
    bool hasImageDataInfo = false;
    long imagePixelWidth = 0;               // field 0, used for the resolution
    QString colorModel;                     // set whenever hasImageDataInfo
    std::optional<QString> formatOverride;  // "EPS JPEG Compressed"

    EpsNameList postScriptFonts;
    EpsNameList customColors;
    EpsNameList embeddedFonts;
};

// Parses the comments of an EPS held in memory. No result when the bytes are
// not pure 7-bit ASCII (a binary or DOS-header EPS is not read).
std::optional<EpsFacts> parseEpsBytes(std::string_view bytes);

// Maps the file at `path` and parses it. No result for anything but a
// readable regular file (missing, directory, FIFO, device) or non-ASCII data.
std::optional<EpsFacts> readEpsFile(const QString& path);

struct EpsResolution {
    bool hasResolution = false;
    float resolution = 0;  // dpi
    bool hasEffectiveResolution = false;
    float effectiveResolution = 0;  // dpi after the record's scaling
};

// Resolution of the image data over the picture width, and the effective
// resolution at the record's scales (percent; the larger one counts, the
// vertical on a tie). Without a bounding box in the file the record's own
// width is used when it has one (`recordWidth`).
EpsResolution epsResolution(const EpsFacts& facts, float horizontalScale, float verticalScale,
                            std::optional<long> recordWidth = std::nullopt);
