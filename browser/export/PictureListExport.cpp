/*
 * Turns the browser's picture list into an RTF or PDF file, driven by stored settings. The control
 * actions store the choices; exportButtonAction reads them back, asks for a path and calls
 * savePictureListExport, which takes the writer from the format table. For text,
 * pictureListExportRuns produces the content and pictureListExportPage the paper and tab stops,
 * and writeExportData saves the resulting document. These two must keep using the same columns,
 * cell runs and font size, since each tab in the content relies on a stop measured from the same
 * cells.
 */
#include "browser/export/PictureListExport.h"

#include "browser/export/ViewPdfExport.h"
#include "browser/model/PictureAttributes.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "ui/AlertPanel.h"

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

// Carries its own line breaks at both ends, so it can be appended directly to a title.
const QString kExportCreditLine =
    QStringLiteral("\rCreated with Lumora by Norvel Software, https://www.norvelsoftware.com\r\r");

namespace {

// Text with the document's default attributes.
RtfRun plainRun(const QString& text) {
    RtfRun run;
    run.text = text;
    return run;
}

void reportSaveFailure(const PluginServices& services) {
    QApplication::beep();
    RunAlertPanel(services, QStringLiteral("Error saving the picture list."), QString(), QStringLiteral("OK"),
                  QString());
}

// The locale's long date without the weekday and with abbreviated month
// names: the medium date style ("Jan 12, 1952").
QString mediumDateFormat(const QLocale& locale) {
    // For example "dddd, MMMM d, yyyy" loses "dddd, " and becomes "MMM d, yyyy". The weekday
    // pattern needs three or four letters d, so the day number, "d" or "dd", stays.
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{3,4}[,.\\s]*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // Clears what a removed weekday leaves at the ends. A full stop is stripped only at the start,
    // because at the end it can belong to the day number: "yyyy. MMMM d., dddd" ends up as "yyyy.
    // MMM d.".
    static const QRegularExpression edges(QStringLiteral("^[,.\\s]+|[,\\s]+$"));
    return format.remove(edges);
}

}  // namespace

// ---- Formats ------------------------------------------------------------------

namespace {

// The paper and view parameters are there only to fit ExportWriter. The text formats use the
// default paper of pictureListExportPage, not the exportPageSize setting.
Result<void> writeText(const PreferenceAccess& settings, PictureInventory& inventory, const QString& path,
                       const ExportPaper&, QAbstractItemView*) {
    // The ".doc" is the same RTF: Word and LibreOffice open it by content.
    return writeExportData(path, rtfDocument(pictureListExportRuns(settings, inventory, QDateTime::currentDateTime()),
                                             pictureListExportPage(settings, inventory)));
}

Result<void> writePdf(const PreferenceAccess& settings, PictureInventory& inventory, const QString& path,
                      const ExportPaper& paper, QAbstractItemView* onScreenView) {
    if (onScreenView) return writeViewPdf(inventory, path, *onScreenView, paper.pageSize, paper.portrait);
    return writePictureListPdf(settings, inventory, path, paper.pageSize, paper.portrait);
}

}  // namespace

std::span<const ExportFormatDescription> exportFormats() {
    // The row order must match the ExportFormat values, as the rows are picked by index. The table
    // is static, so the pointers from exportFormatAt stay valid after the call.
    static const ExportFormatDescription formats[] = {
        {QStringLiteral("Rich Text (RTF)"), QStringLiteral(".rtf"), false, writeText},
        {QStringLiteral("Word Document (DOC)"), QStringLiteral(".doc"), false, writeText},
        {QStringLiteral("PDF of the View"), QStringLiteral(".pdf"), true, writePdf},
    };
    return formats;
}

const ExportFormatDescription* exportFormatAt(long format) {
    const std::span<const ExportFormatDescription> formats = exportFormats();
    // The range is tested while the value is still signed; a negative format gives null instead of
    // a huge index.
    return format >= 0 && format < static_cast<long>(formats.size()) ? &formats[size_t(format)] : nullptr;
}

// ---- Settings of the export controls -----------------------------------------

QString exportExtensionForFormat(long format) {
    const ExportFormatDescription* described = exportFormatAt(format);
    return described ? described->extension : QString();
}

QString exportFileNameForFormat(const QString& fileName, long format) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A name without a dot is kept whole: "list" with format 2 becomes "list.pdf". A format
    // outside the table has an empty extension, so "list.rtf" is cut to "list".
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    return stem + exportExtensionForFormat(format);
}

bool exportFormatUsesPaper(long format) {
    const ExportFormatDescription* described = exportFormatAt(format);
    return described && described->usesPaper;
}

void exportFormatAction(PreferenceAccess& settings, long formatIndex) {
    settings.set(SettingsKey::exportFormat, formatIndex);
    // For a format in the table this can be repeated without further change, since "list.pdf"
    // becomes "list.pdf" again. PictureListExportControls::loadControls relies on that when it
    // runs the action on each load.
    const QString name = exportFileNameForFormat(settings.get(SettingsKey::exportFileName), formatIndex);
    settings.set(SettingsKey::exportFileName, name);
}

void exportPageAction(PreferenceAccess& settings, long pageSizeIndex) {
    settings.set(SettingsKey::exportPageSize, pageSizeIndex);
}

void portraitButtonAction(PreferenceAccess& settings) {
    settings.set(SettingsKey::exportPortrait, true);
}
void landscapeButtonAction(PreferenceAccess& settings) {
    settings.set(SettingsKey::exportPortrait, false);
}

void openExportedFileButtonAction(PreferenceAccess& settings, bool checked) {
    settings.set(SettingsKey::openWithOpenExportedFile, checked);
}

void exportFileNameDidChange(PreferenceAccess& settings, const QString& text) {
    settings.set(SettingsKey::exportFileName, text);
}

// ---- Content ----------------------------------------------------------------

QString formattedDate(const QDateTime& date) {
    if (!date.isValid()) return QStringLiteral("Unknown");
    const QLocale locale;
    const QString day = locale.toString(date.date(), mediumDateFormat(locale));
    const QString time = locale.toString(date.time(), QLocale::ShortFormat);
    if (day.isEmpty() && time.isEmpty()) return QStringLiteral("Unknown");
    // One of the two is empty here, so joining them gives the other without a stray comma.
    if (day.isEmpty() || time.isEmpty()) return day + time;
    return day + QStringLiteral(", ") + time;
}

std::vector<ExportColumn> exportedListColumns(const PreferenceAccess& settings) {
    std::vector<ExportColumn> columns;
    for (int column = 0; column < kListColumnCount; ++column) {
        if (columnHasThumbAttribute(settings, column) || columnHasNoneAttribute(settings, column)) continue;
        // Columns count from 0 but the width settings from 1, so column 0 reads widthColumn(1). A
        // negative stored width becomes 0. The text export does not use this width;
        // pictureListExportPage measures the texts instead.
        const double width = std::max(0L, settings.get(SettingsKey::widthColumn(column + 1)));
        columns.push_back({column, columnOption(settings, column), listColumnTitle(settings, column), width});
    }
    return columns;
}

double listFontPointSize(const PreferenceAccess& settings) {
    const long rowSize = settings.get(SettingsKey::listViewRowSize);
    // The limits belong to the larger size: a row size of 19 gives 9 pt, 20 and 39 give 10 pt, and
    // 40 gives 11 pt.
    return rowSize < 20 ? 9 : rowSize < 40 ? 10 : 11;
}

// Used both for writing a cell and for measuring it, so the extra width of a bold status is
// already part of the column's tab stop.
RtfRun exportCellRun(const PicInfo& record, const ExportColumn& column, const DimensionUnitsChoice& units,
                     double pointSize) {
    RtfRun run{listCellText(record, column.attribute, units), pointSize, false, QColor(Qt::black)};
    if (column.attribute == PictureAttributeStatus) {
        if (record.pictureStatus == PictureStatusMissing) {
            run.bold = true;
            run.color = QColor(255, 0, 0);
        } else if (record.pictureStatus == PictureStatusModified || record.pictureStatus == PictureStatusEmbedded) {
            run.bold = true;
            run.color = QColor(153, 102, 51);
        }
    }
    return run;
}

std::vector<RtfRun> pictureListExportRuns(const PreferenceAccess& settings, const PictureInventory& inventory,
                                          const QDateTime& now) {
    const std::vector<ExportColumn> columns = exportedListColumns(settings);
    const DimensionUnitsChoice units = currentDimensionUnits(settings, inventory);
    const double pointSize = listFontPointSize(settings);
    QString header = QStringLiteral("Picture List for Document: ") + inventory.docStatus.layoutName +
                     kExportCreditLine + QStringLiteral("Date: %1\r\r\r").arg(formattedDate(now));
    // The last title gets a tab as well, just like the last cell of a row, so titles and cells
    // meet the same stops.
    for (const ExportColumn& column : columns) header += column.title + u'\t';
    header += QStringLiteral("\r\r");

    std::vector<RtfRun> runs{plainRun(header)};
    // The count is limited to the entries that exist; a negative count gives no rows.
    const long rows = std::min<long>(inventory.displayPicCount, static_cast<long>(inventory.displayPicList.size()));
    for (long row = 0; row < rows; ++row) {
        for (const ExportColumn& column : columns) {
            runs.push_back(exportCellRun(inventory.displayPicList[row], column, units, pointSize));
            // The tab is a run of its own, so it does not take the bold or colour of a status
            // cell.
            runs.push_back(plainRun(QStringLiteral("\t")));
        }
        runs.push_back(plainRun(QStringLiteral("\r\r\r")));
    }
    return runs;
}

// Works in three stages: find the widest text of each column, turn the page if the row does not
// fit upright, then shrink the text if it does not fit turned either.
RtfPage pictureListExportPage(const PreferenceAccess& settings, const PictureInventory& inventory,
                              const QPageSize& paper) {
    constexpr double kGap = 12, kMargin = 36, kSmallestCellPointSize = 5;
    // Word processors break a line whose last tab stop sits on the margin.
    constexpr double kSlack = 2;
    const std::vector<ExportColumn> columns = exportedListColumns(settings);
    const DimensionUnitsChoice units = currentDimensionUnits(settings, inventory);
    const double pointSize = listFontPointSize(settings);
    const long rows = std::min<long>(inventory.displayPicCount, static_cast<long>(inventory.displayPicList.size()));
    RtfPage page;
    page.margin = kMargin;
    // The titles in the cells' size: a table that reads as one.
    page.defaultPointSize = pointSize;
    const auto textWidth = [&page](const RtfRun& run, double scale) {
        // Measures on a copy, so trying a scale leaves the page alone. The copy takes the default
        // point size set above, which the titles need because their runs carry no size.
        RtfPage scaled = page;
        scaled.textScale = scale;
        return rtfTextWidth(run, scaled);
    };
    // Each column's widest text, found once at full size; only these are
    // measured again at a smaller one.
    std::vector<RtfRun> widest;
    for (const ExportColumn& column : columns) {
        // The title is the starting value, so a column without rows, or with only short cells, is
        // still as wide as its title.
        RtfRun wide = plainRun(column.title);
        double wideWidth = textWidth(wide, 1);
        for (long row = 0; row < rows; ++row) {
            RtfRun cell = exportCellRun(inventory.displayPicList[size_t(row)], column, units, pointSize);
            if (const double width = textWidth(cell, 1); width > wideWidth) {
                wideWidth = width;
                wide = std::move(cell);
            }
        }
        widest.push_back(std::move(wide));
    }
    const auto stopsAt = [&](double scale) {
        std::vector<double> stops;
        double x = 0;
        // Each stop is the running sum of widths and gaps: texts of 50 and 30 points at scale 1
        // give stops at 62 and 104. The gap shrinks with the text.
        for (const RtfRun& run : widest) stops.push_back(x += textWidth(run, scale) + kGap * scale);
        return stops;
    };

    const QSizeF portrait = paper.size(QPageSize::Point);
    page.tabStops = stopsAt(1);
    // Without columns there is no last stop to read. The 0 then leads to the early return below,
    // before the division by needed and the loop's use of the last stop.
    const double needed = page.tabStops.empty() ? 0 : page.tabStops.back();
    // On US Letter, 612 by 792 points, the upright room is 612 - 72 - 2 = 538 and the turned room
    // 718. A row of 600 points therefore turns the page and fits at full size.
    const bool turned = needed > portrait.width() - 2 * kMargin - kSlack;
    page.width = turned ? portrait.height() : portrait.width();
    page.height = turned ? portrait.width() : portrait.height();
    const double room = page.width - 2 * kMargin - kSlack;
    if (needed <= room) return page;
    // Still too wide turned: every text smaller, as far as the cells stay legible.
    const double smallest = kSmallestCellPointSize / pointSize;
    // Starts at the scale that would fit if widths shrank in proportion: a row of 1000 points in a
    // room of 718 starts at 0.718. Real text widths may shrink a little less, so the row is
    // measured again and the scale lowered by 3 percent per turn.
    for (double scale = std::max(smallest, room / needed);; scale = std::max(smallest, scale * 0.97)) {
        page.textScale = scale;
        page.tabStops = stopsAt(scale);
        // The second test ends the loop at the smallest scale even if the row is still too wide.
        // Text scale and stops were set together above, so they match whichever test ends it.
        if (page.tabStops.back() <= room || scale <= smallest) break;
    }
    return page;
}

// ---- Writing ----------------------------------------------------------------

Result<void> writeExportData(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure{EIO, file.errorString()};
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return Failure{EIO, file.errorString()};
    }
    // The target is replaced only here, so success can be reported only after commit has returned
    // true.
    if (!file.commit()) return Failure{EIO, file.errorString()};
    return Success();
}

Result<void> savePictureListExport(const PreferenceAccess& settings, PictureInventory& inventory, const QString& path,
                                   QAbstractItemView* onScreenView) {
    const long format = settings.get(SettingsKey::exportFormat);
    const ExportPaper paper{settings.get(SettingsKey::exportPageSize), settings.get(SettingsKey::exportPortrait)};
    const ExportFormatDescription* described = exportFormatAt(format);
    // The fallback indexes the table by ExportFormatRTF, which holds only while that row stays
    // first.
    const ExportWriter write = described ? described->write : exportFormats()[ExportFormatRTF].write;
    return write(settings, inventory, path, paper, onScreenView);
}

void exportButtonAction(const PreferenceAccess& settings, const PluginServices& services, PictureInventory& inventory,
                        ExportSavePanel& savePanel, ExportedFileOpener& opener, QAbstractItemView* onScreenView) {
    // Tests the full list, not the displayed one: with pictures in the layout but none displayed,
    // a text export still goes ahead and contains the titles without rows.
    if (inventory.fullPicCount <= 0) {
        QApplication::beep();
        RunAlertPanel(services, QStringLiteral("There's no picture list to export."), QString(), QStringLiteral("OK"),
                      QString());
        return;
    }
    const std::optional<QString> path = savePanel.chooseSavePath(settings.get(SettingsKey::exportFileName));
    // A cancelled panel and an empty path both end the export quietly, with no beep or alert.
    if (!path || path->isEmpty()) return;
    const Result<void> written = savePictureListExport(settings, inventory, *path, onScreenView);
    if (!written) reportSaveFailure(services);
    // A file that was not written is not opened: whatever else sits at the
    // path is not the export.
    if (written && settings.get(SettingsKey::openWithOpenExportedFile)) opener.openExportedFile(*path);
}
