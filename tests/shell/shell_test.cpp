// Drives the staged xthost program the way scripts and demos do.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the host program as a child process and judges it by its exit code, its two output
// streams and the pictures it writes. A test puts its input files in the fixture's folder, hands a
// command line to runHost and reads the returned DriverRun. It must look at finished first, since
// the exit code means nothing for a run that did not end by itself. The codes told apart here are
// 0 for success, 2 for a project that does not open and 3 for an unusable menu item or button.
constexpr char kLumoraCommand[] = "Norvel Lumora…";

// The -1 also stands for a crashed or killed run, so it cannot be mistaken for the 0, 2 or 3 the
// tests expect.
struct DriverRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// gtest builds a new fixture for each test, so tests share no files. The cases looped over inside
// one test do share the folder, settings included.
class ShellTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Replaces a file of the same name. The QFile closes on return, so the content is on disk
    // before the host starts. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    QString writeFile(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // One layout with one page and one empty picture box.
    QString writeProject() const {
        return writeFile(QStringLiteral("project.json"), R"({
      "format": "xthost-project", "version": 1, "name": "Shell Test",
      "layouts": [ { "name": "Print", "horizontalUnit": 0, "verticalUnit": 0,
        "spreads": [ { "pages": 1, "boxes": [
          { "id": 101, "kind": "picture", "page": 1, "bounds": [72, 72, 288, 360] } ] } ] } ]
    })");
    }

    // Runs the host headless; the plug-in keeps its settings and caches in
    // the temporary folder, away from the user's.
    DriverRun runHost(const QStringList& arguments) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // XDG_CONFIG_HOME, for example, becomes xdg/XDG_CONFIG_HOME under the temporary folder,
        // replacing any inherited value.
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            env.insert(QLatin1String(var), path(QStringLiteral("xdg/") + QLatin1String(var)));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(XTHOST_EXE), arguments);
        DriverRun run;
        // A program that cannot be launched ends the check at once; one that hangs is given 60
        // seconds.
        run.finished = process.waitForStarted() && process.waitForFinished(60000);
        // The second wait lets the killed process end before its output is read and the QProcess
        // is destroyed.
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QTemporaryDir dir_;
};

TEST_F(ShellTest, LumoraCommandIsEnabledOnlyWithAnOpenLayout) {
    const QString project = writeProject();
    const struct {
        QStringList arguments;
        const char* expectedLine;
    } cases[] = {
        {{"--menus"}, "Utilities > XTensions Tools > Norvel Lumora… [disabled]"},
        {{"--project", project, "--menus"}, "Utilities > XTensions Tools > Norvel Lumora… [enabled]"},
        // Actions run in command-line order: the menus are printed before the project opens.
        {{"--menus", "--project", project}, "Utilities > XTensions Tools > Norvel Lumora… [disabled]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const DriverRun run = runHost(c.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The split makes this a match of the whole line, so its menu path and its state must both
        // be exact.
        EXPECT_TRUE(run.out.split('\n').contains(QString::fromUtf8(c.expectedLine))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("File > Open… [enabled]")) << run.out.toStdString();
    }
}

TEST_F(ShellTest, ProjectThatDoesNotOpenExitsTwoNamingThePlace) {
    const struct {
        QByteArray content;
        const char* place;
    } cases[] = {
        {R"({"format": "xthost-project", "version": 1, "layouts": [ { "horizontalUnit": 99, "verticalUnit": 0,
          "spreads": [ { "pages": 1 } ] } ]})",
         "layouts[0].horizontalUnit"},
        {"{\n  \"format\": \"xthost-project\",\n  \"version\": 1,\n  \"layouts\": [ ,\n}", "line"},
    };
    // The first case is valid JSON with an unusable value, placed by its key path; the second is
    // broken JSON, placed by line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const QString project = writeFile(QStringLiteral("bad.json"), c.content);
        const DriverRun run = runHost({"--project", project, "--quit"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(project)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.place))) << run.err.toStdString();
    }
}

TEST_F(ShellTest, UnusableMenuItemOrButtonExitsThree) {
    const QStringList cases[] = {
        {"--invoke", "No Such Command", "--quit"},
        {"--invoke", kLumoraCommand, "--quit"},  // disabled without a project
        {"--click", "noSuchButton", "--quit"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const DriverRun run = runHost(arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 3);
        // In each case arguments[1] is the name that could not be used, and the message has to
        // repeat it.
        EXPECT_TRUE(run.err.contains(arguments[1])) << run.err.toStdString();
    }
}

TEST_F(ShellTest, GrabWritesTheFrontWindowAsPng) {
    const QString png = path(QStringLiteral("front.png"));
    const DriverRun run = runHost({"--project", writeProject(), "--grab", png, "--quit"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(png, "PNG");
    // A picture that was never written loads as null too, so this covers a missing file as well as
    // an unreadable one.
    EXPECT_FALSE(image.isNull());
}

// The command opens the plug-in's window, which may run its own modal loop;
// the script must keep going inside it and --quit must end it.
TEST_F(ShellTest, ScriptKeepsRunningWhileThePluginWindowIsUp) {
    const QString png = path(QStringLiteral("lumora.png"));
    const DriverRun run =
        runHost({"--project", writeProject(), "--invoke", kLumoraCommand, "--wait", "300", "--grab", png, "--quit"});
    // If --quit did not get through the window's modal loop, runHost would kill the host after its
    // time limit and leave finished false.
    ASSERT_TRUE(run.finished) << "the host did not end";
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QImage(png, "PNG").isNull());
}

}  // namespace
