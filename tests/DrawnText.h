// Whether the installed fonts draw a text: every character must come out as
// a glyph of the font or of the fall-back fonts Qt picks for it, never as the
// empty box of a missing glyph.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>

inline bool IsPrivateUse(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

// The characters of `text` that `font` leaves undrawn, in order.
inline QString UndrawnCharacters(const QString& text, const QFont& font) {
    QString undrawn;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) continue;
        const QString one = QString::fromUcs4(&c, 1);
        // No font has the private-use symbols, though some claim a glyph.
        bool drawn = !IsPrivateUse(c);
        QTextLayout layout(one, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.isEmpty()) drawn = false;
        for (const QGlyphRun& run : runs)
            for (const quint32 glyph : run.glyphIndexes())
                if (glyph == 0) drawn = false;
        if (!drawn) undrawn += one;
    }
    return undrawn;
}
