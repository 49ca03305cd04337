/*
 * Prints an item view to PDF by scrolling it and rendering what its viewport shows, piece by
 * piece. The view is first switched to pixel scrolling, so that scroll values, item tops and page
 * breaks share one unit. Each page is then cut between items where possible and scaled to the
 * paper. The output goes to a QSaveFile, which replaces the target only on commit, so a failed
 * export leaves an existing file alone.
 */
#include "browser/ViewPdfExport.h"

#include "browser/PictureListExport.h"

#include "core/LumoraPlugin.h"
#include "core/PictureInventory.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <set>

namespace {

// While it lives the views draw their export colours and scroll per pixel;
// afterwards the view is back where the user left it.
class ViewPrintState {
public:
    explicit ViewPrintState(QAbstractItemView& view)
        : view_(view), mode_(view.verticalScrollMode()), scroll_(view.verticalScrollBar()->value()) {
        Inventory().generatingPdfExport = true;
        view_.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Lays out at once, because the scroll range and item positions are measured right after
        // this and must already be in pixels.
        view_.doItemsLayout();
        view_.verticalScrollBar()->setValue(0);
    }
    ~ViewPrintState() {
        Inventory().generatingPdfExport = false;
        // The mode goes back before the position, since the saved value counts in that mode's
        // units.
        view_.setVerticalScrollMode(mode_);
        view_.verticalScrollBar()->setValue(scroll_);
        view_.viewport()->update();
    }

private:
    QAbstractItemView& view_;
    QAbstractItemView::ScrollMode mode_;
    int scroll_;
};

std::vector<int> itemTops(const QAbstractItemView& view) {
    // The set sorts the tops, as the binary search in viewPageBreak needs, and merges items that
    // stand side by side. Positions are relative to the viewport, so they equal content positions
    // only while the view is scrolled to 0.
    std::set<int> tops;
    const QAbstractItemModel* model = view.model();
    const QModelIndex root = view.rootIndex();
    for (int row = 0; model && row < model->rowCount(root); ++row) {
        const QRect rect = view.visualRect(model->index(row, 0, root));
        if (rect.isValid()) tops.insert(rect.top());
    }
    return {tops.begin(), tops.end()};
}

}  // namespace

int viewPageBreak(const std::vector<int>& itemTops, int pageStart, int pageRoom) {
    // With tops 0, 40, 80 and 120 and room for 100, the page ends at 80. With tops 0 and 300 it
    // ends at 100, inside the tall item. The room of at least 1 makes the result exceed pageStart,
    // so the page loop always advances.
    const int limit = pageStart + std::max(1, pageRoom);
    // The last item that starts on this page and is not its first ends it,
    // unless the page holds only part of one tall item.
    auto after = std::upper_bound(itemTops.begin(), itemTops.end(), limit);
    while (after != itemTops.begin()) {
        const int top = *std::prev(after);
        if (top <= pageStart) break;
        return top;
    }
    return limit;
}

ExportWriteResult writeViewPdf(const QString& path, QAbstractItemView& view, long pageSize, bool portrait,
                               const QPageSize& sharedPaper) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {false, file.errorString()};
    ViewPrintState printing(view);
    QWidget* viewport = view.viewport();
    QScrollBar* scroll = view.verticalScrollBar();
    auto* table = qobject_cast<QTableView*>(&view);
    QWidget* header = table && table->horizontalHeader()->isVisible() ? table->horizontalHeader() : nullptr;
    const int headerHeight = header ? header->height() : 0;
    const int width = viewport->width();
    // A range of 1400 with a viewport of 600 means 2000 pixels of content.
    const int contentHeight = scroll->maximum() + viewport->height();
    const std::vector<int> tops = itemTops(view);

    PrintedListGeometry geometry;
    geometry.width = width;
    geometry.headerHeight = headerHeight;
    // The whole content is passed as a single tall row, so the page layout sees its full size.
    geometry.rowHeight = contentHeight;
    geometry.rowCount = 1;
    const bool fitOnePage = pageSize == ExportPageSizeFitView;
    const QPageLayout layout = exportPageLayout(pageSize, portrait, geometry, sharedPaper);
    const QSizeF printable = layout.paintRect(QPageLayout::Point).size();
    double scale = width > 0 ? printable.width() / width : 1.0;
    if (fitOnePage) scale = std::min({1.0, scale, printable.height() / std::max(1.0, geometry.height())});
    // At scale 0.5, a printable height of 700 holds 1400 view pixels; a 30 pixel header, repeated
    // on each page, leaves 1370.
    const int pageRoom = fitOnePage ? contentHeight : int(printable.height() / scale) - headerHeight;

    QPdfWriter writer(&file);
    QPainter painter;
    if (!beginPictureListPdf(writer, painter, layout)) {
        file.cancelWriting();
        return {false, QStringLiteral("The PDF could not be started.")};
    }
    bool firstPage = true;
    int pageStart = 0;
    do {
        const int pageEnd =
            pageStart + pageRoom >= contentHeight ? contentHeight : viewPageBreak(tops, pageStart, pageRoom);
        if (!firstPage) writer.newPage();
        firstPage = false;
        painter.save();
        const double used = (headerHeight + pageEnd - pageStart) * scale;
        // A view that fits on one page sits in the middle of it.
        if (pageStart == 0 && pageEnd >= contentHeight)
            painter.translate(0, std::max(0.0, (printable.height() - used) / 2));
        painter.scale(scale, scale);
        if (header) header->render(&painter, QPoint(0, 0), QRegion(0, 0, width, headerHeight));
        // The viewport shows one screenful at a time: scroll through the page.
        for (int chunk = pageStart; chunk < pageEnd;) {
            // The bar cannot pass its maximum, so the last part lies lower in the viewport: with
            // maximum 1400, chunk 1800 starts 400 down.
            const int value = std::min(chunk, scroll->maximum());
            scroll->setValue(value);
            const int inView = chunk - value;
            const int height = std::min(viewport->height() - inView, pageEnd - chunk);
            // A viewport without height would add 0 each time and never end the loop.
            if (height <= 0) break;
            viewport->render(&painter, QPoint(0, headerHeight + chunk - pageStart), QRegion(0, inView, width, height),
                             QWidget::DrawWindowBackground);
            chunk += height;
        }
        painter.restore();
        pageStart = pageEnd;
    } while (pageStart < contentHeight);
    // Ending the painter finishes the PDF, so it has to come before the commit.
    painter.end();
    if (!file.commit()) return {false, file.errorString()};
    return {true, {}};
}
