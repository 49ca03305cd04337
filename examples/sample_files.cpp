/*
 * Writes the sample pictures to disk as JPEG, TIFF, PNG, EPS and PDF, one complete file per public
 * function. JPEG, PNG and TIFF take a painted image and store its resolution beside the pixels,
 * the EPS files are fixed PostScript text, and the flyer is painted straight into a PDF. Failures
 * that are detected go through fail(), which throws std::runtime_error with the path in front. The
 * EPS and PDF writers take no size, so their numbers have to be kept equal to the catalog's by
 * hand.
 */
#include "sample_files.h"

#include <tiffio.h>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <exiv2/exiv2.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

namespace sample {

namespace {

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw std::runtime_error((path + ": " + what).toStdString());
}

int dotsPerMeter(int dpi) {
    // Qt stores resolution per metre and an inch is 0.0254 m: 72 dpi becomes 2835 and 300 dpi
    // becomes 11811.
    return qRound(dpi / 0.0254);
}

// The image is taken by value, so setting its resolution leaves the caller's copy alone. Quality
// -1 selects Qt's default for the format.
void saveImage(const QString& path, QImage image, const char* format, int dpi, int quality = -1) {
    image.setDotsPerMeterX(dotsPerMeter(dpi));
    image.setDotsPerMeterY(dotsPerMeter(dpi));
    if (!image.save(path, format, quality)) fail(path, "cannot write image");
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // A short write counts as a failure too, hence the comparison with the full size.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        fail(path, "cannot write file");
}

// Naive separation without under-colour removal limits: enough for a sample.
void rgbToCmyk(QRgb rgb, uint8_t* out) {
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    // Black is what the brightest channel lacks, and the other inks are scaled to the rest. For
    // RGB 180, 40, 40, k is 75 and rest is 180, so cyan is 0 and magenta and yellow are 140 * 255
    // / 180 = 198.
    const int k = 255 - std::max({r, g, b});
    const int rest = 255 - k;
    // Pure black has rest 0; the test avoids dividing by it and leaves only the black ink at 255.
    out[0] = rest ? uint8_t((rest - r) * 255 / rest) : 0;
    out[1] = rest ? uint8_t((rest - g) * 255 / rest) : 0;
    out[2] = rest ? uint8_t((rest - b) * 255 / rest) : 0;
    out[3] = uint8_t(k);
}

}  // namespace

void writePlainJpeg(const QString& path, const QImage& image, int dpi) {
    saveImage(path, image, "JPG", dpi, 85);
}

// Works in two passes: Qt writes the pixels, then Exiv2 opens the finished file and adds the
// metadata. The changes stay in memory until writeMetadata().
void writeCameraJpeg(const QString& path, const QImage& image) {
    writePlainJpeg(path, image, 72);
    try {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();

        Exiv2::ExifData& exif = file->exifData();
        exif["Exif.Image.Make"] = "Norvel Optics";
        exif["Exif.Image.Model"] = "NV-800 Mark II";
        exif["Exif.Image.DateTime"] = "2024:03:15 09:30:00";
        exif["Exif.Photo.DateTimeOriginal"] = "2024:03:15 09:30:00";
        exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 250);
        exif["Exif.Photo.FNumber"] = Exiv2::Rational(8, 1);
        // The C++ type decides the stored Exif type; this tag is a 16-bit unsigned value.
        exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
        exif["Exif.Photo.FocalLength"] = Exiv2::Rational(35, 1);
        // A quay in Bergen, Norway: 60 deg 23' 51.6" N, 5 deg 19' 22.8" E.
        exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        // Degrees, minutes and seconds are three unsigned fractions, with tenths of a second in
        // the last: 516/10 is 51.6. The hemisphere is carried by the reference letter alone.
        exif["Exif.GPSInfo.GPSLatitude"] = "60/1 23/1 516/10";
        exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
        exif["Exif.GPSInfo.GPSLongitude"] = "5/1 19/1 228/10";

        Exiv2::IptcData& iptc = file->iptcData();
        iptc["Iptc.Envelope.CharacterSet"] = "\x1b%G";  // UTF-8
        iptc["Iptc.Application2.Caption"] = "Fishing boats in the harbour at sunrise";
        iptc["Iptc.Application2.Byline"] = "Ada Lindqvist";
        iptc["Iptc.Application2.Copyright"] = "(c) 2024 Lumora Sample Images";
        for (const char* keyword : {"harbour", "boats", "sunrise", "Norway"}) {
            Exiv2::StringValue value(keyword);
            // Keywords is a repeatable field. add() appends an entry for each word, where
            // operator[] would keep overwriting the first.
            iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
        }
        file->writeMetadata();
    } catch (const Exiv2::Error& e) {
        // Rethrown through fail() so that the message names the file.
        fail(path, QString::fromUtf8(e.what()));
    }
}

void writeTiff(const QString& path, const QImage& image, const TiffLayout& layout) {
    // The row loop reads each scan line as QRgb values, which needs this 32-bit format whatever
    // the image came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int samples = layout.cmyk ? 4 : 3;
    // The smart pointer closes the file on the error paths as well, when fail() throws.
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(QFile::encodeName(path).constData(), "w"), TIFFClose);
    if (!tiff) fail(path, "cannot create TIFF");
    TIFF* t = tiff.get();
    // The tags that describe the layout have to be set before the first row is written.
    // TIFFSetField is variadic and cannot convert its arguments, so the casts supply the expected
    // types.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, layout.cmyk ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
    if (layout.cmyk) TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, layout.lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    // The predictor tag belongs to the LZW codec and is known only once the compression has been
    // set.
    if (layout.lzw) TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, float(layout.dpi));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, float(layout.dpi));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The default is computed from the size of a row, so width, sample count and bit depth have to
    // be set already.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_SOFTWARE, "Lumora make_sample");

    std::vector<uint8_t> row(size_t(rgb.width()) * samples);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Samples are interleaved: in a CMYK row, pixel x starts at byte 4 * x, in an RGB row
            // at 3 * x.
            uint8_t* out = &row[size_t(x) * samples];
            if (layout.cmyk) {
                rgbToCmyk(pixels[x], out);
            } else {
                out[0] = uint8_t(qRed(pixels[x]));
                out[1] = uint8_t(qGreen(pixels[x]));
                out[2] = uint8_t(qBlue(pixels[x]));
            }
        }
        // With the predictor, libtiff may alter the buffer while encoding; the next pass fills the
        // whole row again.
        if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) fail(path, "cannot write TIFF row");
    }
    // Writes pending data and the directory here, where a failure can be reported; TIFFClose
    // returns nothing.
    if (!TIFFWriteDirectory(t)) fail(path, "cannot finish TIFF");
}

void writePng(const QString& path, const QImage& image, int dpi) {
    saveImage(path, image, "PNG", dpi);
}

// The bounding box of 288 by 216 points equals kDiagram's size at 72 dpi. The header comments list
// the fonts and custom colours that the body uses, so both have to be changed together.
void writeDiagramEps(const QString& path) {
    // The fallback setcustomcolor multiplies each of the four inks by the tint and rolls it under
    // the others, which restores their order after four rounds. Tint 0.5 of 0 0.91 0.76 0 gives 0
    // 0.455 0.38 0.
    writeText(path,
              "%!PS-Adobe-3.0 EPSF-3.0\n"
              "%%Creator: Lumora make_sample\n"
              "%%Title: Diagram\n"
              "%%CreationDate: 2024-03-15\n"
              "%%BoundingBox: 0 0 288 216\n"
              "%%DocumentFonts: Helvetica Times-Roman\n"
              "%%+ Courier\n"
              "%%DocumentCustomColors: (Pantone 185 C)\n"
              "%%+ (Pantone 300 C)\n"
              "%%CMYKCustomColor: 0 0.91 0.76 0 (Pantone 185 C)\n"
              "%%+ 1 0.44 0 0 (Pantone 300 C)\n"
              "%%Pages: 1\n"
              "%%EndComments\n"
              "%%BeginProlog\n"
              "% Fallbacks for interpreters without the custom-colour procedures.\n"
              "/findcmykcustomcolor where { pop } { /findcmykcustomcolor { 5 array astore } bind def } ifelse\n"
              "/setcustomcolor where { pop } {\n"
              "  /setcustomcolor { exch aload pop pop 4 { 4 index mul 4 1 roll } repeat setcmykcolor pop } bind def\n"
              "} ifelse\n"
              "%%EndProlog\n"
              "%%Page: 1 1\n"
              "gsave\n"
              "/red 0 0.91 0.76 0 (Pantone 185 C) findcmykcustomcolor def\n"
              "/blue 1 0.44 0 0 (Pantone 300 C) findcmykcustomcolor def\n"
              "red 1 setcustomcolor 40 60 40 100 rectfill\n"
              "blue 1 setcustomcolor 100 60 40 70 rectfill\n"
              "red 0.5 setcustomcolor 160 60 40 120 rectfill\n"
              "0 setgray 1.5 setlinewidth 30 60 moveto 260 60 lineto stroke\n"
              "/Helvetica findfont 16 scalefont setfont 30 192 moveto (Quarterly flow) show\n"
              "/Times-Roman findfont 11 scalefont setfont 30 40 moveto (Source: harbour office) show\n"
              "/Courier findfont 9 scalefont setfont 30 20 moveto (fig. 1) show\n"
              "grestore\n"
              "showpage\n"
              "%%Trailer\n"
              "%%EOF\n");
}

// The resolution follows from two header lines: 1200 pixels across 288 points, or 4 inches, make
// the 300 dpi of kPhoto. Changing either line changes that result.
void writePhotoEps(const QString& path) {
    writeText(path,
              "%!PS-Adobe-3.0 EPSF-3.0\n"
              "%%Creator: Lumora make_sample\n"
              "%%Title: Photo\n"
              "%%BoundingBox: 0 0 288 216\n"
              "%%Pages: 1\n"
              "%%EndComments\n"
              "%%Page: 1 1\n"
              "%ImageData: 1200 900 8 3 0 1 1 \"beginimage\"\n"
              "gsave\n"
              "0.2 0.45 0.6 setrgbcolor 0 0 288 216 rectfill\n"
              "0.95 0.8 0.5 setrgbcolor 200 150 30 0 360 arc fill\n"
              "0.1 0.25 0.35 setrgbcolor 0 0 288 80 rectfill\n"
              "grestore\n"
              "showpage\n"
              "%%EOF\n");
}

void writeFlyerPdf(const QString& path) {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QSizeF(5, 7), QPageSize::Inch, "Flyer"));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dpi one painter unit is one point, so the 5 by 7 inch page measures 360 by 504 units,
    // as in kFlyer. With zero margins the origin is the corner of the page.
    pdf.setResolution(72);
    pdf.setTitle("Harbour Festival");
    pdf.setCreator("Lumora make_sample");

    QPainter p;
    // The output is opened here, so page size, margins, resolution and title are set beforehand
    // and an unwritable path shows up as false.
    if (!p.begin(&pdf)) fail(path, "cannot write PDF");
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(0, 0, 360, 504);
    QLinearGradient band(0, 0, 0, 200);
    band.setColorAt(0, QColor(20, 70, 140));
    band.setColorAt(1, QColor(60, 150, 200));
    p.fillRect(QRectF(0, 0, 360, 200), band);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 180, 60));
    p.drawEllipse(QPointF(280, 90), 50, 50);

    QFont title("DejaVu Sans", 30, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(24, 120, 320, 60), Qt::AlignLeft | Qt::AlignVCenter, "Harbour Festival");
    QFont body("DejaVu Serif", 13);
    p.setFont(body);
    p.setPen(Qt::black);
    p.drawText(QRectF(24, 230, 312, 200), Qt::TextWordWrap,
               "Boats, music and food on the old quay.\n\nSaturday 15 June, from 10 am.\n"
               "Free entry for everyone.");
    p.setPen(QPen(QColor(20, 70, 140), 3));
    // QRectF's bottom() and right() are the exact edges, so the rule lies at y 456 and runs from x
    // 24 to 336.
    p.drawLine(QPointF(24, page.bottom() - 48), QPointF(page.right() - 24, page.bottom() - 48));
    // Completes the PDF while the writer still exists.
    p.end();
}

}  // namespace sample
