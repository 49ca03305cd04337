#pragma once

// The list-view options panel's controls over ListViewOptions: the fourteen
// column pop-ups and width fields, the thumbnail and instance toggles, the
// list-content switches, the deeper-reading and selection check boxes, the
// double-click pop-up and the guide, update and About buttons. The window
// places it and carries out the view effects it signals.

#include "browser/model/ListViewOptions.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
struct HostGroups;
struct PluginServices;
class QToolButton;

class ListViewOptionsPanel : public QWidget {
    Q_OBJECT
public:
    // What the three buttons run; tests replace them.
    struct Commands {
        std::function<void()> openUserGuide;
        std::function<void(QWidget*)> checkForUpdates;

        static Commands standard(const HostGroups& host, PluginServices& services);
    };

    ListViewOptionsPanel(PreferenceAccess& settings, Commands commands, QWidget* parent = nullptr);

    // Every rebuild: every control from its setting.
    void loadControls();
    // After the user resized a list column.
    void updateColumnWidthsFields();
    // After the list's row height changed.
    void adjustThumbnailColumnsForNewRowHeight();
    // Column `column` (1..14) shows attribute `code` from now on, as when it
    // is chosen in that column's pop-up.
    void chooseColumnAttribute(int column, long code);

    QComboBox* columnPopUp(int column) const { return columnPopUps_.at(column - 1); }
    QSpinBox* columnWidthField(int column) const { return widthFields_.at(column - 1); }
    QCheckBox* checkBox(OptionControl control) const;
    QCheckBox* showMasterPagePicturesSwitch() const { return masterPagesSwitch_; }
    QCheckBox* showPasteboardPicturesSwitch() const { return pasteboardSwitch_; }
    QToolButton* squareThumbsButton() const { return squareThumbsButton_; }
    QToolButton* instancesButton() const { return instancesButton_; }
    QLabel* squareThumbsLabel() const { return squareThumbsLabel_; }
    QLabel* instancesLabel() const { return instancesLabel_; }
    QLabel* summary() const { return summary_; }
    QComboBox* doubleClickPopUp() const { return doubleClickPopUp_; }
    QPushButton* userGuideButton() const { return userGuideButton_; }
    QPushButton* checkNowButton() const { return checkNowButton_; }
    QPushButton* aboutButton() const { return aboutButton_; }

signals:
    // `effects` is a set of ViewEffect; `column` (1..14) names the column
    // whose header title changed, else 0.
    void viewEffectsRequested(unsigned effects, int column);
    void aboutRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QCheckBox* addCheckBox(OptionControl control, const QString& title);
    void showCheckAndSwitch(OptionControl control, QCheckBox* check, QCheckBox* toggle);
    void showToggles();
    // The toggles' drawn images, in the text colour of the current palette.
    void showToggleIcons();
    void apply(const OptionChange& change, int column = 0);

    ListViewOptions options_;
    Commands commands_;
    bool loading_ = false;
    std::array<QComboBox*, ListViewOptions::kColumns> columnPopUps_{};
    std::array<QSpinBox*, ListViewOptions::kColumns> widthFields_{};
    QList<std::pair<OptionControl, QCheckBox*>> checkBoxes_;
    QCheckBox* masterPagesSwitch_ = nullptr;
    QCheckBox* pasteboardSwitch_ = nullptr;
    QToolButton* squareThumbsButton_;
    QToolButton* instancesButton_;
    QLabel* squareThumbsLabel_;
    QLabel* instancesLabel_;
    QLabel* summary_;
    QComboBox* doubleClickPopUp_;
    QPushButton* userGuideButton_;
    QPushButton* checkNowButton_;
    QPushButton* aboutButton_;
};
