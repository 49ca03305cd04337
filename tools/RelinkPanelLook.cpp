/*
 * Small helpers that give the link tool panels a common look. The widgets they make belong to
 * `parent`, which deletes them; without one the caller owns them.
 */
#include "tools/RelinkPanelLook.h"

#include "core/widgets/Appearance.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

QColor relinkPanelWarningColor(const QPalette& palette) {
    return isRunningDarkMode(palette) ? QColor(Qt::yellow) : QColor(Qt::red);
}

void setPanelTextColor(QWidget* widget, const QColor& color) {
    // Labels draw with WindowText and buttons with ButtonText, so setting both lets one call serve
    // either kind of widget.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel* makeFolderNameLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPointSize(11);
    font.setItalic(true);
    label->setFont(font);
    return label;
}

QPushButton* makePanelButton(const QString& title, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    return button;
}
