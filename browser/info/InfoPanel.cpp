/*
 * Keeps one picture, or just a count of selected ones, turns it into info rows and the rows into
 * tree items. showPicture() and showPlaceholder() replace that state and end in rebuildRows(),
 * which makes rows_ anew and has fillTable() draw them; a change of pull-down marks, EPS setting
 * or palette only redraws. Metadata comes later through metadataArrived(), matched by token_,
 * which goes up with every new picture or placeholder. Items know their row only by its index, so
 * rows_ must not change without a refill of the table.
 */
#include "browser/info/InfoPanel.h"

#include "browser/info/BackgroundMetadataReader.h"
#include "browser/model/PictureAttributes.h"
#include "core/DirectionControls.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column 0 of each item holds the row's index in rows_ under this role; the click and context menu
// handlers find their row through it.
constexpr int kRowIndexRole = Qt::UserRole + 1;

// A press opens the menu at once. The button is made the menu's parent because setMenu() does not
// take ownership, so the menu goes when its button does.
QToolButton* pullDown(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setMenu(new QMenu(button));
    return button;
}

}  // namespace

InfoPanel::InfoPanel(BackgroundMetadataReader* reader, QWidget* parent) : QWidget(parent), reader_(reader) {
    preview_ = new QLabel(this);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(160, 120);
    name_ = new QLabel(this);
    selectionLabel_ = new QLabel(this);
    selectionLabel_->setAlignment(Qt::AlignCenter);
    path_ = pullDown(this);
    path_->setObjectName(QStringLiteral("pathPopUp"));
    // Filled each time it is about to open, so a change of picture needs no update of the menu.
    connect(path_->menu(), &QMenu::aboutToShow, this, &InfoPanel::fillPathMenu);
    showInLayout_ = new QPushButton(tr("Show in Layout"), this);
    reveal_ = new QPushButton(tr("Show in Files"), this);
    export_ = new QPushButton(tr("Export Info"), this);
    connect(showInLayout_, &QPushButton::clicked, this, &InfoPanel::showInLayoutRequested);
    connect(reveal_, &QPushButton::clicked, this, &InfoPanel::revealRequested);
    connect(export_, &QPushButton::clicked, this, &InfoPanel::exportRequested);
    fullSizeThumbnail_ = new QPushButton(tr("Full Size"), this);
    connect(fullSizeThumbnail_, &QPushButton::clicked, this, &InfoPanel::fullSizeThumbnailRequested);
    // The names the window's outlets and the host's driver know them by.
    preview_->setObjectName(QStringLiteral("previewView"));
    name_->setObjectName(QStringLiteral("nameNoEdit"));
    selectionLabel_->setObjectName(QStringLiteral("selectionLabel"));
    showInLayout_->setObjectName(QStringLiteral("showInDocument"));
    reveal_->setObjectName(QStringLiteral("revealInFolder"));
    export_->setObjectName(QStringLiteral("exportSingleImageInfoButton"));
    fullSizeThumbnail_->setObjectName(QStringLiteral("fullSizeThumbnailButton"));

    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral("infoPanelTableView"));
    table_->setColumnCount(2);
    table_->setHeaderHidden(true);
    table_->setRootIsDecorated(false);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { itemClicked(item); });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = table_->itemAt(at);
        // There is no item below the last row, and the values of a placeholder are not offered for
        // copying.
        if (!item || !picture_) return;
        const InfoRow& row = rows_[size_t(item->data(0, kRowIndexRole).toInt())];
        if (row.type == InfoRowTitle || row.type == InfoRowSpacer) return;
        QMenu menu;
        // The value is copied into the action here, so the action does not depend on rows_ staying
        // as it is while the menu is open.
        menu.addAction(tr("Copy"), this, [this, value = row.value()] { emit copyValueRequested(value); });
        menu.exec(table_->viewport()->mapToGlobal(at));
    });

    // Two by two: the panel is narrow and the titles must be read whole.
    auto* buttons = new QGridLayout;
    buttons->addWidget(showInLayout_, 0, 0);
    buttons->addWidget(reveal_, 0, 1);
    buttons->addWidget(export_, 1, 0);
    buttons->addWidget(fullSizeThumbnail_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_);
    layout->addWidget(selectionLabel_);
    layout->addWidget(name_);
    layout->addWidget(path_);
    layout->addLayout(buttons);
    layout->addWidget(table_, 1);

    // The reader may be null; the panel then works without ever filling in metadata values.
    if (reader_) connect(reader_, &BackgroundMetadataReader::metadataRead, this, &InfoPanel::metadataArrived);
    // Has to come last: it writes to nearly all the widgets made above. It leaves the panel in the
    // state for an empty selection.
    showPlaceholder(0, open_);
}

// The read under way is canceled and token_ raised, so a result for the picture shown before can
// no longer match. Export and Full Size need exactly one picture and go off; reveal, layout and
// path stay on for several and go off for none.
void InfoPanel::showPlaceholder(qsizetype selectedCount, const InfoGroupsOpen& open) {
    if (reader_) reader_->cancel();
    ++token_;
    picture_.reset();
    selectedCount_ = selectedCount;
    open_ = open;
    metadataValues_.clear();
    preview_->clear();
    name_->clear();
    selectionLabel_->setText(selectionPlaceholderText(selectedCount));
    selectionLabel_->show();
    export_->setEnabled(false);
    fullSizeThumbnail_->setEnabled(false);
    const bool any = selectedCount > 0;
    reveal_->setEnabled(any);
    showInLayout_->setEnabled(any);
    path_->setEnabled(any);
    rebuildRows();
}

// Scaled to fit the label's minimum size of 160 x 120 with its proportions kept: 800 x 800 becomes
// 120 x 120, 800 x 400 becomes 160 x 80. A null image clears the label.
void InfoPanel::setPreview(const QImage& preview) {
    preview_->setPixmap(preview.isNull()
                            ? QPixmap()
                            : QPixmap::fromImage(preview.scaled(preview_->minimumSize(), Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation)));
}

void InfoPanel::showPicture(const PicInfo& picture, const QString& dimensionsText, const InfoGroupsOpen& open,
                            const QImage& preview) {
    // Raised before the request further down, which passes the new value along; metadataArrived()
    // compares the answer with it.
    ++token_;
    picture_ = picture;
    selectedCount_ = 1;
    open_ = open;
    dimensionsText_ = dimensionsText;
    // The values of the picture before must not appear under this one while its own are being
    // read.
    metadataValues_.clear();
    selectionLabel_->hide();
    name_->setText(WithDirectionControlsShown(picture.fileNameString));
    setPreview(preview);
    export_->setEnabled(true);
    fullSizeThumbnail_->setEnabled(true);
    reveal_->setEnabled(true);
    showInLayout_->setEnabled(true);
    path_->setEnabled(true);
    // A missing file shows dashes whatever a read would give.
    if (reader_ && open.metadata && picture.pictureStatus != PictureStatusMissing)
        reader_->request(token_, picture.filePathString);
    else if (reader_)
        reader_->cancel();
    // Draws the rows without waiting for the reader; metadataArrived() draws them again once there
    // are values.
    rebuildRows();
}

// The setting decides only whether the EPS title gets its warning button, not which rows exist, so
// filling the table is enough.
void InfoPanel::setReadAdditionalEPSInfo(bool on) {
    readAdditionalEPSInfo_ = on;
    fillTable();
}

void InfoPanel::setPullDownStates(int printout, long dimensionsUnits) {
    printoutState_ = printout;
    dimensionsUnits_ = dimensionsUnits;
    fillTable();
}

void InfoPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The label colours are taken from the palette when the rows are made.
    if (event->type() == QEvent::PaletteChange) fillTable();
}

// Asks whether the label would show if the panel did, so the answer is right even while the panel
// itself is hidden. With one picture shown the label is hidden and the text empty.
QString InfoPanel::selectionText() const {
    return selectionLabel_->isVisibleTo(this) ? selectionLabel_->text() : QString();
}

// A result counts only for the token of the picture now shown. After showPlaceholder() there is no
// picture and nothing is taken.
void InfoPanel::metadataArrived(quint64 token, const image_metadata::ImageMetadataRecord& record) {
    if (token != token_ || !picture_) return;
    metadataValues_ = image_metadata::metadataRowValues(record);
    rebuildRows();
}

// The one place that assigns rows_. Filling the table right after keeps the indexes stored in the
// items valid.
void InfoPanel::rebuildRows() {
    rows_ = picture_ ? buildPictureInfoList({&*picture_, dimensionsText_, metadataValues_}, open_)
                     : buildNoneAndMultipleSelectionList(open_);
    fillTable();
}

// Starts from an empty table each time, so the pull-downs and the warning button are made anew as
// well, with the marks and colours that hold now.
void InfoPanel::fillTable() {
    table_->clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const InfoRow& row = rows_[i];
        auto* item = new QTreeWidgetItem(table_);
        // Set before the spacer check, so that spacers carry it too. A missing value would read as
        // 0 and a click on a spacer would act on the first row.
        item->setData(0, kRowIndexRole, int(i));
        if (row.type == InfoRowSpacer) continue;
        if (row.type == InfoRowTitle) {
            item->setText(0, (row.titleIsOpen ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + row.text);
            item->setFirstColumnSpanned(true);
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            if (showsEpsPreferenceWarning(row, readAdditionalEPSInfo_)) {
                // The title keeps the whole row; the warning sits at its end.
                auto* titleRow = new QWidget(table_);
                titleRow->setBackgroundRole(QPalette::Base);  // over the item's own title
                titleRow->setAutoFillBackground(true);
                auto* line = new QHBoxLayout(titleRow);
                line->setContentsMargins(0, 0, 0, 0);
                // The widget covers the item's cell, so it has to repeat the title, chevron and
                // bold font included.
                auto* title = new QLabel(item->text(0), titleRow);
                title->setFont(bold);
                auto* warning = new QToolButton(titleRow);
                warning->setText(QStringLiteral("⚠"));
                warning->setToolTip(epsPreferenceWarningMessage());
                connect(warning, &QToolButton::clicked, this, &InfoPanel::epsWarningClicked);
                line->addWidget(title);
                line->addStretch();
                line->addWidget(warning);
                table_->setItemWidget(item, 0, titleRow);
            }
            continue;
        }
        item->setText(0, row.label());
        // Labels are greyed unless exactly one picture is selected.
        item->setForeground(
            0, palette().brush(selectedCount_ == 1 ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        // A row without a pull-down gets its value as plain text in the second column.
        if (QWidget* widget = valueWidget(row))
            table_->setItemWidget(item, 1, widget);
        else
            item->setText(1, row.value());
        if (row.type == InfoRowStatus) {
            // Green for status 0 and for a picture without a disk file, red for a missing file,
            // brown for every other status.
            const QColor color = row.status == 0 || row.status == PictureStatusNoDiskFile
                                     ? QColor::fromRgbF(0.1, 0.8, 0.2)
                                 : row.status == PictureStatusMissing ? QColor(Qt::red)
                                                                      : QColor(165, 42, 42);
            item->setForeground(1, color);
        }
    }
    // The labels' column is as wide as the longest label; the group titles
    // span both columns and leave the room to the values.
    int labels = 0;
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = table_->topLevelItem(i);
        // Titles are left out, as a long one would widen the label column for nothing. Spacers
        // have no text and count as 0.
        if (item->isFirstColumnSpanned() || item->font(0).bold()) continue;
        labels = std::max(labels, QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)));
    }
    // The style's margin is added on both sides, and 8 pixels more, so that the longest label is
    // not cut short.
    table_->setColumnWidth(0, labels + 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8);
}

// Makes the pull-down for rows that offer a choice or a list of names; null tells fillTable() to
// write plain text. The button is a child of the table and shows the row's value as its text.
QWidget* InfoPanel::valueWidget(const InfoRow& row) {
    QToolButton* button = nullptr;
    switch (row.type) {
        case InfoRowDimensions: {
            button = pullDown(table_);
            button->setObjectName(QStringLiteral("dimensionsPopUp"));
            const std::pair<const char*, long> units[] = {
                {"Document Units", DimensionUnitsDocument}, {"Inches", DimensionUnitsInches},
                {"Millimeters", DimensionUnitsMillimetres}, {"Centimeters", DimensionUnitsCentimetres},
                {"Points", DimensionUnitsPoints},           {"Picas", DimensionUnitsPicas}};
            for (const auto& [title, value] : units) {
                QAction* item = button->menu()->addAction(tr(title), this,
                                                          [this, value = value] { emit dimensionsUnitsChosen(value); });
                item->setCheckable(true);
                // One unit at most is marked, the one last given to setPullDownStates(). Choosing
                // another only sends the signal; the mark moves when the new state comes back.
                item->setChecked(value == dimensionsUnits_);
                if (value == DimensionUnitsDocument) button->menu()->addSeparator();
            }
            break;
        }
        case InfoRowPrintout: {
            // With several pictures selected the switch stays, as it applies to the whole
            // selection; with none there is nothing to switch.
            if (selectedCount_ == 0) return nullptr;
            button = pullDown(table_);
            button->setObjectName(QStringLiteral("printoutPopUp"));
            const std::pair<const char*, int> choices[] = {{"Print", 1}, {"Suppress Printout", 2}};
            for (const auto& [title, choice] : choices) {
                QAction* item = button->menu()->addAction(tr(title), this,
                                                          [this, choice = choice] { emit printoutChosen(choice); });
                item->setCheckable(true);
                // State 0, for a selection whose pictures differ, equals neither 1 nor 2 and
                // leaves both entries unmarked.
                item->setChecked(choice == printoutState_);
            }
            break;
        }
        case InfoRowPostScriptFonts:
        case InfoRowEmbeddedFonts:
        case InfoRowCustomColors: {
            // The names come from the one picture shown, so a placeholder has no list to open.
            if (!picture_) return nullptr;
            const QStringList& names = row.type == InfoRowPostScriptFonts ? picture_->postScriptFontsArray
                                       : row.type == InfoRowEmbeddedFonts ? picture_->embeddedFontsArray
                                                                          : picture_->customColorsArray;
            const bool has = row.hasPostScriptFonts || row.hasEmbeddedFonts || row.hasCustomColors;
            if (!has || names.isEmpty()) return nullptr;
            button = pullDown(table_);
            // The entries are there to be read: choosing one has no effect.
            for (const QString& name : names) button->menu()->addAction(name);
            break;
        }
        default:
            return nullptr;
    }
    button->setText(row.value());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Only group titles react. The new state goes into the panel's own open_, which the rows are built
// from; storing it for later is up to the receiver of groupToggled().
void InfoPanel::itemClicked(QTreeWidgetItem* item) {
    const int index = item->data(0, kRowIndexRole).toInt();
    // Guards the access to rows_ against an index outside it.
    if (index < 0 || size_t(index) >= rows_.size()) return;
    InfoRow& row = rows_[size_t(index)];
    if (row.type != InfoRowTitle) return;
    const bool open = !row.titleIsOpen;
    switch (row.titleType) {
        case InfoGroupGeneral:
            open_.general = open;
            break;
        case InfoGroupDefaultApp:
            open_.defaultApp = open;
            break;
        case InfoGroupEPS:
            open_.eps = open;
            break;
        case InfoGroupMetadata:
            open_.metadata = open;
            break;
        default:
            return;
    }
    emit groupToggled(row.titleType, open);
    // Opening the metadata group of a picture whose metadata was not read yet.
    if (open && row.titleType == InfoGroupMetadata && picture_ && metadataValues_.isEmpty() && reader_ &&
        picture_->pictureStatus != PictureStatusMissing)
        reader_->request(token_, picture_->filePathString);
    rebuildRows();
}

// Lists the file and then each folder above it, one entry per level. Without a path to list, a
// single disabled entry says why.
void InfoPanel::fillPathMenu() {
    QMenu* menu = path_->menu();
    menu->clear();
    if (!picture_) {
        menu->addAction(selectionPlaceholderText(selectedCount_))->setEnabled(false);
        return;
    }
    if (picture_->pictureInternalType != PictureInternalTypeExternalFile || picture_->filePathString.isEmpty()) {
        menu->addAction(tr("No External Path"))->setEnabled(false);
        return;
    }
    // For a missing or embedded picture the path can still be read, but no level of it can be
    // chosen.
    const bool disabled =
        picture_->pictureStatus == PictureStatusMissing || picture_->pictureStatus == PictureStatusEmbedded;
    QString path = picture_->filePathString;
    // "/a/b/c.tif" gives c.tif as 1, b as 2 and a as 3; the root gets no entry. The index says how
    // far up the path the receiver has to go.
    for (int index = 1; !path.isEmpty() && path != QLatin1String("/"); ++index) {
        QAction* action = menu->addAction(WithDirectionControlsShown(QFileInfo(path).fileName()), this,
                                          [this, index] { emit pathItemChosen(index); });
        action->setEnabled(!disabled);
        const QString parent = QFileInfo(path).path();
        // A path that is its own parent, as "." is for a relative path, would otherwise keep the
        // loop going for ever.
        if (parent == path) break;
        path = parent;
    }
}
