/*
 * Builds the file search controls and keeps them in step with the settings and the
 * FileSearchEngine, which runs the searches. A changed option, place or mode is written to the
 * settings, the controls that depend on it are redrawn, and triggerLiveSearch tells the engine
 * last. Loading goes the other way: loadSearchPanelControls fills the controls from the settings
 * and the engine, with signal blockers and the byUser flag keeping that from counting as a user's
 * change. showEngineState and reloadResults copy the engine's state and results into the widgets.
 */
#include "tools/search/SearchPanel.h"

#include "browser/thumbnails/Thumbnails.h"
#include "core/settings/SettingsKeys.h"
#include "platform/Applications.h"
#include "platform/FileKindIcons.h"
#include "platform/PathStyles.h"
#include "platform/RevealInFileManager.h"
#include "platform/Workspace.h"
#include "tools/look/RelinkPanelLook.h"
#include "tools/look/ToolsGlyphLabel.h"
#include "tools/search/FileSearchEngine.h"
#include "tools/search/SearchTableHighlight.h"
#include "ui/Appearance.h"
#include "ui/AppearanceFollower.h"
#include "ui/CocoaCommonMethods.h"
#include "ui/MessageOverlay.h"
#include "ui/ThumbnailToolTip.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The results' file icons: two text lines high.
constexpr int kResultIconEdge = 32;
// The picture a result's hover popover shows, at most this large.
constexpr int kPopoverPictureEdge = 256;

// 0 is find-one mode and 1 is locate mode. kToolsType gets the opposite number in chooseMode:
// finding a file stores 1 there and 0 here.
constexpr auto kSearchType = SettingsKey::searchType;
constexpr auto kToolsType = SettingsKey::toolsType;
// 0 is the mounted volumes, 1 the project folder and 2 the custom folder. The same number indexes
// placeButtons_ and the pages of whereToSearchTab_.
constexpr auto kSearchWhereType = SettingsKey::searchWhereType;
constexpr auto kSelectedVolumeRow = SettingsKey::selectedVolumeRow;
constexpr auto kVolumeCount = SettingsKey::volumeCount;
constexpr auto kSearchFolderPath = SettingsKey::searchFolderPath;
constexpr auto kSearchFolderChosen = SettingsKey::searchFolderChosen;
constexpr auto kMatchExactly = SettingsKey::searchMatchNameExactly;
constexpr auto kFuzzyMatch = SettingsKey::searchFuzzyMatch;
constexpr auto kFuzzyThreshold = SettingsKey::searchFuzzyThreshold;
constexpr auto kMatchFileAndFolder = SettingsKey::searchMatchFileAndFolder;
constexpr auto kModifiedAfter = SettingsKey::searchOnlyFilesModifiedAfter;
constexpr auto kModifiedAfterDate = SettingsKey::searchOnlyFilesModifiedAfterDate;

constexpr int kVolumesBubbleSeconds = 6;
// The setting stores the popup's index, 0 to 2, which stands for up to 1 to 3 differences.
constexpr int kFuzzyThresholds = 3;

QList<QPair<QString, QString>> MountedVolumesOfThisMachine() {
    QList<QPair<QString, QString>> volumes;
    for (const platform::Volume& volume : platform::readMountedVolumes())
        volumes.append({volume.mountPoint, volume.name});
    return volumes;
}

QFont ItalicSmallFont(const QFont& base) {
    QFont font = base;
    font.setPointSize(11);
    font.setItalic(true);
    return font;
}

}  // namespace

// The controls come up without the project path, volumes or search text; loadSearchPanelControls
// has to be called to fill those in. volumeSource_ starts with this machine's volumes, and
// getMountedVolumes treats an empty source as no volumes.
SearchPanel::SearchPanel(FileSearchEngine& engine, PreferenceAccess& settings, PluginServices& services,
                         QWidget* parent)
    : QWidget(parent),
      engine_(engine),
      settings_(settings),
      services_(services),
      volumeSource_(MountedVolumesOfThisMachine) {
    buildControls();
    new AppearanceFollower(this, [this] { redrawColors(); });
}

// Colours are set on the controls from the palette of the moment, so a change of appearance means
// setting them again. Running the show methods does that along with the texts and ticks, without
// writing a setting or starting a search.
void SearchPanel::redrawColors() {
    showOptions();
    showModes();
    const long place = settings_.get(kSearchWhereType);
    // A stored value outside 0 to 2 matches no page or button, so the place shown stays as it was.
    if (place >= 0 && place < 3) choosePlace(place, false);
    setCustomFolderControls();
    setDocumentFolderControls();
}

// Creates the widgets and wires their signals; stored values and colours come later from the show
// and load methods, which need these widgets to exist.
void SearchPanel::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    typeBox_ = new QWidget(this);
    auto* modes = new QHBoxLayout(typeBox_);
    modes->setContentsMargins(0, 0, 0, 0);
    findOneImageButton_ = makePanelButton(tr("Find file"), QStringLiteral("findOneImageButton"), typeBox_);
    locateMissingImagesButton_ =
        makePanelButton(tr("Locate all missing pictures"), QStringLiteral("locateMissingImagesButton"), typeBox_);
    for (QPushButton* mode : {findOneImageButton_, locateMissingImagesButton_}) {
        mode->setFlat(true);
        modes->addWidget(mode);
    }
    modes->addStretch();
    layout->addWidget(typeBox_);
    connect(findOneImageButton_, &QPushButton::clicked, this, [this] { chooseMode(true); });
    connect(locateMissingImagesButton_, &QPushButton::clicked, this, [this] { chooseMode(false); });

    findOneArea_ = new QWidget(this);
    auto* findOne = new QVBoxLayout(findOneArea_);
    findOne->setContentsMargins(0, 0, 0, 0);
    searchTextField_ = new QLineEdit(findOneArea_);
    searchTextField_->setObjectName(QStringLiteral("searchTextField"));
    searchTextField_->setPlaceholderText(tr("File name"));
    searchRemarksTextField_ = new QLabel(findOneArea_);
    searchRemarksTextField_->setObjectName(QStringLiteral("searchRemarksTextField"));
    searchTableView_ = new QListWidget(findOneArea_);
    searchTableView_->setObjectName(QStringLiteral("searchTableView"));
    searchTableView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    searchTableView_->setTextElideMode(Qt::ElideMiddle);
    searchTableView_->setIconSize({kResultIconEdge, kResultIconEdge});
    searchTableView_->setItemDelegate(new SearchTableHighlight(searchTableView_));
    // Resting on a result's icon shows its picture and facts: two found
    // files of one name are told apart before relinking.
    new ThumbnailToolTip(
        searchTableView_,
        [this](const QModelIndex& index) {
            return SearchTableHighlight::iconRect(searchTableView_->visualRect(index));
        },
        [](const QString& path) {
            return synchronousIconForFile(path, {kPopoverPictureEdge, kPopoverPictureEdge});
        });
    searchTableView_->setContextMenuPolicy(Qt::CustomContextMenu);
    searchTableView_->setMinimumHeight(80);
    searchContextMenu_ = new QMenu(this);
    searchContextMenu_->setObjectName(QStringLiteral("searchContextMenu"));
    connect(searchContextMenu_->addAction(tr("Open")), &QAction::triggered, this, &SearchPanel::openSelectedResults);
    connect(searchContextMenu_->addAction(tr("Show in File Manager")), &QAction::triggered, this,
            &SearchPanel::revealSelectedResults);
    findOne->addWidget(searchTextField_);
    findOne->addWidget(searchRemarksTextField_);
    findOne->addWidget(searchTableView_);
    layout->addWidget(findOneArea_);
    // The panel's own loads set the text with signals blocked; every other
    // change is the user's.
    connect(searchTextField_, &QLineEdit::textChanged, this, &SearchPanel::searchTextTyped);
    // Return does what the Search button does but holds back while a search runs. The button has
    // no such guard, so while enabled its click reaches the engine during a search too.
    connect(searchTextField_, &QLineEdit::returnPressed, this, [this] {
        if (!engine_.isSearching()) engine_.searchButtonAction();
    });
    connect(searchTableView_, &QListWidget::itemSelectionChanged, this, &SearchPanel::resultSelectionChanged);
    connect(searchTableView_, &QWidget::customContextMenuRequested, this, &SearchPanel::resultsContextMenu);

    layout->addWidget(buildPlaces());
    layout->addWidget(buildOptions());

    auto* run = new QHBoxLayout;
    searchButton_ = makePanelButton(tr("Search"), QStringLiteral("searchButton"), this);
    searchSpinningIndicator_ = new QProgressBar(this);
    searchSpinningIndicator_->setObjectName(QStringLiteral("searchSpinningIndicator"));
    searchSpinningIndicator_->setRange(0, 0);
    searchSpinningIndicator_->setTextVisible(false);
    searchSpinningIndicator_->setMaximumWidth(80);
    searchSpinningIndicator_->hide();
    // Its "Completed" and "Canceled" carry symbols, drawn as their images.
    searchingStatusTextField_ = new ToolsGlyphLabel(this);
    searchingStatusTextField_->setObjectName(QStringLiteral("searchingStatusTextField"));
    run->addWidget(searchButton_);
    run->addWidget(searchSpinningIndicator_);
    run->addWidget(searchingStatusTextField_, 1);
    layout->addLayout(run);
    connect(searchButton_, &QPushButton::clicked, this, [this] { engine_.searchButtonAction(); });
}

QWidget* SearchPanel::buildPlaces() {
    placesBox_ = new QWidget(this);
    auto* layout = new QVBoxLayout(placesBox_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QHBoxLayout;
    // The swap panel has place buttons too; these names keep the two apart.
    const char* const names[3] = {"searchVolumesButton", "searchDocumentFolderButton", "searchCustomFolderButton"};
    const QString titles[3] = {tr("Mounted volumes"), tr("Project folder"), tr("Custom folder")};
    for (int place = 0; place < 3; ++place) {
        placeButtons_[place] = makePanelButton(titles[place], QLatin1String(names[place]), placesBox_);
        placeButtons_[place]->setFlat(true);
        tabs->addWidget(placeButtons_[place]);
        connect(placeButtons_[place], &QPushButton::clicked, this, [this, place] { choosePlace(place, true); });
    }
    tabs->addStretch();
    layout->addLayout(tabs);

    whereToSearchTab_ = new QStackedWidget(placesBox_);
    whereToSearchTab_->setObjectName(QStringLiteral("whereToSearchTab"));

    auto* volumes = new QWidget(whereToSearchTab_);
    auto* volumesLayout = new QGridLayout(volumes);
    volumePopUp_ = new QComboBox(volumes);
    volumePopUp_->setObjectName(QStringLiteral("volumePopUp"));
    reloadAvailableVolumesButton_ =
        makePanelButton(tr("Reload"), QStringLiteral("reloadAvailableVolumesButton"), volumes);
    volumesNamesTextField_ = new QLabel(volumes);
    volumesNamesTextField_->setObjectName(QStringLiteral("volumesNamesTextField"));
    volumesNamesTextField_->setFont(ItalicSmallFont(font()));
    volumesNamesTextField_->setWordWrap(true);
    volumesLayout->addWidget(volumePopUp_, 0, 0);
    volumesLayout->addWidget(reloadAvailableVolumesButton_, 0, 1);
    volumesLayout->addWidget(volumesNamesTextField_, 1, 0, 1, 2);
    // activated comes from the user's choice alone, so filling the popup in loadVolumesPopUp does
    // not run volumeChosen.
    connect(volumePopUp_, &QComboBox::activated, this, &SearchPanel::volumeChosen);
    connect(reloadAvailableVolumesButton_, &QPushButton::clicked, this, &SearchPanel::reloadVolumes);

    auto* project = new QWidget(whereToSearchTab_);
    auto* projectLayout = new QVBoxLayout(project);
    documentFolderName_ = makeFolderNameLabel(QStringLiteral("searchDocumentFolderName"), project);
    projectLayout->addWidget(documentFolderName_);
    projectLayout->addWidget(addOption(SettingsKey::searchIncludeSubfoldersInDocumentFolder, tr("Include subfolders"),
                                       QStringLiteral("includeSubfoldersInDocumentFolderButton")));

    auto* custom = new QWidget(whereToSearchTab_);
    auto* customLayout = new QGridLayout(custom);
    customFolderName_ = makeFolderNameLabel(QStringLiteral("searchCustomFolderName"), custom);
    chooseFolderButton_ = makePanelButton(tr("Choose…"), QStringLiteral("searchChooseFolderButton"), custom);
    showCustomFolderInFinderButton_ =
        makePanelButton(tr("Reveal"), QStringLiteral("showCustomFolderInFinderButton"), custom);
    removeCustomFolderButton_ = makePanelButton(tr("Remove"), QStringLiteral("removeCustomFolderButton"), custom);
    // The buttons above the name, so the panel fits beside the tools table.
    customLayout->setColumnStretch(3, 1);
    customLayout->addWidget(chooseFolderButton_, 0, 0);
    customLayout->addWidget(showCustomFolderInFinderButton_, 0, 1);
    customLayout->addWidget(removeCustomFolderButton_, 0, 2);
    customLayout->addWidget(customFolderName_, 1, 0, 1, 4);
    customLayout->addWidget(addOption(SettingsKey::otherMissingImagesSearchSubfolders, tr("Include subfolders"),
                                      QStringLiteral("includeSubfoldersButton")),
                            2, 0, 1, 4);
    connect(chooseFolderButton_, &QPushButton::clicked, this, &SearchPanel::chooseCustomFolder);
    connect(removeCustomFolderButton_, &QPushButton::clicked, this, &SearchPanel::removeCustomFolder);
    connect(showCustomFolderInFinderButton_, &QPushButton::clicked, this, &SearchPanel::showCustomFolder);

    // Pages have to go in by place number: volumes 0, project 1, custom 2. choosePlace passes the
    // stored number to setCurrentIndex as it is.
    whereToSearchTab_->addWidget(volumes);
    whereToSearchTab_->addWidget(project);
    whereToSearchTab_->addWidget(custom);
    layout->addWidget(whereToSearchTab_);
    return placesBox_;
}

QWidget* SearchPanel::buildOptions() {
    optionsBox_ = new QWidget(this);
    auto* grid = new QGridLayout(optionsBox_);
    grid->setContentsMargins(0, 0, 0, 0);
    // Two columns of options, an option's own control indented below it, so
    // the panel fits beside the tools table.
    constexpr int kRowsPerColumn = 6;
    int row = 0;
    // Fills the grid down one column before the next. The eighth control has row 7 and lands at
    // grid row 7 % 6 = 1, column 7 / 6 = 1. A dependent control takes a row of its own, so adding
    // one moves what follows.
    const auto place = [&](QWidget* control, int indent) {
        auto* line = new QHBoxLayout;
        line->addSpacing(indent);
        line->addWidget(control);
        line->addStretch();
        grid->addLayout(line, row % kRowsPerColumn, row / kRowsPerColumn);
        ++row;
    };
    // The width of a tick box's square plus the gap to its text, so an indented control starts
    // under the option's title.
    const int indent =
        style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const auto add = [&](const Preference<bool>& key, const QString& title, const QString& name,
                         QWidget* extra = nullptr) {
        place(addOption(key, title, name), 0);
        if (extra) place(extra, indent);
    };
    add(kMatchFileAndFolder, tr("Match file and folder"), QStringLiteral("matchFileAndFolderButton"));
    add(SettingsKey::searchIgnoreFileExtensions, tr("Ignore file extensions"),
        QStringLiteral("ignoreFileExtensionsButton"));
    add(kMatchExactly, tr("Match name exactly"), QStringLiteral("matchNameExactlyButton"));
    fuzzyMatchThresholdPopUp_ = new QComboBox(optionsBox_);
    fuzzyMatchThresholdPopUp_->setObjectName(QStringLiteral("fuzzyMatchThresholdPopUp"));
    for (int distance = 1; distance <= kFuzzyThresholds; ++distance)
        fuzzyMatchThresholdPopUp_->addItem(tr("Up to %n difference(s)", nullptr, distance));
    add(kFuzzyMatch, tr("Fuzzy match"), QStringLiteral("fuzzyMatchButton"), fuzzyMatchThresholdPopUp_);
    add(SettingsKey::searchIgnoreCase, tr("Ignore case"), QStringLiteral("ignoreCaseButton"));
    add(SettingsKey::searchIgnoreDiacriticals, tr("Ignore diacriticals"), QStringLiteral("ignoreDiacriticalsButton"));
    add(SettingsKey::searchOnlyImageFiles, tr("Only picture files"), QStringLiteral("onlyImageFilesButton"));
    onlyFilesModifiedAfterDatePicker_ = new QDateEdit(optionsBox_);
    onlyFilesModifiedAfterDatePicker_->setObjectName(QStringLiteral("onlyFilesModifiedAfterDatePicker"));
    onlyFilesModifiedAfterDatePicker_->setCalendarPopup(true);
    // A typed date is reported when the entry is finished, not at each keystroke, so half-typed
    // dates are neither stored nor searched with.
    onlyFilesModifiedAfterDatePicker_->setKeyboardTracking(false);
    add(kModifiedAfter, tr("Only files modified after"), QStringLiteral("onlyFilesModifiedAfterButton"),
        onlyFilesModifiedAfterDatePicker_);
    // Kept out of options_ because its state is asked from the engine, not read from a setting
    // here; showOptions treats it separately.
    liveSearchSwitch_ = new QCheckBox(tr("Live search"), optionsBox_);
    liveSearchSwitch_->setObjectName(QStringLiteral("liveSearchButton"));
    place(liveSearchSwitch_, 0);

    connect(fuzzyMatchThresholdPopUp_, &QComboBox::activated, this, [this](int index) {
        settings_.set(kFuzzyThreshold, index);
        triggerLiveSearch();
    });
    // dateChanged fires for setDate as well as for the user, so showOptions blocks it while
    // loading. The day is stored with the time 00:00.
    connect(onlyFilesModifiedAfterDatePicker_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        settings_.set(kModifiedAfterDate, QDateTime(date, QTime(0, 0)));
        triggerLiveSearch();
    });
    // The engine changes its own state, and showOptions then sets the box to what the engine says,
    // whatever the click did to it.
    connect(liveSearchSwitch_, &QCheckBox::clicked, this, [this] {
        engine_.liveSearchButtonAction();
        showOptions();
    });
    return optionsBox_;
}

// Makes a tick box for a setting and lists the pair in options_, through which showOptions reaches
// it. clicked, unlike toggled, is not sent by setChecked, so redrawing a box cannot flip its
// setting.
QCheckBox* SearchPanel::addOption(const Preference<bool>& key, const QString& title, const QString& objectName) {
    auto* box = new QCheckBox(title, this);
    box->setObjectName(objectName);
    options_.append({key, box});
    connect(box, &QCheckBox::clicked, this, [this, key] { flipOption(key); });
    return box;
}

// Works from the stored value, not the box: a stored false becomes true whatever the box shows.
// showOptions then corrects the boxes, including Fuzzy match when Match name exactly has just
// switched it off.
void SearchPanel::flipOption(const Preference<bool>& key) {
    const bool on = !settings_.get(key);
    settings_.set(key, on);
    // Exact matching leaves no room for a fuzzy one.
    if (key == kMatchExactly && on) settings_.set(kFuzzyMatch, false);
    showOptions();
    triggerLiveSearch();
}

// Brings the option controls in line with the settings and the engine. It handles them together
// because one option, or the search mode, decides whether another can be used.
void SearchPanel::showOptions() {
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    const bool exact = settings_.get(kMatchExactly);
    for (const auto& [key, box] : options_) {
        const QSignalBlocker blocker(box);
        const bool on = settings_.get(key);
        box->setChecked(on);
        setPanelTextColor(box, on ? accent : label);
        if (key == kFuzzyMatch) box->setEnabled(!exact);
        // The walk compares folder names in locate mode alone, so the option is shut when a single
        // file is sought.
        if (key == kMatchFileAndFolder) box->setEnabled(settings_.get(kSearchType) == 1);
    }
    fuzzyMatchThresholdPopUp_->setEnabled(!exact && settings_.get(kFuzzyMatch));
    {
        const QSignalBlocker blocker(fuzzyMatchThresholdPopUp_);
        // A stored number outside the list is shown as the nearest entry, 7 as index 2, while the
        // setting keeps its value.
        fuzzyMatchThresholdPopUp_->setCurrentIndex(
            int(std::clamp<long>(settings_.get(kFuzzyThreshold), 0, kFuzzyThresholds - 1)));
    }
    {
        // Without the blocker setDate would run the dateChanged handler, writing the setting back
        // and triggering a live search.
        const QSignalBlocker blocker(onlyFilesModifiedAfterDatePicker_);
        onlyFilesModifiedAfterDatePicker_->setDate(settings_.get(kModifiedAfterDate).date());
    }
    onlyFilesModifiedAfterDatePicker_->setEnabled(settings_.get(kModifiedAfter));
    const QSignalBlocker blocker(liveSearchSwitch_);
    liveSearchSwitch_->setChecked(engine_.liveSearchOn());
    setPanelTextColor(liveSearchSwitch_, engine_.liveSearchOn() ? accent : label);
}

// Fills the whole panel for a project, and the order matters. The volumes are read before the
// popup is built from them, and the custom folder is checked before its name is shown. The search
// text is set before setSearchButtonState, which selects it.
void SearchPanel::loadSearchPanelControls(const QString& projectPath) {
    projectPath_ = projectPath;
    getMountedVolumes();
    loadVolumesPopUp();
    validateCustomFolder();
    setCustomFolderControls();
    setDocumentFolderControls();
    showOptions();
    const long place = settings_.get(kSearchWhereType);
    if (place >= 0 && place < 3) choosePlace(place, false);
    {
        const QSignalBlocker blocker(searchTextField_);
        searchTextField_->setText(engine_.findOneText());
    }
    setSearchButtonState();
    showEngineState();
}

void SearchPanel::setProjectPath(const QString& projectPath) {
    projectPath_ = projectPath;
    setDocumentFolderControls();
}

// Both settings are written before anything is redrawn, since setSearchButtonState and showOptions
// read the mode from them. Listeners to searchModeChosen also find the new mode stored, and the
// live search comes last.
void SearchPanel::chooseMode(bool findOne) {
    settings_.set(kToolsType, findOne ? 1 : 0);
    settings_.set(kSearchType, findOne ? 0 : 1);
    setSearchButtonState();
    showOptions();
    emit searchModeChosen();
    triggerLiveSearch();
}

void SearchPanel::showModes() {
    const long searchType = settings_.get(kSearchType);
    if (searchType != 0 && searchType != 1) return;
    const bool findOne = searchType == 0;
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    findOneImageButton_->setText(findOne ? tr("Find file:") : tr("Find file"));
    setPanelTextColor(findOneImageButton_, findOne ? accent : label);
    setPanelTextColor(locateMissingImagesButton_, findOne ? label : accent);
    findOneImageButton_->setIcon(findOne ? CheckmarkCircleFillIcon(accent) : CircleIcon(label));
    locateMissingImagesButton_->setIcon(findOne ? CircleIcon(label) : CheckmarkCircleFillIcon(accent));
}

void SearchPanel::setSearchButtonState() {
    const long searchType = settings_.get(kSearchType);
    if (searchType != 0 && searchType != 1) return;
    const bool findOne = searchType == 0;
    showModes();
    findOneArea_->setVisible(findOne);
    if (findOne) {
        // The text stays selected with the cursor at its end, so the next typing in the field
        // replaces the old name.
        searchTextField_->selectAll();
        searchTextField_->end(true);
    }
}

// With byUser false this just shows a stored place; true also stores it and triggers a live
// search.
void SearchPanel::choosePlace(long place, bool byUser) {
    if (byUser) settings_.set(kSearchWhereType, place);
    whereToSearchTab_->setCurrentIndex(int(place));
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    for (int i = 0; i < 3; ++i) {
        setPanelTextColor(placeButtons_[i], i == place ? accent : label);
        placeButtons_[i]->setProperty("chosen", i == place);
    }
    if (byUser) triggerLiveSearch();
}

// Refills volumePaths_ and volumeNames_, which run in parallel: the name at an index belongs to
// the path at that index. The engine receives the places here too, so loadVolumesPopUp, which asks
// it for iCloud Drive, has to come after.
void SearchPanel::getMountedVolumes() {
    volumePaths_.clear();
    volumeNames_.clear();
    for (const auto& volume : volumeSource_ ? volumeSource_() : QList<QPair<QString, QString>>()) {
        volumePaths_.append(volume.first);
        volumeNames_.append(volume.second);
    }
    settings_.set(kVolumeCount, volumePaths_.size());
    const QString iCloud = ICloudDrivePath(QDir::homePath());
    const bool hasICloud = QFileInfo(iCloud).isDir();
    engine_.setPlaces(volumePaths_, hasICloud, hasICloud ? iCloud : QString());
}

// Rebuilds the popup so that its row numbers match volumeItems_. A separator takes a row in both,
// so the stored row can serve as an index into either.
void SearchPanel::loadVolumesPopUp() {
    volumeItems_ = BuildVolumeMenu(volumePaths_, volumeNames_, engine_.hasICloudDrive(), engine_.iCloudPath(),
                                   QStringLiteral("iCloud Drive"));
    const QSignalBlocker blocker(volumePopUp_);
    volumePopUp_->clear();
    for (const VolumeMenuItem& item : volumeItems_) {
        if (item.kind == VolumeMenuItem::Kind::Separator) {
            volumePopUp_->insertSeparator(volumePopUp_->count());
            continue;
        }
        volumePopUp_->addItem(item.title, item.path);
        // QComboBox has no call to disable a single item, so the item just added is reached
        // through the popup's model.
        if (!item.enabled)
            if (auto* model = qobject_cast<QStandardItemModel*>(volumePopUp_->model()))
                model->item(volumePopUp_->count() - 1)->setEnabled(false);
    }
    // The stored row may no longer fit the list, for instance with fewer volumes mounted. The
    // corrected row is written back just when it differs.
    const long row = ValidVolumeRow(settings_.get(kSelectedVolumeRow), volumeItems_);
    if (row != settings_.get(kSelectedVolumeRow)) settings_.set(kSelectedVolumeRow, row);
    volumePopUp_->setCurrentIndex(int(row));
    showVolumeNames();
}

// Row 0 lists the volumes' names below the popup; any other row clears the line, as the popup
// already shows the choice.
void SearchPanel::showVolumeNames() {
    volumesNamesTextField_->setText(volumePopUp_->currentIndex() == 0
                                        ? AllMountedVolumesString(volumeNames_, settings_.get(kVolumeCount))
                                        : QString());
}

void SearchPanel::volumeChosen(int index) {
    settings_.set(kSelectedVolumeRow, index);
    showVolumeNames();
    triggerLiveSearch();
}

// Reads the volumes before rebuilding the popup, which also corrects the selected row. No live
// search is triggered, and without an overlay the bubble is left out.
void SearchPanel::reloadVolumes() {
    getMountedVolumes();
    loadVolumesPopUp();
    if (overlay_)
        overlay_->displayBubbleWithText(tr("All available volumes reloaded"), QIcon(), kMessageBubbleCentered,
                                        kVolumesBubbleSeconds);
}

// Drops the chosen mark when the path is empty or its folder is gone. The path itself stays
// stored, unlike in removeCustomFolder, which clears both.
void SearchPanel::validateCustomFolder() {
    const QString path = settings_.get(kSearchFolderPath);
    if (!settings_.get(kSearchFolderChosen) || path.isEmpty() || !CocoaCommonMethods::checkFolderExistance(path))
        settings_.set(kSearchFolderChosen, false);
}

// If no folder comes back, the settings and the earlier folder stay. A new one is marked chosen
// first and validated afterwards, so the mark falls again if the folder cannot be found.
void SearchPanel::chooseCustomFolder() {
    const std::optional<QString> folder = CocoaCommonMethods(services_).chooseFolder();
    if (!folder) return;
    settings_.set(kSearchFolderChosen, true);
    settings_.set(kSearchFolderPath, *folder);
    validateCustomFolder();
    setCustomFolderControls();
    triggerLiveSearch();
}

void SearchPanel::removeCustomFolder() {
    settings_.set(kSearchFolderPath, QString());
    settings_.set(kSearchFolderChosen, false);
    setCustomFolderControls();
    triggerLiveSearch();
}

void SearchPanel::showCustomFolder() {
    const QString path = settings_.get(kSearchFolderPath);
    if (!settings_.get(kSearchFolderChosen) || path.isEmpty()) return;
    if (!platform::openFolderWithDefaultApplication(path).ok()) QApplication::beep();
}

// Believes the chosen mark without looking at the disk, so callers that load or choose a folder
// run validateCustomFolder first.
void SearchPanel::setCustomFolderControls() {
    const bool chosen = settings_.get(kSearchFolderChosen);
    const QString path = settings_.get(kSearchFolderPath);
    customFolderName_->setText(chosen ? QFileInfo(path).fileName() : tr("<No folder selected>"));
    customFolderName_->setToolTip(chosen ? path : QString());
    setPanelTextColor(customFolderName_, chosen ? labelColor(palette()) : relinkPanelWarningColor(palette()));
    removeCustomFolderButton_->setEnabled(chosen);
    showCustomFolderInFinderButton_->setEnabled(chosen);
}

// A project counts as saved if its path names an existing item that is not a folder. For
// "/work/book/cover" the label reads "book" and the tooltip "/work/book"; an empty path gives the
// unsaved text in the warning colour.
void SearchPanel::setDocumentFolderControls() {
    const QFileInfo project(projectPath_);
    const bool saved = !projectPath_.isEmpty() && project.exists() && !project.isDir();
    documentFolderName_->setText(saved ? project.absoluteDir().dirName() : tr("Unsaved document"));
    documentFolderName_->setToolTip(saved ? project.absolutePath() : QString());
    setPanelTextColor(documentFolderName_, saved ? labelColor(palette()) : relinkPanelWarningColor(palette()));
}

// Reads everything afresh from the engine and relies on no stored state but batchRunning_, so it
// can run after any change and as often as needed. An empty remark reads as "Ready to search".
void SearchPanel::showEngineState() {
    const bool searching = engine_.isSearching();
    searchButton_->setText(engine_.searchButtonTitle());
    searchButton_->setEnabled(engine_.isSearchButtonEnabled());
    searchSpinningIndicator_->setVisible(searching);
    searchingStatusTextField_->setText(engine_.searchStatusText());
    searchRemarksTextField_->setText(engine_.remarkText().isEmpty() ? tr("Ready to search") : engine_.remarkText());
    searchTableView_->setEnabled(!searching);
    // The live switch stays usable while the tab shuts the other options for
    // a search: turning it off is how a user stops restarts.
    liveSearchSwitch_->setEnabled(!batchRunning_);
}

// The find-one area and the Search row are not among them, so a caller acting on these boxes
// leaves the text field, results and Search button alone.
QList<QWidget*> SearchPanel::groupBoxes() const {
    return {typeBox_, placesBox_, optionsBox_};
}

// The flag is stored because showEngineState runs at other times too and must keep the live switch
// disabled for as long as the batch lasts.
void SearchPanel::setBatchRunning(bool running) {
    batchRunning_ = running;
    showEngineState();
}

// Rebuilds the list from the engine's results, one item per result in the same order, so a list
// row is also an index into the results. Signals are blocked because clearing and filling could
// report selection changes along the way; one resultSelectionChanged at the end stands for them.
// Without results the list stays empty.
void SearchPanel::reloadResults() {
    const QSignalBlocker blocker(searchTableView_);
    searchTableView_->clear();
    if (const auto& results = engine_.searchResults()) {
        // One icon per kind of file: the theme's icon for it, the desktop's own without.
        QHash<QString, QIcon> iconOfSuffix;
        for (const SearchResult& result : *results) {
            const QString& path = result.searchResultFilePath;
            const QFileInfo file(path);
            const QString name = path.isEmpty() ? QStringLiteral("*Error*") : file.fileName();
            // Lower case, so "a.TIF" and "b.tif" share an icon, which is looked up once per suffix
            // instead of once per file.
            const QString suffix = file.suffix().toLower();
            auto icon = iconOfSuffix.find(suffix);
            if (icon == iconOfSuffix.end()) {
                QIcon kind = platform::fileKindIcon(path);
                if (kind.isNull()) kind = QIcon(QPixmap::fromImage(finderIconForPath(path)));
                icon = iconOfSuffix.insert(suffix, kind);
            }
            auto* item = new QListWidgetItem(
                *icon,
                QStringLiteral("%1\nIn \"%2\" | %3")
                    .arg(name, file.absoluteDir().dirName(), CocoaCommonMethods::fileKindString(path)),
                searchTableView_);
            // More than a hint: selectedResultPaths reads the path back from here for opening and
            // revealing.
            item->setToolTip(path);
        }
        // While a search still runs nothing is preselected; once it is over the first result is,
        // so there is a selection to work with.
        if (searchTableView_->count() > 0 && !engine_.isSearching()) searchTableView_->setCurrentRow(0);
    }
    searchTableView_->scrollToTop();
    emit resultSelectionChanged();
}

long SearchPanel::selectedResultRow() const {
    const QList<QListWidgetItem*> selected = searchTableView_->selectedItems();
    if (selected.isEmpty()) return -1;
    return searchTableView_->row(selected.first());
}

QStringList SearchPanel::selectedResultPaths() const {
    QStringList paths;
    for (QListWidgetItem* item : searchTableView_->selectedItems()) paths.append(item->toolTip());
    return paths;
}

// A click on empty space clears the selection, one on an unselected result selects it alone, and
// one inside a selection keeps it, so the actions work on what is marked. Without a selection the
// menu still opens, with its actions disabled.
void SearchPanel::resultsContextMenu(const QPoint& where) {
    QListWidgetItem* item = searchTableView_->itemAt(where);
    if (!item)
        searchTableView_->clearSelection();
    else if (!item->isSelected())
        searchTableView_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    const bool any = !searchTableView_->selectedItems().isEmpty();
    for (QAction* action : searchContextMenu_->actions()) action->setEnabled(any);
    searchContextMenu_->popup(searchTableView_->viewport()->mapToGlobal(where));
}

// The files are opened one by one, each with its own default application. A file without one, or
// whose application does not start, is reported to the overlay if there is one, and the rest are
// still tried.
void SearchPanel::openSelectedResults() {
    for (const QString& path : selectedResultPaths()) {
        const std::optional<platform::DefaultApplication> application = platform::defaultApplicationForFile(path);
        if (!application || !platform::launchApplication(application->path, {path}).ok())
            if (overlay_) overlay_->displaySomeImagesCouldNotBeOpenWithDefaultApp();
    }
}

void SearchPanel::revealSelectedResults() {
    const QStringList paths = selectedResultPaths();
    if (!paths.isEmpty() && !platform::revealInFileManager(paths).ok()) QApplication::beep();
}

void SearchPanel::searchTextTyped(const QString& text) {
    engine_.searchTextChanged(text);
}

// Called after the setting in question has been written, and not from the load methods, so filling
// or redrawing the panel starts no search.
void SearchPanel::triggerLiveSearch() {
    engine_.triggerLiveSearch();
}
