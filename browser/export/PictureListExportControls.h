// The export popover's controls: format, file name, paper and orientation
// (PDF only), open-afterwards and the Export button. Each control stores its
// setting at once; Export writes the display list, a PDF of the view on
// screen when the window names one.
#pragma once

#include "browser/export/PictureListExport.h"
#include "core/settings/PreferenceAccess.h"

#include <QWidget>

#include <functional>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct PluginServices;

class PictureListExportControls : public QWidget {
    Q_OBJECT
public:
    // The view the PDF prints: the list, grid or gallery on screen; none
    // prints the list as a table.
    using OnScreenView = std::function<QAbstractItemView*()>;

    PictureListExportControls(PictureInventory& inventory, PreferenceAccess settings, const PluginServices& services,
                              ExportSavePanel& savePanel, ExportedFileOpener& opener, OnScreenView onScreenView,
                              QWidget* parent = nullptr);

    // Every rebuild: the controls from the settings.
    void loadControls();

    QComboBox* formatPopUp() const { return formatPopUp_; }
    QLineEdit* fileNameField() const { return fileName_; }
    QComboBox* pagePopUp() const { return pagePopUp_; }
    QLabel* pageLabel() const { return pageLabel_; }
    QRadioButton* portraitButton() const { return portrait_; }
    QRadioButton* landscapeButton() const { return landscape_; }
    QCheckBox* openExportedFileButton() const { return openExported_; }
    QPushButton* exportButton() const { return exportButton_; }

private:
    void showFormat();

    PictureInventory& inventory_;
    PreferenceAccess settings_;
    const PluginServices& services_;
    ExportSavePanel& savePanel_;
    ExportedFileOpener& opener_;
    OnScreenView onScreenView_;
    QComboBox* formatPopUp_;
    QLineEdit* fileName_;
    QComboBox* pagePopUp_;
    QLabel* pageLabel_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QCheckBox* openExported_;
    QPushButton* exportButton_;
};
