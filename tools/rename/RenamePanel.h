#pragma once

// The rename tool's panel as a widget of its own: the kind of renaming, the
// find-and-replace pairs, the characters to remove, the five components of a
// new name with their serials, the zero fill, the options and the
// conditional rule, and the example line. Its controls carry the object
// names the window's other controllers use. Every change goes through the
// panel logic: it stores the setting, makes the plan again and, where the
// name's composition changed, the example line. Main thread only.

#include "tools/rename/RenamePanelLogic.h"

#include <QWidget>

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

class RenamePanel : public QWidget {
    Q_OBJECT
public:
    RenamePanel(PreferenceAccess& settings, std::function<NewNameComposer()> composer,
                std::function<void()> rebuildPlan, QWidget* parent = nullptr);

    // Shows the stored settings in every control; changes nothing stored.
    void loadControls();
    // The example line and the summaries again, for the layout open now
    // (the panel is made before any layout is read).
    void showCompositionOfOpenLayout();

private:
    struct Slot {
        QComboBox* type = nullptr;
        QLineEdit* customText = nullptr;
        QLineEdit* serialStart = nullptr;
        QLineEdit* serialStep = nullptr;
        QLabel* serialLabel = nullptr;
    };

    QWidget* buildReplacePage();
    QWidget* buildRemovePage();
    QWidget* buildRulesPage();
    QLineEdit* lineEdit(const QString& name, QWidget* parent);
    QCheckBox* optionBox(const QString& name, const QString& title, QWidget* parent);
    QComboBox* popUp(const QString& name, const QStringList& items, QWidget* parent);

    void apply(const std::vector<RenamePanelChange>& changes);
    void textEdited(QLineEdit* field);
    void buttonClicked(QAbstractButton* button);
    void choiceMade(QComboBox* popUp, int index);
    // The controls whose state follows the settings.
    void showDependentControls();
    void showComposition(const RenameCompositionTexts& texts);

    RenamePanelModel model_;
    PreferenceAccess& settings_;
    QTabWidget* kindPages_ = nullptr;
    std::array<QAbstractButton*, 3> kindHeaders_{};
    std::array<Slot, 5> slots_{};
    QLabel* example_ = nullptr;
    QLabel* templateSummary_ = nullptr;
    QLabel* ruleSummary_ = nullptr;
};
