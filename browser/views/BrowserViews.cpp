/*
 * Builds the list, grid and gallery pages over one inventory and ties them to selection, sorting,
 * thumbnails and the context menu. The hilited flags in the display list are the selection; the
 * table's selection model mirrors them, and showingModelSelection_ keeps the two from echoing each
 * other. View, sizes, columns and sorting live in the settings, so handlers store a choice first
 * and then refresh the controls from there. Thumbnails come by two routes, the loader for the
 * visible rows and a delayed host pass for marked pictures, and both end in updateCurrentView.
 */
#include "browser/views/BrowserViews.h"

#include "browser/export/HostThumbnailExport.h"
#include "browser/model/ContextMenuRules.h"
#include "browser/model/DoubleClickAction.h"
#include "browser/model/ListViewOptions.h"
#include "browser/model/LumoraSorting.h"
#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/model/PictureOpening.h"
#include "browser/model/ShowAndRevealRules.h"
#include "browser/model/ShowInLayout.h"
#include "browser/thumbnails/HostThumbnailPass.h"
#include "browser/thumbnails/ThumbnailLoader.h"
#include "browser/thumbnails/Thumbnails.h"
#include "browser/views/GalleryView.h"
#include "browser/views/GridCellDelegate.h"
#include "browser/views/GridGeometry.h"
#include "browser/views/ListCellDelegate.h"
#include "browser/views/PictureGridView.h"
#include "core/LayerHelpers.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/TableController.h"
#include "core/host/HostGroups.h"
#include "core/settings/SettingsKeys.h"
#include "platform/Applications.h"
#include "platform/RevealInFileManager.h"
#include "ui/CustomButtons.h"
#include "ui/LumoraWindow.h"
#include "ui/MessageOverlay.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kListRowMin = 12, kListRowMax = 96;
constexpr int kGridRowMin = 120, kGridRowMax = 800;
// Undo kind the host files a move of boxes to another layer under.
constexpr int32_t kMoveToLayerUndoKind = 8;
// Pictures wanting the host's rendering are gathered this long before a pass.
constexpr int kHostPassDelayMs = 100;

// The count and the vector's size are separate values, so loops over the display list use the
// smaller one: a count of 12 with 10 entries gives 10, and a negative count gives 0.
long displayCount(const PictureInventory& inventory) {
    return std::clamp(inventory.displayPicCount, 0L, long(inventory.displayPicList.size()));
}

std::vector<long> columnOptionsFromSettings(const PreferenceAccess& settings) {
    std::vector<long> columns;
    for (int c = 0; c < kListColumnCount; ++c) columns.push_back(columnOption(settings, c));
    return columns;
}

// IDs and not row numbers, because a sort or a filter moves the rows. setHilitedByID puts the
// selection back from them after the list has been rebuilt.
QList<long> hilitedPictureIDs(const PictureInventory& inventory) {
    QList<long> ids;
    for (long i = 0; i < displayCount(inventory); ++i)
        if (inventory.displayPicList[size_t(i)].hilited) ids.append(inventory.displayPicList[size_t(i)].pictureID);
    return ids;
}

// Writes the flag of every displayed row, so rows not named in ids are cleared, and IDs no longer
// displayed are passed over. It sends no signal: the callers announce or show the selection
// themselves.
void setHilitedByID(PictureInventory& inventory, const QList<long>& ids) {
    const QSet<long> wanted(ids.begin(), ids.end());
    for (long i = 0; i < displayCount(inventory); ++i) {
        PicInfo& entry = inventory.displayPicList[size_t(i)];
        entry.hilited = wanted.contains(entry.pictureID);
    }
}

}  // namespace

// The model, loader and host pass are made before the views, whose delegates and connections use
// them. The lumoraWindow callback is called in here and must already deliver its window, while the
// tables callback is first called when pictures are moved to a layer.
BrowserViews::BrowserViews(QDialog* window, PictureInventory& inventory, HostGroups& host, SettingsStore& settings,
                           std::function<LumoraWindow&()> lumoraWindow, std::function<TableController&()> tables)
    : QObject(window),
      window_(window),
      inventory_(inventory),
      host_(host),
      settings_(settings),
      lumoraWindow_(std::move(lumoraWindow)),
      tables_(std::move(tables)),
      cache_(sharedImageCache(inventory)) {
    model_ = new PictureListModel(inventory_, settings_, columnOptionsFromSettings(settings_), this);
    loader_ = new ThumbnailLoader(*cache_, nullptr, 0, this);
    // A callback and not a value, so the loader sees the export flag as it stands at the moment it
    // asks.
    loader_->setDecodeAtOnce([this] { return inventory_.generatingPdfExport; });
    hostPass_ = new HostThumbnailPass([this](long pictureID) { exportHostThumbnail(pictureID); }, this);
    hostPass_->watchUserInput(qApp);

    visibleTimer_.setSingleShot(true);
    // A single shot of 0 ms fires when control is back in the event loop, so several starts in a
    // row, from a scroll, a reset and a resize for example, lead to one request.
    visibleTimer_.setInterval(0);
    connect(&visibleTimer_, &QTimer::timeout, this, &BrowserViews::requestVisibleThumbnails);
    hostTimer_.setSingleShot(true);
    hostTimer_.setInterval(kHostPassDelayMs);
    connect(&hostTimer_, &QTimer::timeout, this, &BrowserViews::scheduleHostThumbnails);

    QWidget* container = window->findChild<QWidget*>(QStringLiteral("listsView"));
    // Without this container or its layout the views are not built, which is why the methods below
    // test list_, grid_ and stack_ before using them.
    if (container && container->layout()) buildViews(container);
    buildControls(window);

    connect(loader_, &ThumbnailLoader::thumbnailReady, this, &BrowserViews::updateCurrentView);
    connect(hostPass_, &HostThumbnailPass::pictureExported, this, &BrowserViews::updateCurrentView);
    // Code that changes the hilited flags directly has to announce it; this handler then brings
    // the full list, the table's selection and the painting into line.
    connect(&inventory_, &PictureInventory::selectionChanged, this, [this] {
        copySelectionToFullList();
        showModelSelection();
        updateCurrentView();
    });
    // Requests and marks made for the earlier list are dropped before the controls are loaded and
    // thumbnails for the new rows are asked for.
    connect(&inventory_, &PictureInventory::rebuilt, this, [this] {
        loader_->cancelAll();
        hostPass_->startNewRebuild();
        pendingHostMarks_.clear();
        loadControls();
        showModelSelection();
        visibleTimer_.start();
    });
    // The gallery shows its picture again when the window comes back; the
    // list and grid redraw at the size a resize settled on.
    LumoraWindow* controller = &lumoraWindow_();
    connect(controller, &LumoraWindow::becameMain, this, [this] {
        if (currentView() == ViewTypeGallery) selectView(ViewTypeGallery);
    });
    connect(controller, &LumoraWindow::resizeEnded, this, [this] {
        if (currentView() != ViewTypeGallery) updateCurrentView();
        visibleTimer_.start();
    });
    // The full list is searched and not the display list, so a picture that a filter hides gets
    // its cached images dropped too. The search ends at the first record with the ID.
    connect(&inventory_, &PictureInventory::recordChanged, this, [this](long pictureID) {
        const long n = std::clamp(inventory_.fullPicCount, 0L, long(inventory_.fullPicList.size()));
        for (long i = 0; i < n; ++i) {
            const PicInfo& record = inventory_.fullPicList[size_t(i)];
            if (record.pictureID == pictureID) return forgetCachedImagesOf(inventory_, record);
        }
    });
    connect(&inventory_, &PictureInventory::rowsAppended, this, [this](long first) {
        showAppendedSelection(int(first));
        // The walk appends rows between paints of the window; show them at once.
        QAbstractItemView* view = currentView() == ViewTypeGrid ? static_cast<QAbstractItemView*>(grid_.data())
                                                                : static_cast<QAbstractItemView*>(list_.data());
        // In the gallery view the choice above falls on the list, which is then on a hidden page,
        // so the visibility test skips the repaint.
        if (view && view->isVisible()) view->viewport()->repaint();
        visibleTimer_.start();
    });
    loadControls();
}

BrowserViews::~BrowserViews() {
    // The pass is a child object and is deleted after this object's members are gone, yet its
    // callback works through them, so it is stopped first.
    hostPass_->cancel();
    // The loader gives its share of the cache back while the cache is sure to be there.
    delete loader_;
    loader_ = nullptr;
}

// Null when the window had no container to build the views in; the same goes for gridView.
QTableView* BrowserViews::listView() const {
    return list_;
}

PictureGridView* BrowserViews::gridView() const {
    return grid_;
}

// ---- Building -------------------------------------------------------------------

void BrowserViews::buildViews(QWidget* container) {
    // The pages are added as list, grid, gallery. selectView passes the view type straight on as
    // the page index, so this order has to match the ViewType values.
    stack_ = new QStackedWidget(container);
    stack_->setObjectName(QStringLiteral("listsViewStack"));

    // The setting is read at each call, so a change of the thumbnail quality counts from the next
    // paint without making a new delegate.
    auto thumbs = [this](const PicInfo& record) {
        return thumbnailFor(record, settings_.get(SettingsKey::thumbsForListView));
    };
    listDelegate_ = new ListCellDelegate(thumbs, this);
    list_ = new QTableView(stack_);
    list_->setObjectName(QStringLiteral("listTableView"));
    list_->setModel(model_);
    list_->setItemDelegate(listDelegate_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->verticalHeader()->setVisible(false);
    // Rows of one height need no measuring of every row as the walk appends them.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->horizontalHeader()->setSectionsClickable(true);
    list_->horizontalHeader()->setSortIndicatorShown(true);
    list_->horizontalHeader()->setHighlightSections(false);
    // The rows draw their own selection colour; the style's would hide it.
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Highlight, Qt::transparent);
    list_->setPalette(palette);
    stack_->addWidget(list_);

    auto gridThumbs = [this](const PicInfo& record) {
        return thumbnailFor(record, settings_.get(SettingsKey::thumbsForGridView));
    };
    gridDelegate_ = new GridCellDelegate(gridThumbs, this);
    grid_ = new PictureGridView(inventory_, gridDelegate_, stack_);
    grid_->setObjectName(QStringLiteral("gridTableView"));
    grid_->setModel(model_);
    stack_->addWidget(grid_);

    galleryPage_ = new QWidget(stack_);
    galleryPage_->setObjectName(QStringLiteral("galleryPage"));
    galleryPage_->setLayout(new QVBoxLayout);
    galleryPage_->layout()->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(galleryPage_);
    container->layout()->addWidget(stack_);

    // Has to come after setModel, which gives the table a new selection model. Setting another
    // model later would leave this connection on the old one.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BrowserViews::takeListSelection);
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &BrowserViews::headerClicked);
    connect(list_->horizontalHeader(), &QHeaderView::sectionResized, this, &BrowserViews::saveColumnWidths);
    connect(list_, &QAbstractItemView::doubleClicked, this, &BrowserViews::doubleClickAction);
    connect(grid_, &PictureGridView::pictureDoubleClicked, this, &BrowserViews::doubleClickAction);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { openContextMenu(list_, position); });
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { openContextMenu(grid_, position); });
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(grid_)}) {
        // Scrolling by code counts as well as scrolling by the user: valueChanged reports both, so
        // a jump to the first selected picture also requests thumbnails and interrupts the host
        // pass.
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, &visibleTimer_, qOverload<>(&QTimer::start));
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, hostPass_, &HostThumbnailPass::interrupt);
    }
    connect(model_, &QAbstractItemModel::modelReset, &visibleTimer_, qOverload<>(&QTimer::start));
    // A model reset empties the table's selection model, so the selection is put back from the
    // hilited flags, which the reset of the view does not touch.
    connect(model_, &QAbstractItemModel::modelReset, this, &BrowserViews::showModelSelection);
}

// The two boxes are independent of each other and either may be absent. Its controls are then not
// made, hence the null tests wherever they are used.
void BrowserViews::buildControls(QDialog* window) {
    if (auto* viewBox = window->findChild<QWidget*>(QStringLiteral("viewBox")); viewBox && viewBox->layout()) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        auto makeButton = [&](const char* name, const QString& title, long view) {
            auto* button = new QToolButton(viewBox);
            button->setObjectName(QLatin1String(name));
            button->setText(title);
            button->setCheckable(true);
            group->addButton(button);
            row->addWidget(button);
            // clicked and not toggled: selectView sets the checked state of these buttons itself,
            // and setChecked raises toggled but not clicked, so it cannot call itself through
            // them.
            connect(button, &QAbstractButton::clicked, this, [this, view] { selectView(view); });
            return button;
        };
        listButton_ = makeButton("listViewButton", tr("List"), ViewTypeList);
        gridButton_ = makeButton("gridViewButton", tr("Grid"), ViewTypeGrid);
        galleryButton_ = makeButton("galleryViewButton", tr("Gallery"), ViewTypeGallery);
        viewBox->layout()->addItem(row);
        rowSizeSlider_ = new QSlider(Qt::Horizontal, viewBox);
        rowSizeSlider_->setObjectName(QStringLiteral("rowSizeSlider"));
        viewBox->layout()->addWidget(rowSizeSlider_);
        connect(rowSizeSlider_, &QSlider::valueChanged, this, &BrowserViews::rowSizeSliderAction);
    }
    if (auto* sortBox = window->findChild<QWidget*>(QStringLiteral("sortBox")); sortBox && sortBox->layout()) {
        auto* row = new QHBoxLayout;
        sortPopUp_ = new QComboBox(sortBox);
        sortPopUp_->setObjectName(QStringLiteral("sortAttributePopUp"));
        sortPopUp_->addItem(tr("Sort By"));
        // The answer is used without a test, so sortAttributeForPopUpItem must know each item from
        // 1 to 21. A longer or shorter popup needs both places changed together.
        for (long item = 1; item <= 21; ++item) sortPopUp_->addItem(attributeTitle(*sortAttributeForPopUpItem(item)));
        // The title takes index 0 and cannot be chosen. Thanks to it the popup's indexes equal the
        // item numbers, with no offset to add in sortPopUpChosen.
        if (auto* items = qobject_cast<QStandardItemModel*>(sortPopUp_->model())) items->item(0)->setEnabled(false);
        row->addWidget(sortPopUp_, 1);
        // activated is raised by the user's choice alone, so setCurrentIndex in showSortChoice
        // does not deselect and sort again.
        connect(sortPopUp_, &QComboBox::activated, this, &BrowserViews::sortPopUpChosen);

        sortOrderButton_ = new CustomSymbolButton(sortBox);
        sortOrderButton_->setObjectName(QStringLiteral("sortOrderButton"));
        sortOrderButton_->setDrawBorder(false);
        row->addWidget(sortOrderButton_);
        connect(sortOrderButton_, &QAbstractButton::clicked, this, &BrowserViews::sortOrderButtonAction);

        selectButton_ = new QToolButton(sortBox);
        selectButton_->setObjectName(QStringLiteral("selectMenuButton"));
        selectButton_->setText(tr("Select"));
        selectButton_->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(selectButton_);
        menu->setObjectName(QStringLiteral("selectMenu"));
        auto addItem = [this, menu](const QString& title, long item) {
            connect(menu->addAction(title), &QAction::triggered, this, [this, item] { selectMenuChosen(item); });
        };
        addItem(tr("Select All"), SelectMenuItemAll);
        addItem(tr("Select None"), SelectMenuItemNone);
        addItem(tr("Invert Selection"), SelectMenuItemInvert);
        menu->addSeparator();
        menu->addSection(tr("Same as the first selected"));
        // The item numbers must run without gaps from the first attribute to the volume, and each
        // must have an attribute, because the result is used without a test.
        for (long item = SelectMenuItemFirstAttribute; item <= SelectMenuItemVolume; ++item)
            addItem(tr("Same %1").arg(attributeTitle(*selectAttributeForMenuItem(item))), item);
        selectButton_->setMenu(menu);
        row->addWidget(selectButton_);
        sortBox->layout()->addItem(row);
    }
}

void BrowserViews::setGalleryView(QWidget* gallery) {
    if (!galleryPage_ || !gallery) return;
    gallery->setParent(galleryPage_);
    galleryPage_->layout()->addWidget(gallery);
    // setParent hides a widget, even one that was visible before, so it has to be shown again.
    gallery->show();
}

// Pictures the gallery wants rendered join the same queue as those marked while list and grid
// paint. Call it after the views are built: without a gallery page the widget is not placed,
// though its signal is still connected.
void BrowserViews::attachGallery(GalleryView* gallery) {
    gallery_ = gallery;
    setGalleryView(gallery_);
    if (gallery_) connect(gallery_, &GalleryView::hostRenderingWanted, this, &BrowserViews::markForHostRendering);
}

// The chooser is asked first when a column attribute is picked in the context menu. It gets the
// column counted from 1, and returning true means the choice is dealt with and the built-in change
// is skipped.
void BrowserViews::setColumnChooser(std::function<bool(int column, long code)> choose) {
    chooseColumn_ = std::move(choose);
}

// ---- Settings into controls ----------------------------------------------------

void BrowserViews::loadControls() {
    // While this is set, saveColumnWidths does nothing; otherwise setting the first column's width
    // would store the widths of columns not yet set.
    loading_ = true;
    applyColumns();
    // Comes after applyColumns, because the sort indicator is placed by searching the model's
    // columns.
    showSortChoice();
    const long view = settings_.get(SettingsKey::viewType);
    loading_ = false;
    // selectView stores what it is given, so a view type out of range in the settings is replaced
    // by the list here.
    selectView(view >= ViewTypeList && view <= ViewTypeGallery ? view : ViewTypeList);
}

void BrowserViews::applyColumns() {
    model_->setColumnAttributes(columnOptionsFromSettings(settings_));
    if (!list_) return;
    // loadControls calls this with the flag already set and needs it to stay set, so the earlier
    // value is put back at the end and not simply false.
    const bool wasLoading = loading_;
    loading_ = true;
    // The table counts its columns from 0 and the width settings from 1, hence the c + 1.
    for (int c = 0; c < kListColumnCount; ++c) {
        // A column showing nothing has the width 0 and takes no room.
        const long width = settings_.get(SettingsKey::widthColumn(c + 1));
        list_->setColumnHidden(c, width <= 0);
        if (width > 0 && list_->columnWidth(c) != width) list_->setColumnWidth(c, int(width));
    }
    loading_ = wasLoading;
}

// The effects are bits and may come together. The columns are applied first, so that the repaint
// at the end already finds the new attributes.
void BrowserViews::applyListViewEffects(unsigned effects) {
    if (effects & ApplyColumnWidths) {
        // Every column again: a new attribute also moves the sort indicator.
        applyColumns();
        showSortChoice();
    }
    if (effects & CreateThumbnails) visibleTimer_.start();
    if (effects & ReloadTable) updateCurrentView();
}

void BrowserViews::saveColumnWidths() {
    if (loading_ || !list_) return;
    // Runs for each step of a drag and stores all the columns. A hidden column reports the width
    // 0, which is the very value that keeps it hidden in applyColumns.
    for (int c = 0; c < kListColumnCount; ++c) settings_.set(SettingsKey::widthColumn(c + 1), list_->columnWidth(c));
}

// The setting is the one record of the current view. A value out of range is read as the list but
// not corrected here.
long BrowserViews::currentView() const {
    const long view = settings_.get(SettingsKey::viewType);
    return view >= ViewTypeList && view <= ViewTypeGallery ? view : ViewTypeList;
}

void BrowserViews::selectView(long viewType) {
    if (viewType < ViewTypeList || viewType > ViewTypeGallery) return;
    // Stored before anything else, since applyRowSize and scrollFirstSelectedToVisible below learn
    // the view from currentView and would otherwise work on the old one.
    settings_.set(SettingsKey::viewType, viewType);
    // Held by ID while the page and the cell sizes change and put back further down, so a signal
    // raised on the way cannot alter the selection.
    const QList<long> selection = hilitedPictureIDs(inventory_);
    if (listButton_) listButton_->setChecked(viewType == ViewTypeList);
    if (gridButton_) gridButton_->setChecked(viewType == ViewTypeGrid);
    if (galleryButton_) galleryButton_->setChecked(viewType == ViewTypeGallery);
    if (rowSizeSlider_) rowSizeSlider_->setVisible(viewType != ViewTypeGallery);
    if (stack_) stack_->setCurrentIndex(int(viewType));
    applyRowSize();
    setHilitedByID(inventory_, selection);
    showModelSelection();
    scrollFirstSelectedToVisible();
    visibleTimer_.start();
}

void BrowserViews::applyRowSize() {
    const long view = currentView();
    if (view == ViewTypeGallery) return;
    const bool list = view == ViewTypeList;
    // List and grid keep their own sizes and limits. A stored grid size of 900 is laid out as 800,
    // and the setting itself is left alone.
    const long size =
        std::clamp<long>(settings_.get(list ? SettingsKey::listViewRowSize : SettingsKey::gridViewRowSize),
                         list ? kListRowMin : kGridRowMin, list ? kListRowMax : kGridRowMax);
    if (rowSizeSlider_) {
        // Without the block, setRange could store a size nobody chose. Going from a list at 30 to
        // the grid would push the slider to 120, and rowSizeSliderAction would save that as the
        // grid's size.
        const QSignalBlocker quiet(rowSizeSlider_);
        rowSizeSlider_->setRange(list ? kListRowMin : kGridRowMin, list ? kListRowMax : kGridRowMax);
        rowSizeSlider_->setValue(int(size));
    }
    const bool square = settings_.get(SettingsKey::squareThumbnails);
    if (list && list_) {
        list_->verticalHeader()->setDefaultSectionSize(int(size));
        listDelegate_->setLook({size, square, settings_.get(SettingsKey::thumbsForListView)});
        list_->viewport()->update();
    } else if (grid_) {
        grid_->layoutCells(size, square);
    }
    const qreal ratio = window_ ? window_->devicePixelRatioF() : 1.0;
    const int edge = thumbnailCellEdge(view, settings_.get(SettingsKey::listViewRowSize),
                                       settings_.get(SettingsKey::gridViewRowSize), ratio);
    QAbstractItemView* shown =
        list ? static_cast<QAbstractItemView*>(list_.data()) : static_cast<QAbstractItemView*>(grid_.data());
    // Two rows are added for those partly visible at the top and bottom: a viewport of 600 with
    // rows of 40 gives 15 + 2 = 17. Without a view 40 rows are assumed, and the max keeps the
    // divisor above 0.
    const int visibleRows = shown ? shown->viewport()->height() / int(std::max<long>(size, 1)) + 2 : 40;
    // In the grid the rows are multiplied by the pictures in a row, so 5 rows of 4 are reported as
    // 20 pictures. In the list a row is one picture.
    loader_->setCellGeometry(edge, int(visibleRows * (list ? 1 : thumbsPerRow())));
}

long BrowserViews::thumbsPerRow() const {
    return grid_ ? grid_->thumbsPerRow() : 1;
}

void BrowserViews::rowSizeSliderAction(int value) {
    const long view = currentView();
    if (view == ViewTypeGallery) return;
    // Stored first, because applyRowSize takes the size from the settings and not from the slider.
    settings_.set(view == ViewTypeList ? SettingsKey::listViewRowSize : SettingsKey::gridViewRowSize, value);
    applyRowSize();
    if (view == ViewTypeList) {
        // Thumb columns stay a little wider than the rows are high.
        ListViewOptions(settings_).adjustThumbnailColumnsForRowHeight();
        // Carries the widths from the settings into the table with loading_ set, so they are not
        // saved back as if the user had dragged them.
        applyColumns();
    }
    // Another cell size changes how many pictures fit in a row and so moves them all; the first
    // selected one is brought back into view.
    if (view == ViewTypeGrid) scrollFirstSelectedToVisible();
    visibleTimer_.start();
}

// ---- Selection ---------------------------------------------------------------------

void BrowserViews::showModelSelection() {
    if (!list_ || showingModelSelection_) return;
    // select raises selectionChanged, which calls takeListSelection. The flag makes that call
    // return at once, so the flags are not rewritten from their own copy.
    showingModelSelection_ = true;
    // One call with the whole selection: selecting row by row would let each
    // row replace the one before.
    list_->selectionModel()->select(model_->hilitedSelection(), QItemSelectionModel::ClearAndSelect);
    showingModelSelection_ = false;
}

void BrowserViews::showAppendedSelection(int first) {
    // Boxes selected in the layout come in hilited; only the new rows are
    // read, as the walk appends thousands of rows in small runs.
    if (!list_ || showingModelSelection_) return;
    const QItemSelection appended = model_->hilitedSelection(first);
    if (appended.isEmpty()) return;
    showingModelSelection_ = true;
    // Select adds to what is selected. ClearAndSelect, as in showModelSelection, would drop the
    // rows selected before this run.
    list_->selectionModel()->select(appended, QItemSelectionModel::Select);
    showingModelSelection_ = false;
}

void BrowserViews::takeListSelection() {
    // The table's selection also changes while another page is shown, as showModelSelection fills
    // it in every view. Such changes come from the flags and must not be written back to them.
    if (!list_ || showingModelSelection_ || currentView() != ViewTypeList) return;
    // Should the inventory announce the change meanwhile, showModelSelection returns at once and
    // leaves alone the table that is just reporting its selection.
    showingModelSelection_ = true;
    model_->setHilitedRows(list_->selectionModel()->selectedRows());
    showingModelSelection_ = false;
}

void BrowserViews::copySelectionToFullList() {
    // The display list is rebuilt from the full list (a filter, a sort): the
    // full list's flags must say what the user selected, or an old selection
    // comes back.
    const QList<long> ids = hilitedPictureIDs(inventory_);
    const QSet<long> selected(ids.begin(), ids.end());
    const long count = std::clamp(inventory_.fullPicCount, 0L, long(inventory_.fullPicList.size()));
    for (long i = 0; i < count; ++i) {
        PicInfo& entry = inventory_.fullPicList[size_t(i)];
        // Pictures the display list leaves out are not among the collected IDs, so they lose their
        // flag here and do not come back selected when a filter is lifted.
        entry.hilited = selected.contains(entry.pictureID);
    }
}

// The records are copies, so a caller may go on using them after the display list has been sorted
// or rebuilt.
QList<PicInfo> BrowserViews::selectedPictures() const {
    return inventory_.selectedDisplayRecords();
}

void BrowserViews::scrollFirstSelectedToVisible() {
    long first = -1;
    for (long i = 0; i < displayCount(inventory_) && first < 0; ++i)
        if (inventory_.displayPicList[size_t(i)].hilited) first = i;
    // The display list can be ahead of the model, which learns of new rows later. A row the model
    // does not have yet counts as no selection.
    if (first >= model_->rowCount()) first = -1;
    // The grid's rows change length as the window takes its size: it keeps
    // the picture in view through that.
    if (currentView() == ViewTypeGrid && grid_) grid_->keepPictureInView(int(first));
    if (first < 0) return;
    if (currentView() == ViewTypeList && list_) list_->scrollTo(model_->index(int(first), 0));
}

void BrowserViews::selectMenuChosen(long item) {
    selectPopUpAction(inventory_, item);
}

// ---- Sorting ---------------------------------------------------------------------------

void BrowserViews::showSortChoice() {
    const long attribute = settings_.get(SettingsKey::sortAttribute);
    const long order = settings_.get(SettingsKey::sortOrder);
    if (sortPopUp_) {
        // An attribute with no item in the popup leaves the popup as it was.
        if (const auto item = popUpItemForSortAttribute(attribute)) sortPopUp_->setCurrentIndex(int(*item));
    }
    if (sortOrderButton_) {
        sortOrderButton_->setIcon(ArrowIcon(order == SortOrderDescending));
        sortOrderButton_->setToolTip(order == SortOrderDescending ? tr("Descending") : tr("Ascending"));
    }
    if (list_) {
        // Stays -1 when no column shows the sort attribute, and the header then draws no arrow. If
        // two columns show it, the first one gets the arrow.
        int sortedColumn = -1;
        const auto& columns = model_->columnAttributes();
        for (int c = 0; c < int(columns.size()) && sortedColumn < 0; ++c)
            if (columns[size_t(c)] == attribute) sortedColumn = c;
        // Display only: sorting is not enabled on the table, and the order of the rows comes from
        // refreshDisplayList.
        list_->horizontalHeader()->setSortIndicator(
            sortedColumn, order == SortOrderDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

// The flags go back by ID once the refresh has set the new order. The announcement then carries
// them to the full list and the table, and scrolling comes last because the first selected picture
// may now be in another row.
void BrowserViews::resortKeepingSelection() {
    const QList<long> selection = hilitedPictureIDs(inventory_);
    inventory_.refreshDisplayList();
    setHilitedByID(inventory_, selection);
    inventory_.announceSelectionChanged();
    scrollFirstSelectedToVisible();
}

void BrowserViews::sortPopUpChosen(int item) {
    const auto attribute = sortAttributeForPopUpItem(item);
    // The title at index 0 is no attribute; without this test a missing answer would be stored as
    // the sort attribute.
    if (!attribute) return;
    settings_.set(SettingsKey::sortAttribute, *attribute);
    // The popup and the order button drop the selection before the list is rebuilt, while a click
    // on a header keeps it through resortKeepingSelection.
    inventory_.deselectAll();
    inventory_.refreshDisplayList();
    showSortChoice();
}

void BrowserViews::sortOrderButtonAction() {
    const long order = toggledSortOrder(settings_.get(SettingsKey::sortOrder));
    settings_.set(SettingsKey::sortOrder, order);
    inventory_.deselectAll();
    inventory_.refreshDisplayList();
    showSortChoice();
}

void BrowserViews::headerClicked(int column) {
    // A column out of range, -1 for example, is taken as the last one, so columnOption gets a
    // valid index.
    if (column < 0 || column >= kListColumnCount) column = kListColumnCount - 1;
    const SortChoice current{settings_.get(SettingsKey::sortAttribute), settings_.get(SettingsKey::sortOrder)};
    // The outcome depends on the present choice as well as on the column clicked, so both old
    // values are read before either new one is stored.
    const SortChoice next = sortChoiceAfterHeaderClick(current, columnOption(settings_, column));
    settings_.set(SettingsKey::sortAttribute, next.attribute);
    settings_.set(SettingsKey::sortOrder, next.order);
    resortKeepingSelection();
    showSortChoice();
}

// ---- Double click and context menu ------------------------------------------------------

void BrowserViews::doubleClickAction() {
    // The index that the doubleClicked signal carries is not used: the setting and the number of
    // selected pictures decide what happens, and the action applies to the whole selection.
    const QList<PicInfo> selected = selectedPictures();
    switch (doubleClickOutcome(settings_.get(SettingsKey::doubleClickAction), selected.size())) {
        case DoubleClickOutcome::Nothing:
            break;
        case DoubleClickOutcome::Beep:
            QApplication::beep();
            break;
        case DoubleClickOutcome::ShowInDocument:
            showInLayout();
            break;
        case DoubleClickOutcome::RevealInFolder:
            revealInFolder();
            break;
        case DoubleClickOutcome::OpenWithDefaultApplication:
            openWithDefaultApplications();
            break;
    }
}

void BrowserViews::openContextMenu(QWidget* view, const QPoint& position) {
    // Reset at each opening, so a menu opened on the grid has no column and its attribute submenu
    // is disabled, whatever column was clicked in the list before.
    contextColumn_ = -1;
    if (view == list_ && currentView() == ViewTypeList) {
        const int row = list_->rowAt(position.y());
        contextColumn_ = list_->columnAt(position.x());
        const bool rowSelected =
            row >= 0 && row < displayCount(inventory_) && inventory_.displayPicList[size_t(row)].hilited;
        // rowAt gives -1 below the last row, and a row beyond the display list is turned into -1
        // as well, so both count as a click on no picture.
        switch (contextClickSelection(row < displayCount(inventory_) ? row : -1, rowSelected)) {
            case ContextClickSelection::DeselectAll:
                inventory_.deselectAll();
                break;
            case ContextClickSelection::SelectClickedOnly:
                selectNoPictures(inventory_.displayPicList, displayCount(inventory_));
                inventory_.displayPicList[size_t(row)].hilited = true;
                // The flags were written directly, so without this call the full list and the
                // table would keep the old selection.
                inventory_.announceSelectionChanged();
                break;
            case ContextClickSelection::Keep:
                break;
        }
    }
    // Filled after the selection has settled, because the items are enabled according to the
    // number of selected pictures.
    fillContextMenu(contextColumn_);
    // Not exec(): the menu runs in the window's own loop, like any popup.
    contextMenu_->popup(static_cast<QAbstractItemView*>(view)->viewport()->mapToGlobal(position));
}

void BrowserViews::fillContextMenu(int clickedColumn) {
    if (!contextMenu_) {
        contextMenu_ = new QMenu(list_ ? static_cast<QWidget*>(list_) : window_);
        contextMenu_->setObjectName(QStringLiteral("contextMenu"));
    }
    // clear removes the actions but not the submenu objects, which would pile up under the reused
    // menu with each opening. deleteLater lets a submenu that is still handling an event finish
    // before it goes.
    for (QMenu* old : contextMenu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    contextMenu_->clear();
    const QList<PicInfo> selected = selectedPictures();
    const ContextMenuState state =
        contextMenuState(selected.size(), currentView(), settings_.get(SettingsKey::readAdditionalTIFFInfo),
                         settings_.get(SettingsKey::readAdditionalEPSInfo));

    QAction* show = contextMenu_->addAction(tr("Show in Layout"), this, &BrowserViews::showInLayout);
    show->setEnabled(state.showInDocument);
    QAction* reveal = contextMenu_->addAction(tr("Reveal in Folder"), this, &BrowserViews::revealInFolder);
    reveal->setEnabled(state.revealInFolder);
    QAction* open = contextMenu_->addAction(tr("Open"), this, &BrowserViews::openWithDefaultApplications);
    // Open has no state of its own and is enabled together with Reveal in Folder.
    open->setEnabled(state.revealInFolder);
    contextMenu_->addSeparator();
    QAction* tiff = contextMenu_->addAction(tr("Read Additional TIFF Information"), this,
                                            [this] { toggleReadSetting(SettingsKey::readAdditionalTIFFInfo); });
    tiff->setCheckable(true);
    tiff->setChecked(state.readTiffChecked);
    QAction* eps = contextMenu_->addAction(tr("Read Additional EPS Information"), this,
                                           [this] { toggleReadSetting(SettingsKey::readAdditionalEPSInfo); });
    eps->setCheckable(true);
    eps->setChecked(state.readEpsChecked);
    contextMenu_->addSeparator();

    QMenu* columns = contextMenu_->addMenu(tr("Column Attribute"));
    columns->menuAction()->setEnabled(state.columnAttribute && clickedColumn >= 0);
    const long currentOption = clickedColumn >= 0 ? columnOption(settings_, clickedColumn) : -1;
    for (long code = PictureAttributeNone; code <= PictureAttributeVolume; ++code) {
        // The separator's code lies among the attribute codes, so the loop meets it on its way and
        // must not make an item of it.
        if (code == PictureAttributeSeparator) {
            columns->addSeparator();
            continue;
        }
        QAction* item = columns->addAction(code == PictureAttributeNone ? tr("None") : attributeTitle(code));
        item->setCheckable(true);
        item->setChecked(code == currentOption);
        // The column is captured as it was when the menu opened, since contextColumn_ changes with
        // the next click.
        connect(item, &QAction::triggered, this, [this, clickedColumn, code] {
            if (clickedColumn < 0 || clickedColumn >= kListColumnCount) return;
            // Both this call and setColumnAttribute count columns from 1, unlike clickedColumn.
            if (chooseColumn_ && chooseColumn_(clickedColumn + 1, code)) return;
            applyListViewEffects(ListViewOptions(settings_).setColumnAttribute(clickedColumn + 1, code).effects);
        });
    }

    QMenu* layers = contextMenu_->addMenu(tr("Move to Layer"));
    layers->menuAction()->setEnabled(state.moveToLayer);
    if (state.moveToLayer) {
        // The host's layers are walked anew at each opening, so the menu follows layers added or
        // renamed in between. An ID of 0 ends the walk.
        for (XTLayerId layer = GetFirstLayerID(host_); layer != 0; layer = GetNextLayerID(host_, layer)) {
            const QString name = GetLayerNameByID(host_, layer);
            // The item remembers the name and not the ID. moveSelectionToLayer looks the layer up
            // again when the item is chosen and beeps if it is gone by then.
            layers->addAction(name, this, [this, name] { moveSelectionToLayer(name); });
        }
    }
    contextMenu_->addSeparator();
    QMenu* select = contextMenu_->addMenu(tr("Select"));
    // These are the same action objects as in the button's menu, which goes on owning them.
    // Clearing or deleting this submenu therefore leaves them intact.
    if (selectButton_ && selectButton_->menu()) select->addActions(selectButton_->menu()->actions());
}

void BrowserViews::showInLayout() {
    const QList<PicInfo> selected = selectedPictures();
    // Works on exactly one picture. With none or several the host is not asked at all, and a
    // refusal by the host gives the same beep.
    if (selected.size() != 1 || !showPictureInLayout(host_, selected.first())) QApplication::beep();
}

void BrowserViews::showPictureInDocument(long pictureID) {
    for (long i = 0; i < displayCount(inventory_); ++i) {
        const PicInfo& picture = inventory_.displayPicList[size_t(i)];
        if (picture.pictureID == pictureID) {
            if (!showPictureInLayout(host_, picture)) QApplication::beep();
            return;
        }
    }
    // Reached when the ID is not in the display list, so a picture that is hidden by a filter
    // beeps too.
    QApplication::beep();
}

void BrowserViews::revealInFolder() {
    const RevealPlan plan = revealPlan(selectedPictures());
    if (plan.beep) return QApplication::beep();
    if (const auto revealed = platform::revealInFileManager(plan.paths); !revealed) showCaution(revealed.message());
}

void BrowserViews::openWithDefaultApplications() {
    const QList<PicInfo> selected = selectedPictures();
    if (selected.isEmpty()) return QApplication::beep();
    // An empty text means that no launch error is at hand, and the general message is shown
    // instead. The overlay is looked up when it is needed, and without one the failure stays
    // silent.
    OpenAction action([this](const QString& launchFailure) {
        auto* overlay = window_->findChild<MessageOverlayView*>();
        if (!overlay) return;
        if (!launchFailure.isEmpty())
            overlay->displayCautionMessage(launchFailure);
        else
            overlay->displaySomeImagesCouldNotBeOpenWithDefaultApp();
    });
    action.run(planOpenWithDefaultApplications(selected), [](const OpenRequest& request) {
        return platform::launchApplication(request.application, {request.file});
    });
}

void BrowserViews::toggleReadSetting(const Preference<bool>& key) {
    settings_.set(key, !settings_.get(key));
    // What the pictures' records hold depends on it: read them again.
    lumoraWindow_().resetAndLoadAgain();
}

void BrowserViews::moveSelectionToLayer(const QString& layerName) {
    const XTLayerId layer = GetLayerIDByName(host_, layerName);
    // The layer may have been renamed or removed while the menu was open, and 0 means that no
    // layer has this name.
    if (layer == 0) return QApplication::beep();
    const QList<long> selection = hilitedPictureIDs(inventory_);
    const XTUndoGroup* undo = host_.xtundo_funchndl;
    // All moves of one command are one step of the host's undo.
    if (undo && undo->begin) undo->begin(kMoveToLayerUndoKind, 0);
    // The loop runs over copies of the selected records, so rereading a picture in its body cannot
    // disturb it.
    for (const PicInfo& picture : selectedPictures()) {
        MoveBoxToLayer(host_, picture, layer);
        // Follows the move, so that the record takes up the layer the box is on now.
        tables_().RereadPicture(picture.pictureID);
    }
    // There is no return between begin and end. One added in the loop would leave the host's undo
    // step open.
    if (undo && undo->end) undo->end();
    inventory_.refreshDisplayList();
    // The same order as in resortKeepingSelection: refresh, flags, announcement, scroll. Setting
    // the flags before the refresh would lose them with the old display list.
    setHilitedByID(inventory_, selection);
    inventory_.announceSelectionChanged();
    scrollFirstSelectedToVisible();
}

void BrowserViews::showCaution(const QString& text) {
    if (auto* overlay = window_->findChild<MessageOverlayView*>()) overlay->displayCautionMessage(text);
}

// ---- Thumbnails ---------------------------------------------------------------------------

QImage BrowserViews::thumbnailFor(const PicInfo& record, bool hiRes) {
    // Called by the delegates while they paint, so it hands over what the loader has to offer now.
    // An image finished later reaches the screen through thumbnailReady or pictureExported, which
    // both repaint the view.
    const ThumbnailChoice choice = loader_->thumbnailFor(record, hiRes, inventory_.thumbnailFolder);
    // Marked together later: marking searches the display list, and a paint
    // during the walk must not do that once per row.
    if (choice.markForHostRendering) markForHostRendering(record.pictureID);
    return choice.image;
}

void BrowserViews::markForHostRendering(long pictureID) {
    // A set, so a picture painted several times before the pass is marked once.
    pendingHostMarks_.insert(pictureID);
    // A running timer is not started again, or steady painting would put the pass off for as long
    // as it lasts. Marks at 0, 60 and 90 ms are handled together at 100 ms.
    if (!hostTimer_.isActive()) hostTimer_.start();
}

void BrowserViews::requestVisibleThumbnails() {
    // The smaller of the two counts, since the model and the display list can differ for a while
    // and the rows found below index the display list.
    const long count = std::min<long>(displayCount(inventory_), model_->rowCount());
    if (count <= 0) return;
    long first = 0, last = -1;
    if (currentView() == ViewTypeList && list_) {
        first = std::max(0, list_->rowAt(0));
        const int bottom = list_->rowAt(list_->viewport()->height() - 1);
        // No row lies at the lower edge when the list is shorter than the viewport; the last
        // picture is then the end of the range.
        last = bottom < 0 ? count - 1 : bottom;
    } else if (currentView() == ViewTypeGrid && grid_) {
        const QModelIndex top = grid_->indexAt(QPoint(2, 2));
        first = top.isValid() ? top.row() : 0;
        const long rowSize = std::max<long>(gridDelegate_->look().rowSize, 1);
        // Two rows are added for those partly visible. With a viewport of 600, a row size of 200,
        // 4 pictures in a row and the first at 8, the last is 8 + (3 + 2) * 4 - 1 = 27.
        last = first + (grid_->viewport()->height() / rowSize + 2) * thumbsPerRow() - 1;
    } else {
        return;
    }
    QList<long> ids;
    // The grid's estimate may run past the end of the list, so the range is cut at the last
    // picture.
    for (long row = first; row <= std::min(last, count - 1); ++row)
        ids.append(inventory_.displayPicList[size_t(row)].pictureID);
    loader_->setVisiblePictures(ids);
}

void BrowserViews::scheduleHostThumbnails() {
    // The host renders between the user's events, never during the walk.
    if (!inventory_.initializationFinished) return hostTimer_.start();
    if (!pendingHostMarks_.isEmpty()) {
        // One search of the display list serves all the gathered marks, which are then cleared so
        // that the next run does not set them again.
        markWantingHostThumbnails(inventory_.displayPicList, displayCount(inventory_), pendingHostMarks_);
        pendingHostMarks_.clear();
    }
    // The queue is built from the marks in the records and not from pendingHostMarks_, so it is
    // scheduled even when no new marks have come in.
    hostPass_->schedule(picturesWantingHostThumbnails(inventory_.displayPicList, displayCount(inventory_)));
}

void BrowserViews::exportHostThumbnail(long pictureID) {
    // A picture has separate records in the full and the display list, so the export is given the
    // lists and not a single record.
    const HostThumbnailLists lists{inventory_.fullPicList,     inventory_.fullPicCount, inventory_.displayPicList,
                                   inventory_.displayPicCount, inventory_.toolsPicList, inventory_.toolsPicCount};
    exportHostThumbnailsForPicture(
        pictureID, lists, inventory_.thumbnailFolder,
        [this](long boxID, const QString& pngPath) { return exportBoxThumbnail(host_, boxID, pngPath); });
}

// Repaints just the page in use. update queues the painting, so a burst of finished thumbnails
// ends in few paints, and it goes to the viewport because that is where a scrolling view draws its
// contents.
void BrowserViews::updateCurrentView() {
    if (currentView() == ViewTypeList && list_) list_->viewport()->update();
    if (currentView() == ViewTypeGrid && grid_) grid_->viewport()->update();
    if (currentView() == ViewTypeGallery && gallery_) gallery_->viewport()->update();
}
