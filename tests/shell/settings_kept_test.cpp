// End to end: the host starts with a settings file holding one unusable
// value and a misspelt group beside good preferences, open-with entries and
// presets. The window tells once what was left out, and Done writes back
// every other value; the file as it was is kept beside the new one.
#include "HostRun.h"
#include "ScratchProject.h"
#include "StoredPreference.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

QJsonObject Tagged(const char* type, const QJsonValue& value) {
    return QJsonObject{{"type", type}, {"value", value}};
}

// An application entry of the test's own, so the open-with list keeps it.
QString DesktopEntry(const QTemporaryDir& home, const QString& name) {
    QDir().mkpath(home.filePath("data/applications"));
    const QString path = home.filePath("data/applications/" + name + ".desktop");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true %F\nMimeType=image/png;\n");
    return path;
}

TEST(SettingsKept, OneUnusableValueAndAMisspeltGroupLeaveTheRestAlone) {
    QTemporaryDir home;
    ScratchProject scratch;
    QDir().mkpath(home.filePath("config"));
    QJsonArray apps;
    for (const QString& name : {QStringLiteral("Viewer One"), QStringLiteral("Viewer Two")})
        apps.append(Tagged("dictionary", QJsonObject{{"path", Tagged("string", DesktopEntry(home, name))},
                                                     {"isSelected", Tagged("boolean", false)}}));
    const QJsonObject preset{{"profileName", Tagged("string", "Mine")},
                             {"profileType", Tagged("integer", 2)},
                             {"profileVersion", Tagged("real", 17.0)},
                             {"Preferences", Tagged("dictionary", QJsonObject{})}};
    const QJsonObject values{
        {"Preferences", Tagged("dictionary", QJsonObject{{"listViewRowSize", Tagged("integer", 48)},
                                                         {"sortOrder", Tagged("colour", 1)},
                                                         {"searchFuzzyThreshold", Tagged("integer", 3)}})},
        {"OpenWithApps", Tagged("array", apps)},
        {"OpenWithAppz", Tagged("array", QJsonArray{})},
        {"Custom Presets", Tagged("array", QJsonArray{Tagged("dictionary", preset)})},
    };
    const QByteArray original =
        QJsonDocument(QJsonObject{{"format", "lumora-user-defaults"}, {"version", 1}, {"values", values}}).toJson();
    const QString settings = home.filePath("config/com.norvelsoftware.XTension.Lumora18.Bundle.json");
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }

    const HostRun run =
        RunHost(home, {"--project", scratch.project, "--invoke", "Norvel Lumora…", "--wait", "800", "--print-text",
                       "qt_msgbox_label", "--print-text", "qt_msgbox_informativelabel", "--click", "alertFirstButton",
                       "--wait", "200", "--click", "doneButton", "--wait", "200", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(PrintedText(run, "qt_msgbox_label"),
              QStringLiteral("Some of your Lumora settings could not be read and were left out."));
    const QString told = PrintedText(run, "qt_msgbox_informativelabel");
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("Left out: Preferences \u203A sortOrder, OpenWithAppz. Every other "
                                       "setting was kept.")))
        << told.toStdString();

    // Done wrote back everything that could be read, and nothing else.
    EXPECT_EQ(StoredNumber(home, "listViewRowSize"), 48);
    EXPECT_EQ(StoredNumber(home, "searchFuzzyThreshold"), 3);
    EXPECT_EQ(StoredNumber(home, "sortOrder"), 0);
    QFile saved(settings);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonObject suite = QJsonDocument::fromJson(saved.readAll()).object()["values"].toObject();
    EXPECT_EQ(suite.keys(), (QStringList{"Custom Presets", "OpenWithApps", "Preferences"}));
    EXPECT_EQ(suite["OpenWithApps"]["value"].toArray().size(), 2);
    const QJsonArray presets = suite["Custom Presets"]["value"].toArray();
    ASSERT_EQ(presets.size(), 1);
    EXPECT_EQ(presets[0]["value"]["profileName"]["value"].toString(), "Mine");

    // The file as it was, with what was left out, is kept beside it.
    const QStringList aside = QDir(home.filePath("config")).entryList({"*.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(home.filePath("config/" + aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
    EXPECT_TRUE(told.contains(aside.first())) << told.toStdString();
}

}  // namespace
