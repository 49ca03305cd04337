/*
 * Builds a new collator on each call; under it "img2" sorts before "IMG10".
 */
#include "platform/NaturalOrder.h"

#include <QLocale>

QCollator NaturalCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
