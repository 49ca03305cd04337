// The picture files of the sample project and the facts the project records
// about them. Point size = pixels * 72 / dpi.
#pragma once

#include <array>

namespace sample {

struct PictureFile {
    const char* name;        // file name inside "Links"
    const char* fileType;    // host file-type code
    const char* colorModel;  // host colour-model code; nullptr when it has none
    int dpi;
    int pixelWidth;
    int pixelHeight;

    double pointWidth() const { return pixelWidth * 72.0 / dpi; }
    double pointHeight() const { return pixelHeight * 72.0 / dpi; }
};

inline constexpr PictureFile kHarbour{"Harbour.jpg", "JPEG", "BGRQ", 72, 800, 600};
inline constexpr PictureFile kPortrait{"Portrait RGB.tif", "TIFF", "BGRQ", 300, 450, 600};
inline constexpr PictureFile kBrochure{"Brochure CMYK.tif", "TIFF", "KMCQ", 300, 600, 450};
inline constexpr PictureFile kMap{"Map LZW.tif", "TIFF", "BGRQ", 72, 600, 450};
inline constexpr PictureFile kLogo{"Logo.png", "PNGf", "BGRQ", 72, 256, 256};
inline constexpr PictureFile kDiagram{"Diagram.eps", "EPSF", nullptr, 72, 288, 216};
inline constexpr PictureFile kPhoto{"Photo.eps", "EPSF", "BGRQ", 300, 1200, 900};
inline constexpr PictureFile kFlyer{"Flyer.pdf", "PDF ", "BGRQ", 72, 360, 504};
inline constexpr PictureFile kModified{"Modified.jpg", "JPEG", "BGRQ", 72, 400, 300};
inline constexpr PictureFile kStamp{"Stamp Grey.png", "PNGf", "YRGQ", 72, 200, 200};    // embedded
inline constexpr PictureFile kLost{"Lost Picture.tif", "TIFF", "KMCQ", 300, 900, 600};  // never written
inline constexpr PictureFile kPasted{"", "PICT", "BGRQ", 72, 320, 240};                 // no disk file

// Every file make_sample writes, in writing order.
inline constexpr std::array kWrittenFiles{kHarbour, kPortrait, kBrochure, kMap,      kLogo,
                                          kDiagram, kPhoto,    kFlyer,    kModified, kStamp};

}  // namespace sample
