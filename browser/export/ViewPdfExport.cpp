#include "browser/export/ViewPdfExport.h"

#include "browser/export/PictureListExport.h"

#include "core/PictureInventory.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>
#include <vector>

namespace {

// While it lives the views draw their export colours on white paper, also
// in a dark window, and scroll per pixel, and a table is as wide as all its
// columns; afterwards the view is back as the user left it.
class ViewPrintState {
public:
    ViewPrintState(PictureInventory& inventory, QAbstractItemView& view)
        : inventory_(inventory),
          view_(view),
          palette_(view.palette()),
          mode_(view.verticalScrollMode()),
          scroll_(view.verticalScrollBar()->value()),
          hScroll_(view.horizontalScrollBar()->value()),
          size_(view.size()) {
        inventory_.generatingPdfExport = true;
        view_.setPalette(paperPalette(palette_));
        view_.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        if (auto* table = qobject_cast<QTableView*>(&view_)) {
            widenColumnsToTheirTexts(*table);
            const int hidden = table->horizontalHeader()->length() - table->viewport()->width();
            if (hidden > 0) view_.resize(view_.width() + hidden, view_.height());
        }
        view_.doItemsLayout();
        view_.horizontalScrollBar()->setValue(0);
        view_.verticalScrollBar()->setValue(0);
    }
    ~ViewPrintState() {
        inventory_.generatingPdfExport = false;
        // The roles it had set of its own, and only those: the others follow
        // the window's palette again, light or dark.
        view_.setPalette(palette_);
        if (auto* table = qobject_cast<QTableView*>(&view_))
            for (const auto& [column, width] : columnWidths_) table->setColumnWidth(column, width);
        if (view_.size() != size_) view_.resize(size_);
        view_.setVerticalScrollMode(mode_);
        view_.doItemsLayout();
        view_.verticalScrollBar()->setValue(scroll_);
        view_.horizontalScrollBar()->setValue(hScroll_);
        view_.viewport()->update();
    }

private:
    static QPalette paperPalette(QPalette palette) {
        for (const auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button})
            palette.setColor(role, Qt::white);
        // Secondary texts (the grid's names) print black too.
        for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::PlaceholderText})
            palette.setColor(role, Qt::black);
        return palette;
    }

    // A printout shows every text whole: a column narrower than its texts
    // (with room for a bolder or larger cell font) is widened for it.
    void widenColumnsToTheirTexts(QTableView& table) {
        for (int column = 0; column < table.horizontalHeader()->count(); ++column) {
            if (table.isColumnHidden(column)) continue;
            const int width = table.columnWidth(column);
            const int needed =
                std::max(int(static_cast<const QAbstractItemView&>(table).sizeHintForColumn(column) * 1.2) + 8,
                         table.horizontalHeader()->sectionSizeHint(column));
            if (needed <= width) continue;
            columnWidths_.emplace_back(column, width);
            table.setColumnWidth(column, needed);
        }
    }

    PictureInventory& inventory_;
    QAbstractItemView& view_;
    std::vector<std::pair<int, int>> columnWidths_;
    QPalette palette_;
    QAbstractItemView::ScrollMode mode_;
    int scroll_;
    int hScroll_;
    QSize size_;
};

struct ViewItems {
    std::vector<int> tops;  // distinct, increasing
    int bottom = 0;         // below the last item
};

ViewItems viewItems(const QAbstractItemView& view) {
    std::set<int> tops;
    int bottom = 0;
    const QAbstractItemModel* model = view.model();
    const QModelIndex root = view.rootIndex();
    const auto* table = qobject_cast<const QTableView*>(&view);
    for (int row = 0; model && row < model->rowCount(root); ++row) {
        // A table's first column may be hidden: its rows are where they are.
        const QRect rect = table ? QRect(0, table->rowViewportPosition(row), 1, table->rowHeight(row))
                                 : view.visualRect(model->index(row, 0, root));
        if (!rect.isValid()) continue;
        tops.insert(rect.top());
        bottom = std::max(bottom, rect.bottom() + 1);
    }
    return {{tops.begin(), tops.end()}, bottom};
}

}  // namespace

int viewPageBreak(const std::vector<int>& itemTops, int pageStart, int pageRoom) {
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

std::vector<int> viewPageStarts(const std::vector<int>& itemTops, int contentHeight, int pageRoom) {
    std::vector<int> starts{0};
    while (starts.back() + pageRoom < contentHeight) {
        const int next = viewPageBreak(itemTops, starts.back(), pageRoom);
        if (next <= starts.back() || next >= contentHeight) break;
        starts.push_back(next);
    }
    if (starts.size() < 2) return starts;
    // One item alone on the last page: the item before it goes along, when
    // the page before keeps an item of its own.
    const auto itemsFrom = [&](int from, int to) {
        return std::lower_bound(itemTops.begin(), itemTops.end(), to) -
               std::lower_bound(itemTops.begin(), itemTops.end(), from);
    };
    const int last = starts.back(), before = starts[starts.size() - 2];
    if (itemsFrom(last, contentHeight) == 1 && itemsFrom(before, last) >= 2) {
        const auto lastTop = std::lower_bound(itemTops.begin(), itemTops.end(), last);
        starts.back() = *std::prev(lastTop);
    }
    return starts;
}

Result<void> writeViewPdf(PictureInventory& inventory, const QString& path, QAbstractItemView& view, long pageSize,
                          bool portrait, const QPageSize& sharedPaper) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure{EIO, file.errorString()};
    ViewPrintState printing(inventory, view);
    QWidget* viewport = view.viewport();
    QScrollBar* scroll = view.verticalScrollBar();
    auto* table = qobject_cast<QTableView*>(&view);
    QWidget* header = table && table->horizontalHeader()->isVisible() ? table->horizontalHeader() : nullptr;
    const int headerHeight = header ? header->height() : 0;
    const int width = viewport->width();
    // The items' extent: the viewport may be taller than they are.
    const ViewItems items = viewItems(view);
    const int contentHeight = items.bottom > 0 ? items.bottom : scroll->maximum() + viewport->height();
    PrintedListGeometry geometry;
    geometry.width = width;
    geometry.headerHeight = headerHeight;
    geometry.rowHeight = contentHeight;
    geometry.rowCount = 1;
    const bool fitOnePage = pageSize == ExportPageSizeFitView;
    const QPageLayout layout = exportPageLayout(pageSize, portrait, geometry, sharedPaper);
    const QSizeF printable = layout.paintRect(QPageLayout::Point).size();
    // Fitted to the page width by shrinking only: a narrow view is not
    // blown up to a row or two a page.
    double scale = width > 0 ? std::min(1.0, printable.width() / width) : 1.0;
    if (fitOnePage) scale = std::min({1.0, scale, printable.height() / std::max(1.0, geometry.height())});
    const int pageRoom = fitOnePage ? contentHeight : int(printable.height() / scale) - headerHeight;

    QPdfWriter writer(&file);
    QPainter painter;
    if (!beginPictureListPdf(inventory, writer, painter, layout)) {
        file.cancelWriting();
        return Failure{EIO, QStringLiteral("The PDF could not be started.")};
    }
    const std::vector<int> starts = viewPageStarts(items.tops, contentHeight, pageRoom);
    for (size_t page = 0; page < starts.size(); ++page) {
        const int pageStart = starts[page];
        const int pageEnd = page + 1 < starts.size() ? starts[page + 1] : contentHeight;
        if (page > 0) writer.newPage();
        painter.save();
        const double used = (headerHeight + pageEnd - pageStart) * scale;
        // A view that fits on one page sits in the middle of it.
        if (starts.size() == 1) painter.translate(0, std::max(0.0, (printable.height() - used) / 2));
        painter.scale(scale, scale);
        if (header) header->render(&painter, QPoint(0, 0), QRegion(0, 0, width, headerHeight));
        // The viewport shows one screenful at a time: scroll through the page.
        for (int chunk = pageStart; chunk < pageEnd;) {
            const int value = std::min(chunk, scroll->maximum());
            scroll->setValue(value);
            const int inView = chunk - value;
            const int height = std::min(viewport->height() - inView, pageEnd - chunk);
            if (height <= 0) break;
            viewport->render(&painter, QPoint(0, headerHeight + chunk - pageStart), QRegion(0, inView, width, height),
                             QWidget::DrawWindowBackground);
            chunk += height;
        }
        painter.restore();
    }
    painter.end();
    if (!file.commit()) return Failure{EIO, file.errorString()};
    return Success();
}
