// The PDF export: the list drawn as a table, header and rows, in black,
// scaled to the page width and split over as many pages as it needs.
#include "browser/export/PictureListExport.h"
#include "browser/model/PictureAttributes.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

// In list units, before the page scale: a list shrunk to half its size gets a header 8.5 points
// high.
constexpr double kHeaderHeight = 17;
constexpr double kCellSpacing = 1;  // between columns and between rows
constexpr double kCellPadding = 3;

// Keeps the views drawing their export colours while the PDF is made.
class PdfExportColours {
public:
    explicit PdfExportColours(PictureInventory& inventory) : inventory_(inventory) { set(true); }
    ~PdfExportColours() { set(false); }
    // A copy's destructor would clear the flag while the PDF is still being drawn.
    PdfExportColours(const PdfExportColours&) = delete;
    PdfExportColours& operator=(const PdfExportColours&) = delete;

private:
    // The flag changes before the announcement, so a view that redraws in answer to it already
    // finds the new value.
    void set(bool generating) {
        inventory_.generatingPdfExport = generating;
        inventory_.announceRebuilt();
    }

    PictureInventory& inventory_;
};

// The smaller of the stored count and the list's real size. The page split is made from this
// number, so the row indexes in drawRows stay inside the list.
long displayRowCount(const PictureInventory& inventory) {
    return std::min<long>(inventory.displayPicCount, static_cast<long>(inventory.displayPicList.size()));
}

// Sets font and pen for its own cell and leaves them on the painter, so nothing drawn after it may
// rely on an earlier pen. A run without a size or a valid colour gets the default size and black.
void drawCell(QPainter& painter, const QRectF& cell, const RtfRun& run, Qt::Alignment alignment) {
    QFont font = painter.font();
    font.setPointSizeF(run.pointSize > 0 ? run.pointSize : kRtfDefaultPointSize);
    font.setBold(run.bold);
    painter.setFont(font);
    painter.setPen(run.color.isValid() ? run.color : QColor(Qt::black));
    // Padding counts on both sides: a column of 100 leaves 94 for the text. A longer text loses
    // its middle, which keeps its beginning and end readable.
    const QRectF inner = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QString text = QFontMetricsF(font).elidedText(run.text, Qt::ElideMiddle, inner.width());
    painter.drawText(inner, static_cast<int>(alignment | Qt::AlignVCenter), text);
}

void drawHeader(QPainter& painter, const std::vector<ExportColumn>& columns, const PrintedListGeometry& list) {
    double x = 0;
    painter.setPen(QColor(Qt::gray));
    // Drawn before the titles, because drawCell replaces the gray pen.
    painter.drawLine(QPointF(0, kHeaderHeight), QPointF(list.width, kHeaderHeight));
    for (const ExportColumn& column : columns) {
        drawCell(painter, QRectF(x, 0, column.width, kHeaderHeight), RtfRun{column.title, 11, false, QColor(Qt::black)},
                 Qt::AlignLeft);
        x += column.width + kCellSpacing;
    }
}

void drawRows(QPainter& painter, const PreferenceAccess& settings, const PictureInventory& inventory,
              const std::vector<ExportColumn>& columns, const PrintedListGeometry& list, long firstRow, long rowCount) {
    const DimensionUnitsChoice units = currentDimensionUnits(settings, inventory);
    const double pointSize = listFontPointSize(settings);
    for (long i = 0; i < rowCount; ++i) {
        const PicInfo& record = inventory.displayPicList[firstRow + i];
        // The position counts from the top of this page, while the record counts from firstRow.
        // With a header of 17 and rows of 18, the third row of any page starts at 17 + 2 * 18 =
        // 53.
        const double y = list.headerHeight + static_cast<double>(i) * list.rowHeight;
        double x = 0;
        for (const ExportColumn& column : columns) {
            drawCell(painter, QRectF(x, y, column.width, list.rowHeight - kCellSpacing),
                     exportCellRun(record, column, units, pointSize), alignmentForAttribute(column.attribute));
            x += column.width + kCellSpacing;
        }
    }
}

}  // namespace

PrintedListGeometry printedListGeometry(const PreferenceAccess& settings, const PictureInventory& inventory,
                                        const std::vector<ExportColumn>& columns) {
    PrintedListGeometry list;
    // Must add up the same steps as drawHeader and drawRows take, the spacing after the last
    // column included: columns of 100 and 50 make 152.
    for (const ExportColumn& column : columns) list.width += column.width + kCellSpacing;
    list.headerHeight = kHeaderHeight;
    // At least 2 whatever the setting holds, as pdfRowsPerPage divides by it.
    list.rowHeight = static_cast<double>(std::max(1L, settings.get(SettingsKey::listViewRowSize))) + kCellSpacing;
    list.rowCount = displayRowCount(inventory);
    return list;
}

QPageSize defaultSharedPaper() {
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout exportPageLayout(long pageSize, bool portrait, const PrintedListGeometry& list,
                             const QPageSize& sharedPaper) {
    const QMarginsF margins(kExportPageMargin, kExportPageMargin, kExportPageMargin, kExportPageMargin);
    const QPageLayout::Orientation orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    QPageSize paper;
    switch (pageSize) {
        case ExportPageSizeLetter:
            paper = QPageSize(QPageSize::Letter);
            break;
        case ExportPageSizeLegal:
            paper = QPageSize(QPageSize::Legal);
            break;
        case ExportPageSizeA4:
            paper = QPageSize(QPageSize::A4);
            break;
        case ExportPageSizeB5:
            paper = QPageSize(QPageSize::B5);
            break;
        case ExportPageSizeTabloid:
            paper = QPageSize(QPageSize::Tabloid);
            break;
        // The paper is built around the list and its margins, so the orientation asked for is
        // ignored: landscape would swap the sides. ExactMatch keeps a standard size close to it
        // from taking its place.
        case ExportPageSizeFitView: {
            const QSizeF size(list.width + 2 * kExportPageMargin, list.height() + 2 * kExportPageMargin);
            paper = QPageSize(size, QPageSize::Point, QStringLiteral("Picture List"), QPageSize::ExactMatch);
            return QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Point);
        }
        default:
            paper = sharedPaper;
            break;
    }
    return QPageLayout(paper, orientation, margins, QPageLayout::Point);
}

// Splits the rows by the room left in list units. A list 1000 wide on a printable area of 500 by
// 700 has scale 0.5, so 1400 units of height; less the header of 17, rows of 18 fit 76 times, and
// 200 rows become 76, 76 and 48.
std::vector<long> pdfRowsPerPage(const PrintedListGeometry& list, const QPageLayout& layout, bool fitOnePage) {
    // An empty list still gives one page, with no rows, so the header is printed.
    if (fitOnePage || list.rowCount == 0) return {list.rowCount};
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    const double scale = list.width > printable.width() ? printable.width() / list.width : 1.0;
    const double roomForRows = printable.height() / scale - list.headerHeight;
    // A page too low for a single row still takes one; with zero or less the loop below would not
    // end.
    const long perPage = std::max<long>(1, static_cast<long>(std::floor(roomForRows / list.rowHeight)));
    std::vector<long> pages;
    for (long left = list.rowCount; left > 0; left -= perPage) pages.push_back(std::min(left, perPage));
    return pages;
}

// Everything is set before begin, since a layout set on a writer already painting would wait for
// the next page.
bool beginPictureListPdf(const PictureInventory& inventory, QPdfWriter& writer, QPainter& painter,
                         const QPageLayout& layout) {
    writer.setResolution(72);  // painter units are points
    writer.setCreator(QStringLiteral("Lumora"));
    writer.setTitle(QStringLiteral("Picture List for Document: ") + inventory.docStatus.layoutName);
    writer.setPageLayout(layout);
    return painter.begin(&writer);
}

// Measures and splits the list first, then draws it page by page into a QSaveFile, which replaces
// the file at `path` only on commit. Any failure before that leaves an existing file as it was.
Result<void> writePictureListPdf(const PreferenceAccess& settings, PictureInventory& inventory, const QString& path,
                                 long pageSize, bool portrait, const QPageSize& sharedPaper) {
    const std::vector<ExportColumn> columns = exportedListColumns(settings);
    const PrintedListGeometry list = printedListGeometry(settings, inventory, columns);
    const bool fitOnePage = pageSize == ExportPageSizeFitView;
    const QPageLayout layout = exportPageLayout(pageSize, portrait, list, sharedPaper);
    const std::vector<long> pages = pdfRowsPerPage(list, layout, fitOnePage);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure{EIO, file.errorString()};
    // Lives until the function returns, so the failure returns below also switch the views back.
    PdfExportColours exportColours(inventory);
    QPdfWriter writer(&file);
    QPainter painter;
    if (!beginPictureListPdf(inventory, writer, painter, layout)) {
        file.cancelWriting();
        return Failure{EIO, QStringLiteral("The PDF could not be started.")};
    }
    // The painter's origin already lies inside the margins, so only the size of the printable area
    // counts here.
    const QRectF printable(QPointF(0, 0), layout.paintRect(QPageLayout::Point).size());
    // Has to match the scale in pdfRowsPerPage: a larger one here would push the last rows off the
    // page.
    double scale = list.width > printable.width() && list.width > 0 ? printable.width() / list.width : 1.0;
    if (fitOnePage && list.height() > printable.height()) scale = std::min(scale, printable.height() / list.height());

    long firstRow = 0;
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) writer.newPage();
        // Without the save and restore around each page, the scale would multiply from page to
        // page.
        painter.save();
        // A list that fits on one page sits in the middle of it.
        const double pageHeight = (list.headerHeight + list.rowHeight * static_cast<double>(pages[page])) * scale;
        // Ten rows of 18 under the header of 17 are 197 points high at full scale; on 700
        // printable points they start at 251.5.
        const double top = pages.size() == 1 ? std::max(0.0, (printable.height() - pageHeight) / 2) : 0.0;
        // Moved before scaling, because `top` is in page points and would otherwise shrink with
        // the list.
        painter.translate(0, top);
        painter.scale(scale, scale);
        drawHeader(painter, columns, list);
        drawRows(painter, settings, inventory, columns, list, firstRow, pages[page]);
        painter.restore();
        firstRow += pages[page];
    }
    // Ending the painter writes the closing part of the PDF, so it must come before the commit.
    painter.end();
    if (!file.commit()) return Failure{EIO, file.errorString()};
    return Success();
}
