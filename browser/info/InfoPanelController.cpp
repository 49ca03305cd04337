/*
 * Connects the info panel to the picture inventory, the settings and the host. Changes of the
 * selection or of the shown record lead to displaySelectedRowInLeftPlacard(), which reads settings
 * and inventory afresh and hands the panel one picture or a placeholder. The panel's signals come
 * back here as actions on the selected picture or pictures. Actions that change a setting store it
 * first and then cause a refresh or reload, so the panel is drawn from stored values. Large
 * previews are decoded in the background and reach the panel through previewReady.
 */
#include "browser/info/InfoPanelController.h"

#include "browser/export/PictureListExport.h"
#include "browser/export/PrintoutSwitch.h"
#include "browser/info/BackgroundMetadataReader.h"
#include "browser/info/ImageInfoExport.h"
#include "browser/info/InfoPanel.h"
#include "browser/model/PictureAttributes.h"
#include "browser/model/ShowAndRevealRules.h"
#include "browser/model/ShowInLayout.h"
#include "browser/thumbnails/BackgroundPreviewReader.h"
#include "browser/thumbnails/Thumbnails.h"
#include "core/DirectionControls.h"
#include "core/ImageCache.h"
#include "core/PictureInventory.h"
#include "core/TableController.h"
#include "core/settings/SettingsKeys.h"
#include "platform/RevealInFileManager.h"
#include "ui/AlertPanel.h"
#include "ui/LumoraWindow.h"
#include "ui/MessageOverlay.h"
#include "ui/SmallViews.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by the InfoGroup values, so the order here must follow theirs; groupToggled() takes
// InfoGroupMetadata as the last valid index.
constexpr Preference<bool> kGroupSettings[] = {SettingsKey::leftPanelShowGeneralInfo,
                                               SettingsKey::leftPanelShowDefaultApp, SettingsKey::leftPanelShowEPSInfo,
                                               SettingsKey::leftPanelShowMetadata};
constexpr auto kDimensionsUnits = SettingsKey::dimensionsUnits;
constexpr auto kReadAdditionalEPSInfo = SettingsKey::readAdditionalEPSInfo;
// One size for the panel's preview and for the Full Size window; the panel shrinks the image
// further for its own label.
constexpr QSize kPreviewSize(800, 800);

// The path less its last `drop` components ("/a/b/c.tif", 1 → "/a/b").
QString pathWithoutLastComponents(QString path, int drop) {
    // Stops at the root, whatever is left to drop: "/a" less 5 becomes "/" after one step.
    for (int i = 0; i < drop && path.size() > 1; ++i) path = QFileInfo(path).path();
    return path;
}

// Only an external file that is not missing can be decoded from its path; for other pictures the
// thumbnail is used.
bool decodesFile(const PicInfo& picture) {
    return picture.pictureInternalType == PictureInternalTypeExternalFile &&
           picture.pictureStatus != PictureStatusMissing;
}

// The file decoded at the size asked (a scaled decode), else the picture's
// thumbnail as the views choose it (a host rendering, the file's icon).
QImage previewImage(PictureInventory& inventory, const PicInfo& picture, const QSize& size) {
    // Decodes here and now, on the calling thread, so files above the background reader's size
    // limit go straight to the thumbnail. So does a file whose decoding gives no image.
    if (decodesFile(picture) && QFileInfo(picture.filePathString).size() <= BackgroundPreviewReader::kFileSizeLimit) {
        const QImage decoded = quickLookImageForPath(picture.filePathString, false, size);
        if (!decoded.isNull()) return decoded;
    }
    return thumbnailImageForPicture(inventory, picture, true, size);
}

}  // namespace

InfoPanelController::InfoPanelController(QDialog* window, PictureInventory& inventory, HostGroups& hostGroups,
                                         SettingsStore& settings, PluginServices& services,
                                         std::function<LumoraWindow&()> lumoraWindow,
                                         std::function<TableController&()> tables)
    : QObject(window),
      inventory_(inventory),
      host_(hostGroups),
      settings_(settings),
      services_(services),
      lumoraWindow_(std::move(lumoraWindow)),
      tables_(std::move(tables)),
      window_(window),
      images_(sharedImageCache(inventory)) {
    QWidget* host = window->findChild<QWidget*>(QStringLiteral("leftPanelView"));
    // Without that view and its layout no panel is built and no signal connected, which is why
    // other methods test panel_ and the destructor tests reader_.
    if (!host || !host->layout()) return;
    // Not a child: its queue serves events while it waits for a read, which
    // must not happen in the middle of the window's destruction.
    reader_ = new BackgroundMetadataReader;
    previews_ = new BackgroundPreviewReader(this);
    connect(previews_, &BackgroundPreviewReader::previewReady, this, [this](long pictureID, const QImage& image) {
        const PicInfo* picture = firstSelected();
        // The selection may have moved on during the decoding; an image for a picture that is no
        // longer the first selected one is dropped.
        if (!panel_ || !picture || picture->pictureID != pictureID) return;
        // Not decodable: what the views show instead (a host rendering), never
        // a second decode here.
        if (!image.isNull()) {
            // The full preview the gallery and the other panels look for,
            // unless the picture was relinked while it was decoded.
            if (picture->filePathString == previewPath_) images_->setImage(image, previewPath_);
            panel_->setPreview(image);
        } else if (picture->thumbnailType == ThumbnailStateHostRenderReady)
            panel_->setPreview(thumbnailImageForPicture(inventory_, *picture, true, kPreviewSize));
    });
    // Made after the reader, which the panel takes and connects to in its constructor.
    panel_ = new InfoPanel(reader_, host);
    host->layout()->setContentsMargins(0, 0, 0, 0);
    host->layout()->addWidget(panel_);
    overlay_ = MessageOverlayView::Install(window);

    connect(panel_, &InfoPanel::groupToggled, this, &InfoPanelController::groupToggled);
    connect(panel_, &InfoPanel::dimensionsUnitsChosen, this, &InfoPanelController::dimensionsPopUpAction);
    connect(panel_, &InfoPanel::printoutChosen, this, &InfoPanelController::suppressionPopUpAction);
    connect(panel_, &InfoPanel::pathItemChosen, this, &InfoPanelController::pathPopUpAction);
    connect(panel_, &InfoPanel::showInLayoutRequested, this, &InfoPanelController::showInDocumentAction);
    connect(panel_, &InfoPanel::revealRequested, this, &InfoPanelController::revealInFolderAction);
    connect(panel_, &InfoPanel::exportRequested, this, &InfoPanelController::exportSingleImageInfoButtonAction);
    connect(panel_, &InfoPanel::copyValueRequested, this, &InfoPanelController::saveValueToClipboard);
    connect(panel_, &InfoPanel::fullSizeThumbnailRequested, this, &InfoPanelController::displayFullSizeThumbnail);
    connect(panel_, &InfoPanel::epsWarningClicked, this, &InfoPanelController::showEPSPreferenceOffWarning);

    connect(&inventory_, &PictureInventory::selectionChanged, this,
            &InfoPanelController::displaySelectedRowInLeftPlacard);
    connect(&inventory_, &PictureInventory::rebuilt, this, &InfoPanelController::displaySelectedRowInLeftPlacard);
    // Changes to records other than the one shown do not touch the panel, so they cause no
    // refresh.
    connect(&inventory_, &PictureInventory::recordChanged, this, [this](long pictureID) {
        const PicInfo* shown = firstSelected();
        if (shown && shown->pictureID == pictureID) displaySelectedRowInLeftPlacard();
    });
    // Shows what is selected already, since no signal tells of a selection made before this object
    // existed.
    displaySelectedRowInLeftPlacard();
}

// The read is canceled at once, but the reader is deleted only from the event loop, after the
// window's destruction has run its course.
InfoPanelController::~InfoPanelController() {
    if (!reader_) return;
    reader_->cancel();
    reader_->deleteLater();
}

// Looks only at the first displayPicCount records, clamped to the list: a count of 5 over 3
// records checks 3, a negative one none. Null means nothing is selected. The pointer leads into
// the inventory's list, so it must not be kept across a change of that list.
const PicInfo* InfoPanelController::firstSelected() const {
    const long n = std::clamp(inventory_.displayPicCount, 0L, long(inventory_.displayPicList.size()));
    for (long i = 0; i < n; ++i)
        if (inventory_.displayPicList[size_t(i)].hilited) return &inventory_.displayPicList[size_t(i)];
    return nullptr;
}

// The single way to bring the panel up to date. refreshing_ makes a call that arrives during a
// refresh return at once, so the steps here cannot start over in the middle.
void InfoPanelController::displaySelectedRowInLeftPlacard() {
    if (!panel_ || refreshing_) return;
    refreshing_ = true;
    InfoGroupsOpen open;
    open.general = settings_.get(kGroupSettings[InfoGroupGeneral]);
    open.defaultApp = settings_.get(kGroupSettings[InfoGroupDefaultApp]);
    open.eps = settings_.get(kGroupSettings[InfoGroupEPS]);
    open.metadata = settings_.get(kGroupSettings[InfoGroupMetadata]);

    const long n = std::clamp(inventory_.displayPicCount, 0L, long(inventory_.displayPicList.size()));
    // Counts over the same clamped range as firstSelected(), so a count of 1 guarantees that its
    // pointer is not null below.
    const long selected = std::count_if(inventory_.displayPicList.begin(), inventory_.displayPicList.begin() + n,
                                        [](const PicInfo& record) { return record.hilited; });
    panel_->setReadAdditionalEPSInfo(settings_.get(kReadAdditionalEPSInfo));
    panel_->setPullDownStates(printoutStateOfSelection(inventory_.displayPicList, inventory_.displayPicCount),
                              settings_.get(kDimensionsUnits));
    // Done for every refresh, also when the selection is now empty or multiple; a picture that
    // still needs decoding is requested again further down.
    previews_->cancel();
    if (selected == 1) {
        const PicInfo& picture = *firstSelected();
        // A file on disk shows the full preview a view already made; else it
        // is decoded off the main thread, and its icon shows until then.
        const QImage made = decodesFile(picture) ? images_->imageForKey(picture.filePathString) : QImage();
        const bool decode = decodesFile(picture) && made.isNull();
        // The image is the first that applies: the full preview from the cache, the icon while a
        // decode is to follow, or the thumbnail of a picture that has no file to decode.
        panel_->showPicture(picture, dimensionsRowValue(picture, currentDimensionUnits(settings_, inventory_)), open,
                            !made.isNull() ? made
                            : decode       ? thumbnailImageForPicture(inventory_, picture, false, kPreviewSize)
                                           : thumbnailImageForPicture(inventory_, picture, true, kPreviewSize));
        if (decode) {
            // The previewReady handler compares this path with the picture's current one before it
            // caches the image, so it has to be the very path that was requested.
            previewPath_ = picture.filePathString;
            previews_->request(picture.pictureID, previewPath_, kPreviewSize);
        }
    } else {
        panel_->showPlaceholder(selected, open);
    }
    refreshing_ = false;
}

// The range check protects the array access. The setting is written before the refresh, which
// reads all four groups back from the settings.
void InfoPanelController::groupToggled(int group, bool open) {
    if (group < 0 || group > InfoGroupMetadata) return;
    settings_.set(kGroupSettings[group], open);
    displaySelectedRowInLeftPlacard();
}

void InfoPanelController::dimensionsPopUpAction(long units) {
    // Stored before the announcement, so that whatever redraws because of it already reads the new
    // units.
    settings_.set(kDimensionsUnits, units);
    // The views write dimensions in the new units as well.
    inventory_.announceRebuilt();
}

// The whole selection is switched, not just the first picture. The callback has the table
// controller read a picture again by its ID.
void InfoPanelController::suppressionPopUpAction(int choice) {
    switchPrintoutOfSelection(
        inventory_, host_, [this](long pictureID) { tables_().RereadPicture(pictureID); }, PrintoutChoice(choice));
}

// Index 1 reveals the file itself, 2 its folder: for "/a/b/c.tif" index 3 drops two components and
// reveals "/a".
void InfoPanelController::pathPopUpAction(int index) {
    const PicInfo* picture = firstSelected();
    if (!picture || picture->filePathString.isEmpty()) return QApplication::beep();
    const QString path = pathWithoutLastComponents(picture->filePathString, std::max(0, index - 1));
    // reveal_ takes the place of the platform's file manager when it is set.
    const Result<void> shown = reveal_ ? reveal_({path}) : platform::revealInFileManager({path});
    if (!shown) showBubble(shown.failure().message);
}

// Beeps both when nothing is selected and when the picture could not be shown in the layout.
void InfoPanelController::showInDocumentAction() {
    const PicInfo* picture = firstSelected();
    if (!picture || !showPictureInLayout(host_, *picture)) QApplication::beep();
}

// Works on all selected records. The plan settles what to reveal, or that there is nothing to do
// but beep.
void InfoPanelController::revealInFolderAction() {
    const RevealPlan plan = revealPlan(inventory_.selectedDisplayRecords());
    if (plan.beep) return QApplication::beep();
    const Result<void> shown = reveal_ ? reveal_(plan.paths) : platform::revealInFileManager(plan.paths);
    if (!shown) showBubble(shown.failure().message);
}

void InfoPanelController::saveValueToClipboard(const QString& value) {
    QApplication::clipboard()->setText(value);
}

void InfoPanelController::exportSingleImageInfoButtonAction() {
    const PicInfo* picture = firstSelected();
    if (!picture || !panel_) return;
    // chooseSavePath_ replaces the file dialog when it is set and gets the suggested file name.
    const QString path = chooseSavePath_ ? chooseSavePath_(kImageInfoFileName)
                                         : QFileDialog::getSaveFileName(window_, tr("Export Image Info"),
                                                                        QDir::home().filePath(kImageInfoFileName),
                                                                        tr("Rich Text (*.rtf)"));
    // An empty path means the dialog was canceled, which ends the export without a message.
    if (path.isEmpty()) return;
    // Uses the rows the panel holds, so the export follows the groups open in it and the metadata
    // read so far.
    const QString text = imageInfoExportText(*picture, panel_->rows(), formattedDate(QDateTime::currentDateTime()));
    const QByteArray rtf = imageInfoRtf(text);
    // Checked before any writing, so that a document that could not be made does not replace a
    // file at the chosen path.
    if (rtf.isEmpty()) {
        QApplication::beep();
        RunAlertPanel(services_, tr("Error creating image info data for export."), tr("Error %1.").arg(-1), tr("OK"),
                      {});
        return;
    }
    if (!writeImageInfoFile(path, rtf)) {
        QApplication::beep();
        RunAlertPanel(services_, tr("Error saving the image info."), QString(), tr("OK"), {});
    }
}

// Opens the preview in a window of its own, or puts the new picture into that window if it is
// still there.
void InfoPanelController::displayFullSizeThumbnail() {
    const PicInfo* picture = firstSelected();
    if (!picture || !window_) return;
    const QImage image = previewImage(inventory_, *picture, kPreviewSize);
    // The dialog is deleted on close together with its label, so this test relies on
    // fullSizeThumbnailView_ being null again by then.
    if (!fullSizeThumbnailView_) {
        auto* dialog = new QDialog(window_);
        dialog->setObjectName(QStringLiteral("fullSizeThumbnailWindow"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        fullSizeThumbnailView_ = new QLabel(dialog);
        fullSizeThumbnailView_->setObjectName(QStringLiteral("fullSizeThumbnailView"));
        fullSizeThumbnailView_->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(fullSizeThumbnailView_);
        // A window of its own, but part of Lumora's: it goes when Lumora's closes.
        connect(&lumoraWindow_(), &LumoraWindow::closed, dialog, &QWidget::close);
        // It floats over the others, and the pointer back over Full Size clears it
        // for the next picture.
        auto* hover = new ThumbHover(dialog);
        // Found by the object name that InfoPanel gives the button, so the two names have to stay
        // the same.
        hover->fullSizeThumbnailButton = panel_->findChild<QWidget*>(QStringLiteral("fullSizeThumbnailButton"));
        hover->fullSizeThumbnailWindow = dialog;
        hover->fullSizeThumbnailView = fullSizeThumbnailView_;
        hover->mainWindow = window_;
        hover->leftPanelOutlet = panel_;
        hover->awakeFromNib();
    }
    auto* dialog = fullSizeThumbnailView_->window();
    dialog->setWindowTitle(WithDirectionControlsShown(picture->fileNameString));
    // Only shrinks, never enlarges: 600 x 400 is shown as it is, 1600 x 800 becomes 800 x 400. A
    // null image leaves the label empty.
    fullSizeThumbnailView_->setPixmap(
        image.isNull()
            ? QPixmap()
            : QPixmap::fromImage(image.size().boundedTo(kPreviewSize) == image.size()
                                     ? image
                                     : image.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    dialog->show();
    dialog->raise();
}

void InfoPanelController::showEPSPreferenceOffWarning() {
    const int answer = RunAlertPanel(services_, epsPreferenceWarningMessage(), epsPreferenceWarningInformativeText(),
                                     epsPreferenceWarningTurnOnButton(), tr("Cancel"));
    // The first button turns the setting on; any other answer leaves everything as it was.
    if (answer != kAlertFirstButton) return;
    // Has to be on before the reload, or the walk would skip the EPS details once more.
    settings_.set(kReadAdditionalEPSInfo, true);
    // The EPS fonts and colours are read by the walk.
    lumoraWindow_().resetAndLoadAgain();
}

// bubble_ comes first when it is set, then the window's overlay. With neither, the message is
// dropped.
void InfoPanelController::showBubble(const QString& text) {
    if (bubble_) return bubble_(text);
    if (overlay_) overlay_->displayCautionMessage(text);
}
