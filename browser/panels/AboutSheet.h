// The About sheet of the options panel: the plug-in's name, its installed
// version and the maker's credit, with a Close button.
#pragma once

#include <QDialog>

class AboutSheet : public QDialog {
    Q_OBJECT
public:
    explicit AboutSheet(QWidget* parent);

    // Shows the sheet window-modal over its parent; it closes itself.
    static AboutSheet* showOver(QWidget* parent);
};
