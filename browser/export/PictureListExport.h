// Export of the browser's picture list to a file: RTF, a Word-readable
// ".doc" or a PDF of the list. Pure logic plus the two outside services it
// needs (the save panel and the desktop's opener), both behind interfaces.
#pragma once

#include "browser/export/RtfWriter.h"
#include "browser/model/PictureAttributes.h"
#include "core/PicInfo.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class PictureInventory;
struct PluginServices;
class PreferenceAccess;
class QAbstractItemView;
class QPainter;
class QPdfWriter;

// `exportFormat` setting: the index of the format pop-up, a row of
// exportFormats().
enum ExportFormat : long {
    ExportFormatRTF = 0,
    ExportFormatWord = 1,
    ExportFormatPDF = 2,
};

// `exportPageSize` setting: the index of the paper pop-up.
enum ExportPageSize : long {
    ExportPageSizeLetter = 0,
    ExportPageSizeLegal = 1,
    ExportPageSizeA4 = 2,
    ExportPageSizeB5 = 3,
    ExportPageSizeTabloid = 4,
    ExportPageSizePrintSettings = 5,
    ExportPageSizeFitView = 6,
};

// Margin on every side of a PDF page, in points.
inline constexpr double kExportPageMargin = 46;

// The credit line below the export's title (the info panel's export uses it too).
extern const QString kExportCreditLine;

// ---- Formats ------------------------------------------------------------------

// The paper of a PDF: the `exportPageSize` and `exportPortrait` settings.
struct ExportPaper {
    long pageSize = ExportPageSizeLetter;
    bool portrait = true;
};

// Writes the display list to `path`; a PDF prints `onScreenView` when given,
// else the list as a table.
using ExportWriter = Result<void> (*)(const PreferenceAccess& settings, PictureInventory& inventory,
                                      const QString& path, const ExportPaper& paper, QAbstractItemView* onScreenView);

// What the export controls and the export know of a format.
struct ExportFormatDescription {
    QString title;      // the format pop-up's item
    QString extension;  // the file name's, with its dot
    bool usesPaper;     // the paper and orientation controls apply
    ExportWriter write;
};

// Every format, in the order of the format pop-up: the `exportFormat`
// setting stores a row's index, so a new format is added at the end.
std::span<const ExportFormatDescription> exportFormats();
// The row of an `exportFormat` value; none outside the table.
const ExportFormatDescription* exportFormatAt(long format);

// ---- Settings of the export controls -----------------------------------------

// ".rtf", ".doc", ".pdf"; empty for any other format.
QString exportExtensionForFormat(long format);
// The name with its last extension (from the last dot on) replaced by the
// format's extension; "a.b.rtf" → "a.b.pdf".
QString exportFileNameForFormat(const QString& fileName, long format);
// Only the PDF has paper and orientation.
bool exportFormatUsesPaper(long format);

// The control actions: each stores its setting.
void exportFormatAction(PreferenceAccess& settings, long formatIndex);  // also gives `exportFileName` the extension
void exportPageAction(PreferenceAccess& settings, long pageSizeIndex);
void portraitButtonAction(PreferenceAccess& settings);
void landscapeButtonAction(PreferenceAccess& settings);
void openExportedFileButtonAction(PreferenceAccess& settings, bool checked);
void exportFileNameDidChange(PreferenceAccess& settings, const QString& text);

// ---- Content ----------------------------------------------------------------

// Medium date and short time of the current locale; "Unknown" for an invalid
// date or when the locale gives no text.
QString formattedDate(const QDateTime& date);

// A list column that the export writes: every column whose attribute is
// neither Thumb nor None, in column order.
struct ExportColumn {
    int column = 0;  // 0..13
    long attribute = 0;
    QString title;
    double width = 0;  // points, from `widthColumn<column + 1>`
};
std::vector<ExportColumn> exportedListColumns(const PreferenceAccess& settings);

// A list cell as the list draws it for print: black text in the list's font
// size (`pointSize`), the Status column red or brown and bold for the
// statuses it marks.
RtfRun exportCellRun(const PicInfo& record, const ExportColumn& column, const DimensionUnitsChoice& units,
                     double pointSize);
// The list's font size for the `listViewRowSize` setting.
double listFontPointSize(const PreferenceAccess& settings);

// The text export of the display list in its current order: title, credit,
// date, the column titles, then one line of cells per row, with one tab
// after every cell. Only the cells carry text attributes.
std::vector<RtfRun> pictureListExportRuns(const PreferenceAccess& settings, const PictureInventory& inventory,
                                          const QDateTime& now);
// The paper of the locale: US Letter where the locale measures in inches,
// else A4.
QPageSize defaultSharedPaper();

// The paper and tab stops of that export, on the user's paper (`paper`):
// each column as wide as its widest title or cell plus a gap, so that every
// cell starts at its column's stop. The page is turned when a row is wider
// than it, and every text is made smaller when it is wider still (down to
// 5 pt cells), so that a row stays on one line.
RtfPage pictureListExportPage(const PreferenceAccess& settings, const PictureInventory& inventory,
                              const QPageSize& paper = defaultSharedPaper());

// ---- PDF --------------------------------------------------------------------

// The printed list: a header row and one row per display entry.
struct PrintedListGeometry {
    double width = 0;
    double headerHeight = 0;
    double rowHeight = 0;
    long rowCount = 0;
    double height() const { return headerHeight + rowHeight * static_cast<double>(rowCount); }
};
PrintedListGeometry printedListGeometry(const PreferenceAccess& settings, const PictureInventory& inventory,
                                        const std::vector<ExportColumn>& columns);

// The paper for the page-size setting, with 46 pt margins. `sharedPaper` is
// the paper of the printer settings (for the value 5 and unknown values).
// Value 6 fits the whole list on one portrait page.
QPageLayout exportPageLayout(long pageSize, bool portrait, const PrintedListGeometry& list,
                             const QPageSize& sharedPaper);

// Rows of the list on each page: the list is scaled down to the page width,
// the header repeats on every page, rows are never split.
std::vector<long> pdfRowsPerPage(const PrintedListGeometry& list, const QPageLayout& layout, bool fitOnePage);

// ---- Writing ----------------------------------------------------------------

// Writes through a temporary file beside the target, renamed into place only
// when complete; on failure (EIO with the system's reason) the target is
// untouched and no file is left.
Result<void> writeExportData(const QString& path, const QByteArray& data);
// Starts a picture-list PDF on `writer`: points as units, the list's title,
// `layout`; false when the painter cannot begin.
bool beginPictureListPdf(const PictureInventory& inventory, QPdfWriter& writer, QPainter& painter,
                         const QPageLayout& layout);
// The display list printed as a PDF with these page settings.
Result<void> writePictureListPdf(const PreferenceAccess& settings, PictureInventory& inventory, const QString& path,
                                 long pageSize, bool portrait, const QPageSize& sharedPaper = defaultSharedPaper());

// ---- The export button ------------------------------------------------------

// Asks where to save; none when cancelled.
class ExportSavePanel {
public:
    virtual ~ExportSavePanel() = default;
    virtual std::optional<QString> chooseSavePath(const QString& proposedName) = 0;
};

// QFileDialog over the active window; folders may be made, replacing an
// existing file is confirmed by the panel.
class DialogExportSavePanel : public ExportSavePanel {
public:
    std::optional<QString> chooseSavePath(const QString& proposedName) override;
};

// Opens a written file with its default application.
class ExportedFileOpener {
public:
    virtual ~ExportedFileOpener() = default;
    virtual bool openExportedFile(const QString& path) = 0;
};

// GIO's default application for the file's type; no shell is involved.
class DesktopFileOpener : public ExportedFileOpener {
public:
    bool openExportedFile(const QString& path) override;
};

// Writes the export in the `exportFormat` to the path (a value outside the
// formats writes the text); the export button alerts on its failure. A PDF
// prints `onScreenView` when given, else the list as a table.
Result<void> savePictureListExport(const PreferenceAccess& settings, PictureInventory& inventory, const QString& path,
                                   QAbstractItemView* onScreenView = nullptr);

// The export button: refuses an empty layout, asks for the path, writes,
// then opens the file when `openWithOpenExportedFile` is set and it was
// written; it alerts through `services`.
void exportButtonAction(const PreferenceAccess& settings, const PluginServices& services, PictureInventory& inventory,
                        ExportSavePanel& savePanel, ExportedFileOpener& opener,
                        QAbstractItemView* onScreenView = nullptr);
