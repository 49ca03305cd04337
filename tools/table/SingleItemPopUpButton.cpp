#include "tools/table/SingleItemPopUpButton.h"

#include <QMouseEvent>
#include <QStylePainter>

void SingleItemPopUpButton::showPopup() {
    if (count() > 1) QComboBox::showPopup();
}

void SingleItemPopUpButton::paintEvent(QPaintEvent* event) {
    if (count() > 1) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    option.frame = false;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void SingleItemPopUpButton::mousePressEvent(QMouseEvent* event) {
    if (count() > 1)
        QComboBox::mousePressEvent(event);
    else
        event->ignore();
}
