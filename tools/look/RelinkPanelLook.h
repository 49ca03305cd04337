#pragma once

// The look shared by the swap and move/copy/collect panels: folder names in
// italic 11 points, folder icons, text colours and the warning colour.

#include <QColor>
#include <QString>

#include <initializer_list>

class QLabel;
class QPalette;
class QPushButton;
class QWidget;

// Red on light windows, yellow on dark ones.
QColor relinkPanelWarningColor(const QPalette& palette);
void setPanelTextColor(QWidget* widget, const QColor& color);
QLabel* makeFolderNameLabel(const QString& objectName, QWidget* parent);
// A folder's icon beside its name.
QLabel* makeFolderIconLabel(const QString& objectName, QWidget* parent);
// The desktop's icon of a chosen folder; without one, the question-mark
// folder in the warning colour ("Missing Folder").
void showFolderIcon(QLabel* icon, const QString& folder, const QPalette& palette);
// The text of the choose, reveal and remove buttons in the accent colour.
void tintWithAccent(const std::initializer_list<QPushButton*>& buttons);
QPushButton* makePanelButton(const QString& title, const QString& objectName, QWidget* parent);
