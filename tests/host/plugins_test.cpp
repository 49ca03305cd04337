// Finding plug-in bundles in an XTensions folder and loading one.
#include "HostTestSupport.h"

#include <QDir>

#include <dlfcn.h>

using namespace xthost;
using hosttest::HostTest;
using hosttest::writeFile;

namespace {

// A null info leaves Info.json out altogether, whereas an empty but non-null one would write an
// empty file. The library folder is created but stays empty, so a test that loads the bundle has
// to put the library there itself.
QString makeBundle(const QString& folder, const QString& name, const QByteArray& info) {
    const QString bundle = folder + u'/' + name;
    QDir().mkpath(bundle + QStringLiteral("/Contents/Linux"));
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    if (!info.isNull()) writeFile(bundle + QStringLiteral("/Contents/Info.json"), info);
    return bundle;
}

// Both arguments are pasted into the JSON unescaped, so they must not contain quotes or
// backslashes.
QByteArray info(const char* identifier, const char* executable) {
    return QByteArray(R"({"name":"Test Plug-in","identifier":")") + identifier +
           R"(","version":"1.2.3","executable":")" + executable + R"("})";
}

TEST_F(HostTest, FindPluginsReportsBadBundlesAndSkipsThem) {
    makeBundle(dir.path(), QStringLiteral("Good.xnt"), info("com.example.good", "good.so"));
    makeBundle(dir.path(), QStringLiteral("Broken.xnt"), "{ not json");
    makeBundle(dir.path(), QStringLiteral("Empty.xnt"), QByteArray());
    // Valid JSON that lacks just the executable, so the reported problem has to name that key.
    makeBundle(dir.path(), QStringLiteral("Partial.xnt"), R"({"name":"P","identifier":"p","version":"1"})");
    QDir().mkpath(dir.filePath(QStringLiteral("Not a bundle")));

    // The problems are checked by index, so findPlugins must report in name order: Broken, Empty,
    // Partial. The folder without the .xnt ending counts neither as a plug-in nor as a problem,
    // which is why five folders give one bundle and three problems.
    QStringList problems;
    const std::vector<PluginBundle> found = Host::findPlugins(dir.path(), &problems);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].identifier, QStringLiteral("com.example.good"));
    EXPECT_EQ(found[0].version, QStringLiteral("1.2.3"));
    EXPECT_EQ(found[0].name, QStringLiteral("Test Plug-in"));
    EXPECT_EQ(found[0].libraryPath, dir.filePath(QStringLiteral("Good.xnt/Contents/Linux/good.so")));
    ASSERT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("Broken.xnt")));
    EXPECT_TRUE(problems[1].contains(QStringLiteral("Empty.xnt")));
    EXPECT_TRUE(problems[2].contains(QStringLiteral("Partial.xnt")) &&
                problems[2].contains(QStringLiteral("executable")));
}

TEST_F(HostTest, LoadPluginActivatesAndDeactivates) {
    const QString bundle =
        makeBundle(dir.path(), QStringLiteral("Test.xnt"), info("com.example.xthost.TestPlugin", "test.so"));
    const QString library = bundle + QStringLiteral("/Contents/Linux/test.so");
    // QFile::copy creates no folders, so makeBundle has to run first. The target name must match
    // the executable given in Info.json.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HOST_TEST_PLUGIN), library));
    // The table mixes both comment styles, a key that is not asked for, and escaped quotes and
    // newline, so the greeting compared below comes out right only if the parser copes with them.
    writeFile(bundle + QStringLiteral("/Contents/Resources/Master.strings"),
              "/* texts */\n\"Other\" = \"x\";\n// the one read\n\"Greeting\" = \"Hello \\\"host\\\"\\n\";\n");
    // A sound Info.json without its library still counts as found. The failure belongs to
    // loadPlugin, and by name this bundle sorts ahead of Test.xnt.
    makeBundle(dir.path(), QStringLiteral("NoLibrary.xnt"), info("com.example.none", "none.so"));

    const std::vector<PluginBundle> found = Host::findPlugins(dir.path(), nullptr);
    ASSERT_EQ(found.size(), 2u);
    QString error;
    EXPECT_NE(host().loadPlugin(found[0], &error), 0);  // NoLibrary.xnt
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    ASSERT_EQ(host().loadPlugin(found[1], &error), 0) << error.toStdString();

    // RTLD_NOLOAD gives a handle only if the library is already in the process. The probes
    // therefore read the same globals that the host's callbacks change, not those of a second
    // copy.
    void* handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto greeting = reinterpret_cast<const char* (*)()>(dlsym(handle, "TestPluginGreeting"));
    auto count = reinterpret_cast<int (*)(int)>(dlsym(handle, "TestPluginCount"));
    // This gives back just the reference taken above. The function pointers stay usable because
    // the host still holds its own, and count is called even after deactivateAll.
    dlclose(handle);
    ASSERT_TRUE(greeting && count);
    EXPECT_STREQ(greeting(), "Hello \"host\"\n");
    EXPECT_EQ(host().registeredCallbacks(XT_CB_DEACTIVATE), 1);
    EXPECT_EQ(host().registeredCallbacks(XT_CB_MENU_BUILD), 1);
    host().menuBuild(nullptr);
    EXPECT_EQ(count(XT_CB_MENU_BUILD), 1);
    // This is the resource the plug-in opened during set-up and keeps until it is deactivated.
    EXPECT_EQ(host().liveHandles().resources, 1);

    // Runs the plug-in's deactivate callback, which closes its resource, and drops the
    // registrations. The string count is zero because set-up released its own strings.
    host().deactivateAll();
    EXPECT_EQ(count(XT_CB_DEACTIVATE), 1);
    EXPECT_EQ(host().registeredCallbacks(XT_CB_MENU_BUILD), 0);
    EXPECT_EQ(host().liveHandles().resources, 0);
    EXPECT_EQ(host().liveHandles().strings, 0);
}

}  // namespace
