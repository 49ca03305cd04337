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
// cells of a table of tab-separated lines line up.
struct RtfPage {
    double width = 0;
    double height = 0;
    double margin = 0;
    std::vector<double> tabStops;  // from the left margin, increasing
};

// The font the documents name; readers take it or a font of its metrics.
inline constexpr const char* kRtfFontFamily = "Helvetica";

// A complete RTF document of the runs, in order.
QByteArray rtfDocument(const std::vector<RtfRun>& runs, const RtfPage& page = {});
