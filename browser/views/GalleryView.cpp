/*
 * Shows the picture list as large rows and turns mouse events on their buttons into selection
 * changes and Actions callbacks. The view's selection and the records' hilited flags are copied to
 * each other by signal handlers, with showingModelSelection_ stopping one copy from setting off
 * the other. A button click first settles the selection and then reads it back from the records,
 * so it relies on that copying being done at once. Previews are fetched while rows are painted,
 * and the loader is told which rows are visible after each scroll, resize or model reset.
 */
#include "browser/views/GalleryView.h"

#include "browser/model/PictureListModel.h"
#include "browser/model/ShowAndRevealRules.h"
#include "browser/thumbnails/ThumbnailLoader.h"
#include "browser/views/GalleryRowDelegate.h"
#include "core/PictureInventory.h"
#include "core/settings/SettingsKeys.h"
#include "platform/RevealInFileManager.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace {

// The path with its last `removed` components taken off ("/a/b/c", 1 → "/a/b").
QString pathWithoutLastComponents(QString path, int removed) {
    // With "/a/b/c" and 2 removed, the passes give "/a/b" and then "/a"; a third pass finds the
    // slash at 0 and returns "/". A path without a slash also ends as "/".
    for (int i = 0; i < removed; ++i) {
        const qsizetype slash = path.lastIndexOf('/');
        if (slash <= 0) return QStringLiteral("/");
        path.truncate(slash);
    }
    return path;
}

}  // namespace

// Fills only reveal and beep. The other callbacks stay empty until the window sets them, so the
// view tests each callback before calling it.
GalleryView::Actions GalleryView::Actions::desktop() {
    Actions actions;
    actions.reveal = [](const QStringList& paths) { return platform::revealInFileManager(paths); };
    actions.beep = [] { QApplication::beep(); };
    return actions;
}

// cache_ is declared before loader_ and so exists when the loader is built on it; keep that order
// in the class. The callbacks hold the inventory by reference, so it must outlive the view, while
// the settings are captured by copy.
GalleryView::GalleryView(PictureListModel& model, PictureInventory& inventory, PreferenceAccess settings,
                         Actions actions, QWidget* parent)
    : QListView(parent),
      model_(model),
      inventory_(inventory),
      actions_(std::move(actions)),
      cache_(sharedImageCache(inventory)),
      loader_(new ThumbnailLoader(*cache_, nullptr, 0, this)),
      delegate_(new GalleryRowDelegate([this](const PicInfo& record) { return preview(record); },
                                       [&inventory] { return inventory.generatingPdfExport; },
                                       [settings, &inventory] { return currentDimensionUnits(settings, inventory); },
                                       [settings] { return settings.get(SettingsKey::squareThumbnails); }, this)) {
    setObjectName(QStringLiteral("galleryTableView"));
    setModel(&model_);
    setModelColumn(0);
    setItemDelegate(delegate_);
    // Lets the view measure one row and use its size for all, which holds because the height
    // depends on the row width and not on the record.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep((GalleryRowDelegate::kPreviewEdge + 2 * gallery_row::kMargin) / 4);
    loader_->setCellGeometry(GalleryRowDelegate::kPreviewEdge, 12);
    loader_->setDecodeAtOnce([&inventory] { return inventory.generatingPdfExport; });

    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GalleryView::takeViewSelection);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        // A reset empties the selection model without a selectionChanged signal, so the selection
        // is rebuilt here from the hilited flags.
        loader_->cancelAll();
        showModelSelection();
        requestVisiblePreviews();
    });
    // A walk appends thousands of rows in small runs: only the new rows are read.
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
        if (showingModelSelection_) return;
        showingModelSelection_ = true;
        // Select adds to what is selected; ClearAndSelect would drop the rows selected before this
        // run arrived.
        selectionModel()->select(model_.hilitedSelection(first), QItemSelectionModel::Select);
        showingModelSelection_ = false;
    });
    connect(&inventory_, &PictureInventory::selectionChanged, this, &GalleryView::showModelSelection);
    // The repaint calls preview() again for the rows on screen, which is how a finished thumbnail
    // gets drawn.
    connect(loader_, &ThumbnailLoader::thumbnailReady, viewport(), qOverload<>(&QWidget::update));
    showModelSelection();
}

// The loader is a child of the view, so left alone it would be deleted by QObject's destructor,
// after the member cache_ had already let go of its share.
GalleryView::~GalleryView() {
    // The loader gives its share of the cache back while the cache is sure to be there.
    delete loader_;
}

// Called by the delegate in the middle of painting, so a slot connected directly to
// hostRenderingWanted runs inside the paint and should not do long work.
QImage GalleryView::preview(const PicInfo& record) {
    const ThumbnailChoice choice = loader_->thumbnailFor(record, true, inventory_.thumbnailFolder);
    if (choice.markForHostRendering) emit hostRenderingWanted(record.pictureID);
    return choice.image;
}

// Starts at the row in the viewport's top left corner, or at row 0 if there is none, and stops at
// the first row that begins below the viewport. An empty model sends an empty list.
void GalleryView::requestVisiblePreviews() {
    QList<long> ids;
    const QModelIndex first = indexAt(QPoint(1, 1));
    for (int row = first.isValid() ? first.row() : 0; row < model_.rowCount(); ++row) {
        const QModelIndex index = model_.index(row, 0);
        if (visualRect(index).top() > viewport()->height()) break;
        ids << model_.record(row).pictureID;
    }
    loader_->setVisiblePictures(ids);
}

void GalleryView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    requestVisiblePreviews();
}

void GalleryView::resizeEvent(QResizeEvent* event) {
    // The width with a scroll bar's room kept, shown or not: the rows'
    // height follows the width, and must not bring the bar in and out.
    const QScrollBar* bar = verticalScrollBar();
    const bool barOverlaps = style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar) != 0;
    const int barExtent = barOverlaps ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    // Suppose the room is 615 and the bar takes 15: rows 615 wide have two columns and are 170
    // tall, rows 600 wide have one and are 282 tall. Were the width to follow the bar, a list
    // could fit without it and overflow with it, so the narrower width is used in both cases.
    delegate_->setRowWidth(maximumViewportSize().width() - barExtent);
    QListView::resizeEvent(event);
    // The changed row width can change the row height, so positions laid out earlier no longer
    // hold.
    scheduleDelayedItemsLayout();
    requestVisiblePreviews();
}

// select() emits selectionChanged before it returns; the flag makes takeViewSelection() ignore
// that, as the records already hold this selection.
void GalleryView::showModelSelection() {
    if (showingModelSelection_) return;
    showingModelSelection_ = true;
    selectionModel()->select(model_.hilitedSelection(), QItemSelectionModel::ClearAndSelect);
    showingModelSelection_ = false;
}

// The other direction: while the flags are written, a selectionChanged from the inventory must not
// rebuild the view's selection.
void GalleryView::takeViewSelection() {
    if (showingModelSelection_) return;
    showingModelSelection_ = true;
    model_.setHilitedRows(selectionModel()->selectedRows());
    showingModelSelection_ = false;
}

QList<int> GalleryView::selectedRowNumbers() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
    // The selection model promises no order, and selectRows() compares this list with its own
    // element by element.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void GalleryView::selectRows(const QList<int>& rows) {
    if (rows == selectedRowNumbers()) return;
    QItemSelection selection;
    // Covers every column because selectedRows() reports a row only when all of its columns are
    // selected.
    for (int row : rows) selection.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The pointers lead to the model's own records, not to copies, so use them before the list
// changes.
QList<const PicInfo*> GalleryView::hilitedRecords() const {
    QList<const PicInfo*> records;
    for (int row = 0; row < model_.rowCount(); ++row)
        if (model_.record(row).hilited) records << &model_.record(row);
    return records;
}

// Selecting the rows runs takeViewSelection(), which sets the hilited flags; only after that do
// hilitedRecords() and the inventory know the new selection. A row outside the model clears the
// selection and does nothing else.
void GalleryView::clickRowButton(int row, GalleryRowButton button) {
    if (row < 0 || row >= model_.rowCount()) {
        clearSelection();
        return;
    }
    selectRows(gallerySelectionAfterRowButton(selectedRowNumbers(), row, button));
    const QList<const PicInfo*> selected = hilitedRecords();
    const auto beep = [this] {
        if (actions_.beep) actions_.beep();
    };
    switch (button) {
        case GalleryRowButton::OpenWith:
            if (selected.isEmpty()) return beep();
            if (actions_.openWithDefaultApplications) actions_.openWithDefaultApplications();
            return;
        case GalleryRowButton::RevealInFolder: {
            // The rule of every other way to reveal, the path pull-down's too:
            // a picture with no file to show beeps.
            const RevealPlan plan = revealPlan(inventory_.selectedDisplayRecords());
            if (plan.beep) return beep();
            if (actions_.reveal) (void)actions_.reveal(plan.paths);
            return;
        }
        case GalleryRowButton::RevealInDocument:
            // Works for exactly one selected picture; with none or several the click only changes
            // the selection, without a beep.
            if (selected.size() == 1 && actions_.showInDocument) actions_.showInDocument(selected.first()->pictureID);
            return;
        case GalleryRowButton::PathPopUp:
            return;  // the level chosen from the pull-down follows
    }
}

// Checks the row and settles the selection again through clickRowButton(), since the list may have
// changed while the menu was open. Level 1 removes nothing and each further level one component:
// level 3 of "/a/b/c.png" reveals "/a". It beeps unless exactly one picture with a path is
// selected.
void GalleryView::choosePathLevel(int row, int level) {
    clickRowButton(row, GalleryRowButton::PathPopUp);
    const QList<const PicInfo*> selected = hilitedRecords();
    if (selected.size() != 1 || selected.first()->filePathString.isEmpty() || level < 1) {
        if (actions_.beep) actions_.beep();
        return;
    }
    if (actions_.reveal)
        (void)actions_.reveal({pathWithoutLastComponents(selected.first()->filePathString, level - 1)});
}

// Runs the menu in its own event loop until it closes; dismissing it gives no level. The actions
// are kept in item order, so the position plus 1 is the level even when two items have the same
// text.
std::optional<int> GalleryView::pathLevelFromMenu(int row, const QRect& anchor) {
    const GalleryPathMenu items = galleryPathMenu(model_.record(row));
    QMenu menu(this);
    QList<QAction*> actions;
    for (const QString& item : items.items) {
        QAction* action = menu.addAction(item);
        action->setEnabled(items.enabled);
        actions << action;
    }
    QAction* chosen = menu.exec(viewport()->mapToGlobal(anchor.bottomLeft()));
    if (!chosen) return std::nullopt;
    return int(actions.indexOf(chosen)) + 1;
}

// A press on a button is kept from QListView, which would otherwise change the selection itself;
// the click is carried out on release.
void GalleryView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    pressedButton_.reset();
    if (index.isValid() && event->button() == Qt::LeftButton) {
        if (const auto button = GalleryRowDelegate::buttonAt(visualRect(index), point)) {
            // The button decides what becomes selected.
            pressedButton_ = std::pair{index.row(), *button};
            event->accept();
            return;
        }
    }
    QListView::mousePressEvent(event);
}

void GalleryView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedButton_) return QListView::mouseReleaseEvent(event);
    const auto [row, button] = *pressedButton_;
    // Cleared before acting, because the menu's event loop can deliver further mouse events to
    // this view.
    pressedButton_.reset();
    const QModelIndex index = model_.index(row, 0);
    const QRect rect = GalleryRowDelegate::buttonRect(visualRect(index), button);
    // Releasing outside the pressed button cancels the click.
    if (!rect.contains(event->position().toPoint())) return;
    if (button == GalleryRowButton::PathPopUp) {
        clickRowButton(row, button);
        if (const std::optional<int> level = pathLevelFromMenu(row, rect)) choosePathLevel(row, *level);
        return;
    }
    clickRowButton(row, button);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent(), so a double
// click on a button performs its action once and does not count as a double click on the row.
void GalleryView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && GalleryRowDelegate::buttonAt(visualRect(index), event->position().toPoint())) return;
    QListView::mouseDoubleClickEvent(event);
    if (index.isValid() && actions_.doubleClicked) actions_.doubleClicked();
}
