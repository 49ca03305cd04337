// Every character the interface can show is drawn by an installed font: the
// string table, the interface definitions, and every text the programs' code
// sets (read from the sources of every folder, symbols and status texts
// included). The private-use symbols have a drawable stand-in; the views that
// show them draw the stand-in (their own tests).
#include "DrawnText.h"
#include "PluginFixture.h"

#include "ui/Symbols.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

// Each non-ASCII character of the interface's texts, with a file it is in.
std::map<char32_t, QString> InterfaceCharacters() {
    std::map<char32_t, QString> found;
    QStringList files;
    // Every folder whose texts reach a window: the plug-in's, the host's and the installer's.
    for (const char* folder :
         {"core", "browser", "tools", "ui", "plugin", "platform", "host", "installer", "resources"}) {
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

TEST(InterfaceSymbols, EveryCharacterOfEveryTextIsDrawn) {
    lumora_test::App();
    const std::map<char32_t, QString> characters = InterfaceCharacters();
    ASSERT_GT(characters.size(), 20u);  // the walk reached the sources
    ASSERT_TRUE(characters.count(U'✅') && characters.count(0x100185));
    for (const QFont& font : {QApplication::font(), QFont(QStringLiteral("DejaVu Sans"), 12)}) {
        for (const auto& [c, where] : characters) {
            const QString text = QString::fromUcs4(&c, 1);
            if (!IsPrivateUse(c)) {
                EXPECT_TRUE(UndrawnCharacters(text, font).isEmpty())
                    << "U+" << QString::number(c, 16).toStdString() << " of " << where.toStdString() << " in "
                    << font.family().toStdString();
                continue;
            }
            // No font has the private-use symbols: each has a drawn stand-in.
            const QString shown = DisplayableSymbols(text);
            ASSERT_NE(shown, text) << "U+" << QString::number(c, 16).toStdString() << " of " << where.toStdString();
            EXPECT_TRUE(UndrawnCharacters(shown, font).isEmpty()) << "U+" << QString::number(c, 16).toStdString();
        }
    }
}

}  // namespace
