#pragma once

// The panel of the swap tool: the swap folder (the project's folder or a
// custom one), the name rules and the Scan Folder button. Every control
// writes its setting at once (RelinkPanelSettings) and asks for the pre-scan
// the change needs; the scan itself is started by whoever owns the tools
// rows. Main thread only.

#include "tools/link/RelinkPanelSettings.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct PluginServices;

class SwapPanel : public QWidget {
    Q_OBJECT
public:
    // `services` choose the custom folder.
    SwapPanel(PreferenceAccess& settings, PluginServices& services, QWidget* parent = nullptr);

    // Loads every control from the settings; the project path names the
    // current project file (empty when it was never saved).
    void loadControls(const QString& projectPath);
    // While a scan runs the button reads "Cancel" (the tools tab shuts the
    // other controls).
    void setScanning(bool scanning);
    void setScanStatusText(const QString& text);
    // The swap folder and the name rules: the group the tools tab shuts
    // while a batch, a search or a swap scan runs.
    QWidget* groupBox() const { return options_; }

signals:
    void rerunRequested(PanelRerun rerun);
    void revealRequested(const QString& folder);
    // Scan Folder clicked (or Cancel while scanning).
    void scanRequested();
    void cancelRequested();

private:
    void buildControls();
    QCheckBox* addOption(const Preference<bool>& key, const QString& title);
    QLineEdit* addField(const Preference<QString>& key);
    void flip(const Preference<bool>& key);
    void chooseFolderType(long type);
    void chooseCustomFolder();
    void drawFolders();
    void drawOptions();
    void report(PanelRerun rerun);

    RelinkPanelSettings settings_;
    PluginServices& services_;
    QString projectPath_;
    bool scanning_ = false;
    QPushButton* documentFolderButton_ = nullptr;
    QPushButton* customFolderButton_ = nullptr;
    QLabel* documentFolderIcon_ = nullptr;
    QLabel* documentFolderName_ = nullptr;
    QLabel* customFolderIcon_ = nullptr;
    QLabel* customFolderName_ = nullptr;
    QPushButton* chooseCustomFolderButton_ = nullptr;
    QPushButton* showSwapFolderButton_ = nullptr;
    QPushButton* removeSwapFolderButton_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QLabel* scanStatusText_ = nullptr;
    QWidget* options_ = nullptr;
    QList<std::pair<Preference<bool>, QCheckBox*>> optionBoxes_;
    QList<std::pair<Preference<QString>, QLineEdit*>> fields_;
    // The "instead of" titles, by the option they belong to.
    QList<std::pair<Preference<bool>, QLabel*>> insteadOfTitles_;
};
