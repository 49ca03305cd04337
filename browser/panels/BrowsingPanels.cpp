/*
 * Joins the browsing window's side panels, popovers and gallery to the picture inventory. The
 * constructor looks up two named containers in the window and builds into those it finds, so later
 * code checks the panels for null. Inventory signals refresh the controls and the open-with state,
 * while panel signals come back here as openings, messages or view effects. Work that belongs
 * elsewhere, such as showing a picture in the document, is passed on as a signal.
 */
#include "browser/panels/BrowsingPanels.h"

#include "browser/export/PictureListExportControls.h"
#include "browser/model/DoubleClickAction.h"
#include "browser/model/ListViewOptions.h"
#include "browser/model/PictureListModel.h"
#include "browser/panels/AboutSheet.h"
#include "browser/panels/ListViewOptionsPanel.h"
#include "browser/panels/OpenWithPanel.h"
#include "browser/views/GalleryView.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/SettingsKeys.h"
#include "platform/RevealInFileManager.h"
#include "ui/LumoraWindow.h"
#include "ui/MessageOverlay.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QPushButton* addButton(QLayout* row, const QString& name, const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

}  // namespace

// Either container may be absent or have no layout, and its widgets are then not made. The signals
// are connected before the closing loadControls(), which brings the controls in line with an
// inventory that is already filled.
BrowsingPanels::BrowsingPanels(QDialog* window, PictureListModel& model, PictureInventory& inventory,
                               const HostGroups& host, SettingsStore& settings, PluginServices& services,
                               std::function<LumoraWindow&()> lumoraWindow)
    : QObject(window),
      window_(window),
      settings_(settings),
      model_(model),
      inventory_(inventory),
      lumoraWindow_(std::move(lumoraWindow)),
      savePanel_(std::make_unique<DialogExportSavePanel>()),
      opener_(std::make_unique<DesktopFileOpener>()) {
    // Open-with panel and the popover buttons, in the browsing controls.
    if (QWidget* box = window->findChild<QWidget*>(QStringLiteral("openWithBox")); box && box->layout()) {
        openWith_ = new OpenWithPanel(LumoraGlobals(settings).getOpenWithAppListValue(), settings_,
                                      OpenWithPanel::Services::desktop(), box);
        openWith_->setMaximumHeight(220);
        box->layout()->addWidget(openWith_);
        auto* row = new QHBoxLayout;
        QPushButton* optionsButton =
            addButton(row, QStringLiteral("generalSettingsButton"), QStringLiteral("Options…"), box);
        QPushButton* exportButton =
            addButton(row, QStringLiteral("exportSettingsButton"), QStringLiteral("Export…"), box);
        // The cast is unchecked: the container's layout has to be a QBoxLayout.
        static_cast<QBoxLayout*>(box->layout())->addLayout(row);

        options_ = new ListViewOptionsPanel(settings_, ListViewOptionsPanel::Commands::standard(host, services));
        auto* scroll = new QScrollArea;
        scroll->setWidget(options_);
        scroll->setWidgetResizable(true);
        optionsPopover_ = makePopover(QStringLiteral("generalSettingsPopover"), scroll);
        optionsPopover_->resize(460, 640);
        // The view is passed as a function because the one on screen can change between two
        // exports; it is looked up whenever it is asked for.
        export_ = new PictureListExportControls(inventory_, settings_, services, *savePanel_, *opener_,
                                                [this] { return onScreenView(); });
        exportPopover_ = makePopover(QStringLiteral("exportPopover"), export_);

        // The popover is made once and reopened, so its controls are read anew before each
        // opening. Otherwise it would show the values of the last time.
        connect(optionsButton, &QPushButton::clicked, this, [this] {
            options_->loadControls();
            optionsPopover_->open();
        });
        connect(exportButton, &QPushButton::clicked, this, [this] {
            export_->loadControls();
            exportPopover_->open();
        });
        connect(options_, &ListViewOptionsPanel::viewEffectsRequested, this, &BrowsingPanels::applyViewEffects);
        connect(options_, &ListViewOptionsPanel::aboutRequested, this,
                [this] { AboutSheet::showOver(optionsPopover_); });
        connect(openWith_, &OpenWithPanel::openRequested, this,
                [this] { openWith_->openPictures(selectedPictures()); });
        connect(openWith_, &OpenWithPanel::someImagesCouldNotBeOpen, this,
                [this](bool withDefaultApplications, const QString& launchFailure) {
                    MessageOverlayView* overlay = messageOverlay();
                    if (!overlay) return;
                    // A refused launch is no missing picture: say what the system said.
                    if (!launchFailure.isEmpty())
                        overlay->displayCautionMessage(launchFailure);
                    else if (withDefaultApplications)
                        overlay->displaySomeImagesCouldNotBeOpenWithDefaultApp();
                    else
                        overlay->displaySomeImagesCouldNotBeOpen();
                });
    }

    // The gallery, beside whatever else shows the list.
    if (QWidget* lists = window->findChild<QWidget*>(QStringLiteral("listsView")); lists && lists->layout()) {
        // Starts from the desktop's actions and replaces those that need this object; an action
        // not assigned below keeps its desktop behaviour.
        GalleryView::Actions actions = GalleryView::Actions::desktop();
        actions.openWithDefaultApplications = [this] {
            if (openWith_) openWith_->openWithDefaultApplications(selectedPictures());
        };
        actions.showInDocument = [this](long pictureID) { emit showInDocumentRequested(pictureID); };
        actions.reveal = [this](const QStringList& paths) {
            const Result<void> revealed = platform::revealInFileManager(paths);
            // The overlay is fetched only after a failure, so a successful reveal never creates
            // one. The result still goes back to the gallery.
            if (MessageOverlayView* overlay = revealed ? nullptr : messageOverlay())
                overlay->displayCautionMessage(revealed.message());
            return revealed;
        };
        actions.doubleClicked = [this] { runDoubleClickAction(); };
        gallery_ = new GalleryView(model_, inventory, settings_, std::move(actions), lists);
        // Starts hidden, so adding it to the layout doesn't disturb the list already shown there.
        gallery_->hide();
        lists->layout()->addWidget(gallery_);
    }

    connect(&inventory, &PictureInventory::rebuilt, this, &BrowsingPanels::loadControls);
    connect(&inventory, &PictureInventory::selectionChanged, this, &BrowsingPanels::refreshOpenWith);
    connect(&inventory, &PictureInventory::rowsAppended, this, &BrowsingPanels::refreshOpenWithForAppendedRows);
    loadControls();
}

BrowsingPanels::~BrowsingPanels() = default;

// Can return null once the window is gone, so callers test the result.
MessageOverlayView* BrowsingPanels::messageOverlay() {
    // Made when first needed, above whatever the window holds by then.
    if (!overlay_ && window_) overlay_ = MessageOverlayView::Install(window_);
    return overlay_;
}

// The window owns the popover. Close accepts the dialog, which hides it without deleting it, so
// the content and its state remain for the next opening.
QDialog* BrowsingPanels::makePopover(const QString& name, QWidget* content) {
    auto* popover = new QDialog(window_);
    popover->setObjectName(name);
    popover->setWindowTitle(window_ ? window_->windowTitle() : QString());
    auto* layout = new QVBoxLayout(popover);
    layout->addWidget(content);
    auto* close = new QPushButton(QStringLiteral("Close"), popover);
    close->setObjectName(name + QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, popover, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    return popover;
}

// Runs at start and after each rebuild of the inventory. The open-with state comes last, once its
// panel has loaded its controls.
void BrowsingPanels::loadControls() {
    if (openWith_) openWith_->loadControls();
    if (options_) options_->loadControls();
    if (export_) export_->loadControls();
    refreshOpenWith();
}

// The lookup gives the index of the first selected picture, and a negative one means that nothing
// is selected.
void BrowsingPanels::refreshOpenWith() {
    if (openWith_) openWith_->updatePanel(GetListFirstSelectionExtended(inventory_) >= 0);
}

void BrowsingPanels::refreshOpenWithForAppendedRows(long first, long count) {
    // The rows before `first` were judged when they came; the walk appends
    // thousands of rows in small runs, so only the new ones are read.
    if (!openWith_) return;
    // The search starts just before the new rows. With first 200 and count 50 it starts from 199:
    // a hit at 230 enables the panel, while one at 260 lies outside this run and is ignored. A run
    // without a selected row leaves the panel as it is, since earlier rows may hold the selection.
    const long next = GetListNextSelectionExtended(inventory_, first - 1);
    if (next >= 0 && next < first + count) openWith_->updatePanel(true);
}

QList<PicInfo> BrowsingPanels::selectedPictures() const {
    return inventory_.selectedDisplayRecords();
}

// Several item views can sit in the container, so the one wanted must be visible and show this
// very model. Null means that none does, and callers have to allow for it.
QAbstractItemView* BrowsingPanels::onScreenView() const {
    QWidget* lists = window_ ? window_->findChild<QWidget*>(QStringLiteral("listsView")) : nullptr;
    if (!lists) return nullptr;
    for (QAbstractItemView* view : lists->findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model() == &model_) return view;
    return nullptr;
}

void BrowsingPanels::chooseColumnAttribute(int column, long code) {
    if (options_) options_->chooseColumnAttribute(column, code);
}

// The effects are bits and can be combined. A full rebuild replaces all the others, hence the
// early return. Otherwise the order matters: the records are settled first, then the selection is
// announced, and only then is the view redrawn and the open-with state read.
void BrowsingPanels::applyViewEffects(unsigned effects, int column) {
    if (effects & FullRebuild) {
        lumoraWindow_().resetAndLoadAgain();
        return;
    }
    if (effects & DeselectAndResort) {
        // The display list is made again from the full list: a flag left
        // there would select the picture again.
        for (PicInfo& picture : inventory_.fullPicList) picture.hilited = false;
        inventory_.deselectAll();
        inventory_.refreshDisplayList();
    }
    if (effects & ReselectHilitedRows) inventory_.announceSelectionChanged();
    // Fading includes the repaint, so a plain reload asked for at the same time adds nothing here.
    if (QAbstractItemView* view = onScreenView()) {
        if (effects & FadeAndReloadTable)
            fadeAndReload(view);
        else if (effects & ReloadTable)
            view->viewport()->update();
    }
    if (effects & RefreshPanelAndButtons) refreshOpenWith();
    // The listener gets the whole set of bits, not just the ones tested, along with the column.
    // ReloadTable is both handled above and passed on, so that the listener can do its own part.
    if (effects & (ApplyColumnWidths | RefreshPageSummary | CreateThumbnails | ReloadTable))
        emit listViewEffectsRequested(effects, column);
}

// Fades out for 250 ms, repaints while the view is invisible, then fades in for another 250 ms.
// The new cell contents are thus never seen to jump.
void BrowsingPanels::fadeAndReload(QAbstractItemView* view) {
    if (view->graphicsEffect()) return;  // a fade already runs; it reloads on its way back in
    auto* effect = new QGraphicsOpacityEffect(view);
    // The view takes ownership of the effect. Its presence also marks a running fade for the guard
    // above.
    view->setGraphicsEffect(effect);
    const auto fade = [effect, view](double from, double to) {
        auto* animation = new QPropertyAnimation(effect, "opacity", view);
        animation->setDuration(250);
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        return animation;
    };
    QPropertyAnimation* out = fade(1.0, 0.0);
    // The view is the context of both connections, so they end with it and no step runs on a
    // destroyed view.
    connect(out, &QAbstractAnimation::finished, view, [view, fade] {
        view->viewport()->update();
        QPropertyAnimation* in = fade(0.0, 1.0);
        // Removing the effect deletes it and lets the next fade start; without this step the guard
        // would turn away every later one.
        connect(in, &QAbstractAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
        in->start(QAbstractAnimation::DeleteWhenStopped);
    });
    out->start(QAbstractAnimation::DeleteWhenStopped);
}

// The selection is read once, so the count that decides the outcome and the pictures acted on
// belong together.
void BrowsingPanels::runDoubleClickAction() {
    const QList<PicInfo> selected = selectedPictures();
    switch (doubleClickOutcome(settings_.get(SettingsKey::doubleClickAction), selected.size())) {
        case DoubleClickOutcome::Beep:
            QApplication::beep();
            break;
        case DoubleClickOutcome::OpenWithDefaultApplication:
            if (openWith_) openWith_->openWithDefaultApplications(selected);
            break;
        case DoubleClickOutcome::RevealInFolder:
            emit revealRequested();
            break;
        case DoubleClickOutcome::ShowInDocument:
            // Relies on doubleClickOutcome() giving this outcome only for a selection that isn't
            // empty, as first() needs an element.
            emit showInDocumentRequested(selected.first().pictureID);
            break;
        case DoubleClickOutcome::Nothing:
            break;
    }
}
