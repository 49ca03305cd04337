// The document status and the layout list as the window's rebuild fills
// them from the stand-in host.
#include "PluginFixture.h"

#include "core/ProgramState.h"
#include "core/host/HostAccess.h"
#include "platform/PluginBundle.h"
#include "plugin/MainXT.h"
#include "ui/LumoraWindow.h"

#include <Host.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A project of the given layouts (JSON objects, written out as text).
QByteArray Project(const QString& nameField, const QStringList& layouts) {
    // The name field brings its own trailing comma, so an empty string leaves the name out and the
    // JSON stays valid. Both arguments are filled in one pass, so a percent sign inside them is
    // not taken for a place marker.
    return QStringLiteral(R"({"format":"xthost-project","version":1,%1"layouts":[%2]})")
        .arg(nameField, layouts.join(QLatin1Char(',')))
        .toUtf8();
}

const QString kNamedProject = QStringLiteral(R"("name":"Spring Catalogue",)");
// The two units differ, so a rebuild that mixed up horizontal and vertical would fail the test.
const QString kPrintLayout =
    QStringLiteral(R"({"name":"Print","horizontalUnit":3,"verticalUnit":5,"spreads":[{"pages":1}]})");

class DocStatus : public lumora_test::PluginFixture {
protected:
    // The base set-up resets the host and registers the staged bundle, so it has to run before
    // activation. Its TearDown undoes the activation.
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_EQ(host().activate(&LumoraActivate), 0);
    }
    // Runs the window's own reload, so the tests check what it leaves in the plug-in's inventory.
    static void Rebuild() { LumoraPlugin::instance().window().resetAndLoadAgain(); }

    void OpenUnsaved(const QByteArray& json) {
        QString error;
        // The empty path is what makes the project unsaved. A failure here leaves only this
        // helper; the calling test carries on.
        ASSERT_TRUE(host().openProjectFromJson(json, QString(), &error)) << error.toStdString();
    }
    // Writes the project to a file and opens it; returns the file's path.
    QString OpenFromFile(const QByteArray& json, const QString& fileName) {
        const QString path = config.filePath(fileName);
        QFile file(path);
        // EXPECT is used because ASSERT works only in functions that return void, and this one
        // returns the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing writes out the buffered text, which has to be on disk before the host opens the
        // file.
        file.close();
        QString error;
        EXPECT_TRUE(host().openProject(path, &error)) << error.toStdString();
        return QFileInfo(path).absoluteFilePath();
    }
};

// With no document open, the bracketed texts stand in for the names; they differ from the
// "Unknown" texts used when an open document has no name.
TEST_F(DocStatus, NoOpenDocumentKeepsPlaceholders) {
    Rebuild();
    EXPECT_EQ(pluginInventory().layoutCount, 0);
    EXPECT_EQ(pluginInventory().layoutNameCount, 0);
    EXPECT_EQ(pluginInventory().docStatus.layoutName, "[Layout]");
    EXPECT_EQ(pluginInventory().docStatus.projectName, "[Project]");
    EXPECT_TRUE(pluginInventory().docStatus.projectPath.isEmpty());
}

TEST_F(DocStatus, UnsavedProjectHasNameAndNoPath) {
    OpenUnsaved(Project(kNamedProject, {kPrintLayout}));
    Rebuild();
    EXPECT_EQ(pluginInventory().layoutCount, 1);
    EXPECT_EQ(pluginInventory().docStatus.layoutName, "Print");
    EXPECT_EQ(pluginInventory().docStatus.projectName, "Spring Catalogue");
    EXPECT_TRUE(pluginInventory().docStatus.projectPath.isEmpty());
    EXPECT_EQ(pluginInventory().docStatus.horizontalUnit, 3);
    EXPECT_EQ(pluginInventory().docStatus.verticalUnit, 5);
}

TEST_F(DocStatus, ProjectOpenedFromFileHasItsPath) {
    const QString path = OpenFromFile(Project(kNamedProject, {kPrintLayout}), QStringLiteral("spring.json"));
    Rebuild();
    EXPECT_EQ(pluginInventory().docStatus.projectName, "Spring Catalogue");
    EXPECT_EQ(pluginInventory().docStatus.projectPath, path);
}

// The path of a project that is no longer current must not outlive the next
// rebuild, or it would become the folder of the next search or swap.
TEST_F(DocStatus, EarlierProjectDoesNotSurviveRebuild) {
    OpenFromFile(Project(kNamedProject, {kPrintLayout}), QStringLiteral("earlier.json"));
    Rebuild();
    // Makes sure there is a path to lose; otherwise the checks after closing could pass without
    // anything having been cleared.
    ASSERT_FALSE(pluginInventory().docStatus.projectPath.isEmpty());
    ASSERT_EQ(pluginInventory().layoutNameCount, 1);

    host().closeProject();
    Rebuild();
    EXPECT_TRUE(pluginInventory().docStatus.projectPath.isEmpty());
    EXPECT_EQ(pluginInventory().docStatus.projectName, "[Project]");
    EXPECT_EQ(pluginInventory().docStatus.layoutName, "[Layout]");
    // The units return to 0 from the 3 and 5 of the closed layout.
    EXPECT_EQ(pluginInventory().docStatus.horizontalUnit, 0);
    EXPECT_EQ(pluginInventory().docStatus.verticalUnit, 0);
    EXPECT_EQ(pluginInventory().layoutNameCount, 0);
}

// One way for a name to be unavailable. The configure function can make a host call fail, and the
// two names are what the status must then show.
struct PlaceholderCase {
    const char* name;
    QByteArray project;
    std::function<void(xthost::Host&)> configure;
    const char* layoutName;
    const char* projectName;
};

// DocStatus is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second test base.
class DocStatusPlaceholders : public DocStatus, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(DocStatusPlaceholders, HostGivesNoName) {
    OpenUnsaved(GetParam().project);
    // Runs after the project is open and before the rebuild, so an injected failure is in place
    // when the rebuild asks for the names.
    GetParam().configure(host());
    Rebuild();
    EXPECT_EQ(pluginInventory().docStatus.layoutName, GetParam().layoutName);
    EXPECT_EQ(pluginInventory().docStatus.projectName, GetParam().projectName);
    EXPECT_TRUE(pluginInventory().docStatus.projectPath.isEmpty());
}

// Each name is tested both left out of the project and with its host call failing with -1. Only
// the affected name becomes "Unknown"; the other must still come through.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocStatusPlaceholders,
    ::testing::Values(PlaceholderCase{"layoutWithoutName", Project(kNamedProject, {R"({"spreads":[{"pages":1}]})"}),
                                      [](xthost::Host&) {}, "Unknown Layout", "Spring Catalogue"},
                      PlaceholderCase{"projectWithoutName", Project(QString(), {kPrintLayout}), [](xthost::Host&) {},
                                      "Print", "Unknown Project"},
                      PlaceholderCase{"layoutNameFails", Project(kNamedProject, {kPrintLayout}),
                                      [](xthost::Host& h) { h.injectFailure("projects.layoutName", -1); },
                                      "Unknown Layout", "Spring Catalogue"},
                      PlaceholderCase{"projectNameFails", Project(kNamedProject, {kPrintLayout}),
                                      [](xthost::Host& h) { h.injectFailure("projects.name", -1); }, "Print",
                                      "Unknown Project"}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout without a name keeps its place in the list, so the index of "Web" still matches its
// position in the project.
TEST_F(DocStatus, LayoutListNamesEveryLayoutInOrder) {
    OpenUnsaved(Project(kNamedProject, {kPrintLayout, R"({"spreads":[{"pages":1}]})", R"({"name":"Web"})"}));
    Rebuild();
    EXPECT_EQ(pluginInventory().layoutCount, 3);
    ASSERT_EQ(pluginInventory().layoutNameCount, 3);
    EXPECT_EQ(pluginInventory().layoutNames[0], "Print");
    EXPECT_EQ(pluginInventory().layoutNames[1], "Unknown Layout");
    EXPECT_EQ(pluginInventory().layoutNames[2], "Web");
}

// The layout count stays at the full 1001 while the names stop at 999. Numbering starts at 0, so
// the last name is L998 at index 998, and L999 and L1000 are not listed.
TEST_F(DocStatus, LayoutListStopsAt999) {
    QStringList layouts;
    for (int i = 0; i < 1001; ++i) layouts << QStringLiteral(R"({"name":"L%1"})").arg(i);
    OpenUnsaved(Project(kNamedProject, layouts));
    Rebuild();
    EXPECT_EQ(pluginInventory().layoutCount, 1001);
    ASSERT_EQ(pluginInventory().layoutNameCount, 999);
    EXPECT_EQ(pluginInventory().layoutNames[998], "L998");
}

}  // namespace
