#pragma once

// The look shared by the swap and move/copy/collect panels: folder names in
// italic 11 points, text colours and the warning colour.

#include <QColor>
#include <QString>

class QLabel;
class QPalette;
class QPushButton;
class QWidget;

// Red on light windows, yellow on dark ones.
QColor relinkPanelWarningColor(const QPalette& palette);
void setPanelTextColor(QWidget* widget, const QColor& color);
QLabel* makeFolderNameLabel(const QString& objectName, QWidget* parent);
QPushButton* makePanelButton(const QString& title, const QString& objectName, QWidget* parent);
