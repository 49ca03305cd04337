#pragma once

// The search tools' panel in the tools tab: the two modes (find one picture,
// locate every missing one), where to search (mounted volumes, the project's
// folder, a chosen folder), the match options and live search, and in
// find-one mode the search field with the table of found files. Every
// control writes its setting at once and asks the engine for a live search;
// the search itself is the engine's. Main thread only.

#include "core/settings/PreferenceAccess.h"
#include "tools/search/SearchVolumeMenu.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include <functional>

class FileSearchEngine;
class MessageOverlayView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
struct PluginServices;
class QStackedWidget;

class SearchPanel : public QWidget {
    Q_OBJECT
public:
    SearchPanel(FileSearchEngine& engine, PreferenceAccess& settings, PluginServices& services,
                QWidget* parent = nullptr);

    // Every control from the settings (the panel's load, and after a preset
    // was applied); the project path is empty for a project never saved.
    void loadSearchPanelControls(const QString& projectPath);
    // The project changed its file (saved under a name): the project place.
    void setProjectPath(const QString& projectPath);

    // The engine's button, spinner, status and remark texts.
    void showEngineState();
    // The find-one results after a run or a clearing.
    void reloadResults();
    // While a batch runs the live switch is shut with the options.
    void setBatchRunning(bool running);
    // The groups whose controls the tools tab shuts while a batch, a search
    // or a swap scan runs: the two modes, the places and the options.
    QList<QWidget*> groupBoxes() const;

    // The mounted volumes as the pop-up lists them (tests replace them).
    using VolumeSource = std::function<QList<QPair<QString, QString>>()>;  // (path, name)
    // Where "Reload" says that it reloaded (the window's bubble overlay).
    void setMessageOverlay(MessageOverlayView* overlay) { overlay_ = overlay; }

    // The selected result row, -1 for none.
    long selectedResultRow() const;

    QPushButton* searchButton() const { return searchButton_; }
    QLineEdit* searchTextField() const { return searchTextField_; }
    QListWidget* searchTableView() const { return searchTableView_; }
    QComboBox* volumePopUp() const { return volumePopUp_; }
    QLabel* volumesNamesTextField() const { return volumesNamesTextField_; }
    QLabel* documentFolderName() const { return documentFolderName_; }
    QLabel* customFolderName() const { return customFolderName_; }
    QLabel* searchRemarksTextField() const { return searchRemarksTextField_; }
    QLabel* searchingStatusTextField() const { return searchingStatusTextField_; }
    QMenu* searchContextMenu() const { return searchContextMenu_; }

    // The search field's text was typed (tests call it as a keystroke would).
    void searchTextTyped(const QString& text);

signals:
    // A mode button changed `searchType`: the tool switches and the list is
    // rebuilt by the tab before the live search.
    void searchModeChosen();
    // The selected find-one result changed: rows and batch buttons follow.
    void resultSelectionChanged();

private:
    void buildControls();
    QWidget* buildPlaces();
    QWidget* buildOptions();
    QCheckBox* addOption(const Preference<bool>& key, const QString& title, const QString& objectName);
    void flipOption(const Preference<bool>& key);
    void chooseMode(bool findOne);
    void choosePlace(long place, bool byUser);
    void volumeChosen(int index);
    void reloadVolumes();
    void getMountedVolumes();
    void loadVolumesPopUp();
    void showVolumeNames();
    void chooseCustomFolder();
    void removeCustomFolder();
    void showCustomFolder();
    void validateCustomFolder();
    void setCustomFolderControls();
    void setDocumentFolderControls();
    void setSearchButtonState();
    // The mode buttons' titles, colours and check marks.
    void showModes();
    void showOptions();
    // Every colour of the panel again, for the palette of now.
    void redrawColors();
    void resultsContextMenu(const QPoint& where);
    void openSelectedResults();
    void revealSelectedResults();
    QStringList selectedResultPaths() const;
    void triggerLiveSearch();

    FileSearchEngine& engine_;
    PreferenceAccess& settings_;
    PluginServices& services_;
    VolumeSource volumeSource_;
    MessageOverlayView* overlay_ = nullptr;
    QString projectPath_;
    QStringList volumePaths_;
    QStringList volumeNames_;
    QList<VolumeMenuItem> volumeItems_;
    bool batchRunning_ = false;

    QWidget* typeBox_ = nullptr;
    QPushButton* findOneImageButton_ = nullptr;
    QPushButton* locateMissingImagesButton_ = nullptr;
    QWidget* findOneArea_ = nullptr;
    QLineEdit* searchTextField_ = nullptr;
    QLabel* searchRemarksTextField_ = nullptr;
    QListWidget* searchTableView_ = nullptr;
    QMenu* searchContextMenu_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QProgressBar* searchSpinningIndicator_ = nullptr;
    QLabel* searchingStatusTextField_ = nullptr;

    QWidget* placesBox_ = nullptr;
    QPushButton* placeButtons_[3] = {};
    QStackedWidget* whereToSearchTab_ = nullptr;
    QComboBox* volumePopUp_ = nullptr;
    QPushButton* reloadAvailableVolumesButton_ = nullptr;
    QLabel* volumesNamesTextField_ = nullptr;
    QLabel* documentFolderName_ = nullptr;
    QLabel* customFolderName_ = nullptr;
    QPushButton* chooseFolderButton_ = nullptr;
    QPushButton* removeCustomFolderButton_ = nullptr;
    QPushButton* showCustomFolderInFinderButton_ = nullptr;

    QWidget* optionsBox_ = nullptr;
    QList<std::pair<Preference<bool>, QCheckBox*>> options_;
    QComboBox* fuzzyMatchThresholdPopUp_ = nullptr;
    QDateEdit* onlyFilesModifiedAfterDatePicker_ = nullptr;
    QCheckBox* liveSearchSwitch_ = nullptr;
};
