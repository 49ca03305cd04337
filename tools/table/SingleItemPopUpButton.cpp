/*
 * Makes a combo box act as a plain label until it holds more than one item; painting, mouse
 * presses and opening all test the same count.
 */
#include "tools/table/SingleItemPopUpButton.h"

#include <QMouseEvent>
#include <QStylePainter>

void SingleItemPopUpButton::showPopup() {
    if (count() > 1) QComboBox::showPopup();
}

bool SingleItemPopUpButton::isTitleCut() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int room = field.width();
    // The icon and a 4-pixel gap share the text field: a 100-pixel field with a 16-pixel icon
    // leaves 80, so an 85-pixel title is cut.
    if (!option.currentIcon.isNull()) room -= option.iconSize.width() + 4;
    return fontMetrics().horizontalAdvance(currentText()) > room;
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

// An ignored press goes on to the parent widget, so clicking the label can still act on what lies
// beneath.
void SingleItemPopUpButton::mousePressEvent(QMouseEvent* event) {
    if (count() > 1)
        QComboBox::mousePressEvent(event);
    else
        event->ignore();
}
