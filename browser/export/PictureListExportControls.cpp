/*
 * Builds the panel of export controls and ties each one to a stored setting. The constructor
 * creates and connects the widgets but does not fill in stored values; loadControls does that and
 * must run for the panel to show them. A user's change goes straight to the settings through the
 * action functions of the picture list export, and showFormat then refreshes what depends on the
 * format. The export button hands the same settings to exportButtonAction, so the settings, not
 * the widgets, decide what is written.
 */
#include "browser/export/PictureListExportControls.h"

#include "browser/export/ViewPdfExport.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "ui/Appearance.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

void tintContent(QComboBox* popUp) {
    // Changes a copy of the palette and sets it back, so the pop-up's other colours stay as they
    // are.
    QPalette palette = popUp->palette();
    palette.setColor(QPalette::ButtonText, colorForButton(palette));
    popUp->setPalette(palette);
}

}  // namespace

PictureListExportControls::PictureListExportControls(PictureInventory& inventory, PreferenceAccess settings,
                                                     const PluginServices& services, ExportSavePanel& savePanel,
                                                     ExportedFileOpener& opener, OnScreenView onScreenView,
                                                     QWidget* parent)
    : QWidget(parent),
      inventory_(inventory),
      settings_(settings),
      services_(services),
      savePanel_(savePanel),
      opener_(opener),
      onScreenView_(std::move(onScreenView)),
      formatPopUp_(new QComboBox(this)),
      fileName_(new QLineEdit(this)),
      pagePopUp_(new QComboBox(this)),
      pageLabel_(new QLabel(QStringLiteral("Paper:"), this)),
      portrait_(new QRadioButton(QStringLiteral("Portrait"), this)),
      landscape_(new QRadioButton(QStringLiteral("Landscape"), this)),
      openExported_(new QCheckBox(QStringLiteral("Open exported file"), this)),
      exportButton_(new QPushButton(QStringLiteral("Export…"), this)) {
    // The object names let the controls be looked up with findChild, so renaming one breaks such
    // lookups.
    formatPopUp_->setObjectName(QStringLiteral("exportFormatPopUp"));
    fileName_->setObjectName(QStringLiteral("exportFileName"));
    pagePopUp_->setObjectName(QStringLiteral("exportPagePopUp"));
    pageLabel_->setObjectName(QStringLiteral("exportPageLabel"));
    portrait_->setObjectName(QStringLiteral("portraitButton"));
    landscape_->setObjectName(QStringLiteral("landscapeButton"));
    openExported_->setObjectName(QStringLiteral("openExportedFileButton"));
    exportButton_->setObjectName(QStringLiteral("exportButton"));

    // Items follow the table's order because the chosen index is stored as the exportFormat
    // setting.
    for (const ExportFormatDescription& format : exportFormats()) formatPopUp_->addItem(format.title);
    // The order must match ExportPageSize, since the index is stored as it is: "A4" is item 2, the
    // value of ExportPageSizeA4.
    pagePopUp_->addItems({QStringLiteral("US Letter"), QStringLiteral("US Legal"), QStringLiteral("A4"),
                          QStringLiteral("B5"), QStringLiteral("Tabloid (11 × 17 in)"),
                          QStringLiteral("Printer Settings"), QStringLiteral("Fit View on One Page")});
    // The group is exclusive by default, so checking one orientation unchecks the other.
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(portrait_);
    orientation->addButton(landscape_);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Format:"), formatPopUp_);
    form->addRow(QStringLiteral("File name:"), fileName_);
    form->addRow(pageLabel_, pagePopUp_);
    auto* orientationRow = new QHBoxLayout;
    orientationRow->addWidget(portrait_);
    orientationRow->addWidget(landscape_);
    form->addRow(QString(), orientationRow);
    form->addRow(QString(), openExported_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(exportButton_, 0, Qt::AlignRight);

    // The signals activated, clicked and textEdited come from the user's actions only. The setters
    // in loadControls and showFormat therefore do not write back to the settings through these
    // connections.
    connect(formatPopUp_, &QComboBox::activated, this, [this](int index) {
        exportFormatAction(settings_, index);
        // Has to follow the action, which rewrites the extension of the stored file name that
        // showFormat reads.
        showFormat();
    });
    connect(pagePopUp_, &QComboBox::activated, this, [this](int index) { exportPageAction(settings_, index); });
    connect(portrait_, &QRadioButton::clicked, this, [this] { portraitButtonAction(settings_); });
    connect(landscape_, &QRadioButton::clicked, this, [this] { landscapeButtonAction(settings_); });
    connect(openExported_, &QCheckBox::clicked, this, [this](bool on) { openExportedFileButtonAction(settings_, on); });
    connect(fileName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { exportFileNameDidChange(settings_, text); });
    connect(exportButton_, &QPushButton::clicked, this, [this] {
        // A name still being typed counts.
        exportFileNameDidChange(settings_, fileName_->text());
        // The view is asked for at each click, so the export gets the one current at that moment.
        // With null, a PDF prints the list as a table.
        QAbstractItemView* view = onScreenView_ ? onScreenView_() : nullptr;
        exportButtonAction(settings_, services_, inventory_, savePanel_, opener_, view);
    });
}

void PictureListExportControls::loadControls() {
    tintContent(formatPopUp_);
    tintContent(pagePopUp_);
    formatPopUp_->setCurrentIndex(int(settings_.get(SettingsKey::exportFormat)));
    pagePopUp_->setCurrentIndex(int(settings_.get(SettingsKey::exportPageSize)));
    const bool portrait = settings_.get(SettingsKey::exportPortrait);
    portrait_->setChecked(portrait);
    landscape_->setChecked(!portrait);
    // Brings the stored name into line with the stored format: "list.rtf" with the PDF format
    // becomes "list.pdf". It needs the pop-up's index set above and must come before showFormat,
    // which displays the name.
    exportFormatAction(settings_, formatPopUp_->currentIndex());
    showFormat();
    openExported_->setChecked(settings_.get(SettingsKey::openWithOpenExportedFile));
}

void PictureListExportControls::showFormat() {
    fileName_->setText(settings_.get(SettingsKey::exportFileName));
    // Reads the pop-up rather than the setting. With nothing selected the index is -1, which is no
    // format, so the paper controls are disabled.
    const bool paper = exportFormatUsesPaper(formatPopUp_->currentIndex());
    // The element type is spelled out because the three pointers have different classes and none
    // could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{pagePopUp_, portrait_, landscape_})
        control->setEnabled(paper);
    pageLabel_->setEnabled(paper);
}
