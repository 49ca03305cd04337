// Every character the interface can show is drawn by an installed font: the
// string table, the interface definitions, and every text the program's code
// sets (read from its sources, symbols and status texts included). The
// private-use symbols have a drawable stand-in.
#include "PluginFixture.h"

#include "ui/Symbols.h"

#include <QDirIterator>
#include <QFile>
#include <QGlyphRun>
#include <QRegularExpression>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

bool isPrivateUse(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

// Each non-ASCII character of the interface's texts, with a file it is in.
std::map<char32_t, QString> InterfaceCharacters() {
    std::map<char32_t, QString> found;
    QStringList files;
    for (const char* folder : {"core", "browser", "tools", "installer", "resources"}) {
        QDirIterator it(QStringLiteral(LUMORA_SOURCE_DIR "/") + QLatin1String(folder),
                        {"*.cpp", "*.h", "*.strings", "*.ui", "*.txt", "*.md"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    static const QRegularExpression escape(QStringLiteral(R"(\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8}))"));
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const char32_t c : text.toUcs4())
            if (c > 0x7F) found.emplace(c, path);
        for (auto match = escape.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            const QString hex = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            const char32_t c = hex.toUInt(nullptr, 16);
            if (c > 0x7F) found.emplace(c, path);
        }
    }
    return found;
}

// Whether `font`, with the fall-back fonts Qt picks for it, has a glyph for `c`.
bool Drawn(char32_t c, const QFont& font) {
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty()) return false;
    for (const QGlyphRun& run : runs)
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) return false;
    return true;
}

TEST(InterfaceSymbols, EveryCharacterOfEveryTextIsDrawn) {
    lumora_test::App();
    const std::map<char32_t, QString> characters = InterfaceCharacters();
    ASSERT_GT(characters.size(), 20u);  // the walk reached the sources
    ASSERT_TRUE(characters.count(U'✅') && characters.count(0x100185));
    for (const QFont& font : {QApplication::font(), QFont(QStringLiteral("DejaVu Sans"), 12)}) {
        for (const auto& [c, where] : characters) {
            const QString text = QString::fromUcs4(&c, 1);
            if (!isPrivateUse(c)) {
                EXPECT_TRUE(Drawn(c, font)) << "U+" << QString::number(c, 16).toStdString() << " of "
                                            << where.toStdString() << " in " << font.family().toStdString();
                continue;
            }
            // No font has the private-use symbols: each has a drawn stand-in.
            const QString shown = DisplayableSymbols(text);
            ASSERT_NE(shown, text) << "U+" << QString::number(c, 16).toStdString() << " of " << where.toStdString();
            EXPECT_TRUE(Drawn(shown.toUcs4().value(0), font)) << "U+" << QString::number(c, 16).toStdString();
        }
    }
}

}  // namespace
