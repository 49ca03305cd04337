#pragma once

// The panel of the move, copy and collect tools: the mode, the destination
// and exclusion folders, the excluded extension and replacing existing
// files. Every control writes its setting at once (RelinkPanelSettings) and
// asks for the pre-scan the change needs; the tools table runs it. Main
// thread only.

#include "tools/link/RelinkPanelSettings.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct PluginServices;

class MoveCopyCollectPanel : public QWidget {
    Q_OBJECT
public:
    // `services` choose the folders.
    MoveCopyCollectPanel(PreferenceAccess& settings, PluginServices& services, QWidget* parent = nullptr);

    // Loads every control from the settings (panel load, preset applied);
    // vanished folders are dropped first. Asks for no pre-scan.
    void loadControls();

signals:
    void rerunRequested(PanelRerun rerun);
    // The reveal buttons: show this folder in the file manager.
    void revealRequested(const QString& folder);

private:
    void buildControls();
    void chooseMode(long linkManagementType);
    void chooseDestinationFolder();
    void chooseExclusionFolder();
    void flip(const Preference<bool>& key);
    void drawModes();
    void drawFolders();
    void drawOptions();
    void report(PanelRerun rerun);

    RelinkPanelSettings settings_;
    PluginServices& services_;
    QPushButton* modeButtons_[3] = {};
    QLabel* explanationText_ = nullptr;
    QLabel* destinationFolderIcon_ = nullptr;
    QLabel* destinationFolderName_ = nullptr;
    QPushButton* selectFolderButton_ = nullptr;
    QPushButton* showDestinationFolderButton_ = nullptr;
    QPushButton* removeFolderButton_ = nullptr;
    QCheckBox* excludeImagesInFolderButton_ = nullptr;
    QLabel* exclusionFolderName_ = nullptr;
    QPushButton* chooseExclusionFolderButton_ = nullptr;
    QPushButton* exclusionShowFolderButton_ = nullptr;
    QPushButton* exclusionRemoveFolderButton_ = nullptr;
    QCheckBox* excludeImagesWithExtensionButton_ = nullptr;
    QLineEdit* extensionField_ = nullptr;
    QCheckBox* replaceExistingFilesButton_ = nullptr;
};
