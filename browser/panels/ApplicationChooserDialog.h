#pragma once

// "Choose an Application:": the installed applications that open files, as
// the desktop's own application chooser lists them.

#include "platform/Applications.h"

#include <QDialog>

#include <optional>

class QListWidget;

class ApplicationChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit ApplicationChooserDialog(const QList<platform::ApplicationEntry>& applications, QWidget* parent = nullptr);

    // The chosen application's desktop entry, or nullopt.
    std::optional<QString> chosenApplication() const;
    QListWidget* list() const { return list_; }

    // Runs the dialog modally over the installed applications.
    static std::optional<QString> choose(QWidget* parent);

private:
    QListWidget* list_;
};

// The icon of a desktop entry's Icon value: a file, or a theme name.
QIcon applicationIcon(const QString& iconName);
