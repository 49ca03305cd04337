// Rich Text Format from a sequence of styled text runs. Enough RTF for an
// exported table of texts: one font, point sizes, bold and colours. Word and
// LibreOffice read it, also when it is saved under a ".doc" name.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringView>

#include <vector>

struct RtfRun {
    QString text;          // "\r" or "\n" ends a paragraph, "\t" is a tab
    double pointSize = 0;  // 0: the document's default size
    bool bold = false;
    QColor color;  // invalid: the default (automatic) colour
};

inline constexpr double kRtfDefaultPointSize = 12;

// The text as RTF body text: \, { and } escaped, paragraph ends and tabs as
// control words, every character outside printable ASCII as \uN? with "?" as
// the fallback for readers without Unicode. Other control characters are
// dropped.
QByteArray rtfEscapedText(QStringView text);

// The paper and the tab stops of a document, in points; a width of 0 leaves
// the paper to the reader. The tab stops hold for every paragraph, so the
// cells of a table of tab-separated lines line up. Runs without a size of
// their own take the document's `defaultPointSize`; every text is written at
// `textScale` times its size, so that a wide table fits the paper.
struct RtfPage {
    double width = 0;
    double height = 0;
    double margin = 0;
    std::vector<double> tabStops;  // from the left margin, increasing
    double defaultPointSize = kRtfDefaultPointSize;
    double textScale = 1;
};

// The size a run of `pointSize` (0: the page's default) is written at on
// `page`: RTF takes half points, and rounding down keeps a text within the
// room it was measured for.
double rtfWrittenPointSize(double pointSize, const RtfPage& page);

// How wide a run is when written on `page`, in points: from the font's
// outlines, as a word processor sets it (a screen's hinting would make small
// sizes wider).
double rtfTextWidth(const RtfRun& run, const RtfPage& page);

// The font the documents name; readers take it or a font of its metrics.
inline constexpr const char* kRtfFontFamily = "Helvetica";

// A complete RTF document of the runs, in order.
QByteArray rtfDocument(const std::vector<RtfRun>& runs, const RtfPage& page = {});
