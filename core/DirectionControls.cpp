/*
 * Overwrites each direction control in a copy of the text, one code unit for one, so length and
 * other positions stay unchanged.
 */
#include "core/DirectionControls.h"

namespace {

bool isDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

QString WithDirectionControlsShown(const QString& text) {
    QString shown = text;
    for (QChar& c : shown)
        if (isDirectionControl(c)) c = QChar::ReplacementCharacter;
    return shown;
}
