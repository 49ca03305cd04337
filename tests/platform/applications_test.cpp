#include "platform/Applications.h"

#include "CannotRunHere.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <glib.h>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace platform;
using lumora_test::writeFile;

namespace {

// Desktop entries of our own in temporary XDG folders, with the system's
// MIME database but none of its applications. GLib reads the variables once
// per process, so the suite skips when something read them before it.
class ApplicationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sandbox_ = std::make_unique<QTemporaryDir>();
        const QString root = sandbox_->path();
        const QString apps = root + "/data/applications";
        QDir().mkpath(apps);
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/system");
        QFile::link("/usr/share/mime", root + "/system/mime");

        // The fake program writes each argument it receives on a line of its own.
        const QString recorder = root + "/record-args";
        writeFile(recorder,
                  "#!/bin/sh\nout=\"$0.out\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                  "mv \"$out.tmp\" \"$out\"\n");
        QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(apps + "/lumora-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Lumora Viewer\nIcon=image-viewer\n"
                  "Exec=" +
                      QFile::encodeName(recorder) +
                      " %F\nMimeType=image/jpeg;image/png;\nCategories=Graphics;Viewer;\n");
        writeFile(apps + "/lumora-editor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Lumora Editor\nExec=true %U\n"
                  "MimeType=image/jpeg;\nCategories=Graphics;RasterGraphics;\n");
        writeFile(apps + "/lumora-browser.desktop",
                  "[Desktop Entry]\nType=Application\nName=Lumora Browser\nExec=true %u\n"
                  "MimeType=x-scheme-handler/https;text/html;\n");
        writeFile(apps + "/lumora-settings.desktop",
                  "[Desktop Entry]\nType=Application\nName=Lumora Settings\nExec=true\n");
        writeFile(apps + "/lumora-hidden.desktop",
                  "[Desktop Entry]\nType=Application\nName=Hidden Tool\nExec=true %f\nNoDisplay=true\n");
        writeFile(apps + "/lumora-broken.desktop", "[Desktop Entry]\nType=Application\nName=Broken\n");
        writeFile(apps + "/lumora-missing-program.desktop",
                  "[Desktop Entry]\nType=Application\nName=Gone Program\nExec=/nonexistent/lumora-gone %F\n");
        // GLib finds the types an application opens in the cache the system
        // builds with update-desktop-database.
        writeFile(apps + "/mimeinfo.cache",
                  "[MIME Cache]\nimage/jpeg=lumora-editor.desktop;lumora-viewer.desktop;\n"
                  "image/png=lumora-viewer.desktop;\n"
                  "x-scheme-handler/https=lumora-browser.desktop;\n");
        writeFile(root + "/config/mimeapps.list",
                  "[Default Applications]\nimage/jpeg=lumora-viewer.desktop\n"
                  "x-scheme-handler/https=lumora-browser.desktop\n");

        const std::pair<const char*, QString> variables[] = {{"XDG_DATA_HOME", root + "/data"},
                                                             {"XDG_DATA_DIRS", root + "/system"},
                                                             {"XDG_CONFIG_HOME", root + "/config"},
                                                             {"XDG_CONFIG_DIRS", root + "/config"}};
        for (const auto& [name, value] : variables) g_setenv(name, QFile::encodeName(value).constData(), TRUE);
        g_unsetenv("XDG_CURRENT_DESKTOP");
        sandboxActive_ = QFile::decodeName(g_get_user_data_dir()) == root + "/data";
    }
    static void TearDownTestSuite() { sandbox_.reset(); }

    void SetUp() override {
        if (!sandboxActive_) CANNOT_RUN_HERE() << "GLib read the XDG folders before this suite; run it on its own";
    }

    static QString root() { return sandbox_->path(); }
    static QString entry(const char* name) { return root() + "/data/applications/" + name; }

    static TrashLocations trashAt(const QString& homeTrash) {
        TrashLocations where;
        where.homeTrash = homeTrash;
        where.volumeTopDir = [](const QString&) { return QString(); };
        where.uid = 4242;
        return where;
    }

    // The recorder's output once it has finished, or nullopt after a few seconds.
    static std::optional<QStringList> recordedArguments() {
        const QString out = root() + "/record-args.out";
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            QFile file(out);
            if (file.open(QIODevice::ReadOnly)) {
                QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
                lines.removeLast();
                file.close();
                QFile::remove(out);
                return lines;
            }
            QThread::msleep(20);
        }
        return std::nullopt;
    }

    static inline std::unique_ptr<QTemporaryDir> sandbox_;
    static inline bool sandboxActive_ = false;
};

TEST_F(ApplicationsTest, EntryByFileOrIdGivesNameIconAndFile) {
    for (const QString& reference : {entry("lumora-viewer.desktop"), QString("lumora-viewer.desktop")}) {
        const auto app = applicationEntry(reference);
        ASSERT_TRUE(app.ok()) << reference.toStdString() << ": " << app.message().toStdString();
        EXPECT_EQ(app->name, "Lumora Viewer");
        EXPECT_EQ(app->iconName, "image-viewer");
        EXPECT_EQ(app->filePath, entry("lumora-viewer.desktop"));
    }
    for (const QString& bad : {QString(), entry("nope.desktop"), QString("nope.desktop"),
                               entry("lumora-broken.desktop"), QString("../etc/passwd"), root() + "/record-args"}) {
        const auto app = applicationEntry(bad);
        EXPECT_FALSE(app.ok()) << bad.toStdString();
        if (!app.ok()) {
            EXPECT_FALSE(app.message().isEmpty());
        }
    }
}

TEST_F(ApplicationsTest, ChooserListsVisibleApplicationsThatOpenFilesByName) {
    QStringList names;
    for (const ApplicationEntry& app : installedApplicationsOpeningFiles()) names << app.name;
    EXPECT_EQ(names, QStringList({"Lumora Browser", "Lumora Editor", "Lumora Viewer"}));
}

TEST_F(ApplicationsTest, RecommendedForPicturesAreViewerEditorBrowser) {
    QStringList names;
    for (const ApplicationEntry& app : recommendedPictureApplications()) names << app.name;
    EXPECT_EQ(names, QStringList({"Lumora Viewer", "Lumora Editor", "Lumora Browser"}));
}

TEST_F(ApplicationsTest, ReferenceDropsOutWhenItsFileIsGoneOrTrashed) {
    const QString trash = root() + "/Trash";
    QDir().mkpath(trash + "/files");
    const QString kept = entry("lumora-temp.desktop");
    writeFile(kept, "[Desktop Entry]\nType=Application\nName=Temp\nExec=true %f\n");
    EXPECT_TRUE(isApplicationReferenceValid(kept, trashAt(trash)));

    const QString trashed = trash + "/files/lumora-temp.desktop";
    ASSERT_TRUE(QFile::rename(kept, trashed));
    EXPECT_FALSE(isApplicationReferenceValid(kept, trashAt(trash)));
    EXPECT_FALSE(isApplicationReferenceValid(trashed, trashAt(trash)));
    EXPECT_FALSE(isApplicationReferenceValid(QString(), trashAt(trash)));
}

TEST_F(ApplicationsTest, FilesArriveAsSeparateIntactArguments) {
    QDir().mkpath(root() + "/pictures");
    const QStringList files = {root() + "/pictures/with space.jpg", root() + "/pictures/quote\"and'apostrophe.jpg",
                               root() + "/pictures/semi;colon $(touch pwned).jpg", root() + "/pictures/-leading.jpg",
                               root() + "/pictures/ünïcode %20.png"};
    for (const QString& file : files) writeFile(file, "x");

    const auto launched = launchApplication(entry("lumora-viewer.desktop"), files);
    ASSERT_TRUE(launched.ok()) << launched.message().toStdString();
    const auto arguments = recordedArguments();
    ASSERT_TRUE(arguments.has_value()) << "the fake application never ran";
    EXPECT_EQ(*arguments, files);
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/pwned"));
}

TEST_F(ApplicationsTest, LaunchFailuresComeBackWithAMessage) {
    for (const QString& reference : {entry("lumora-missing-program.desktop"), entry("gone.desktop")}) {
        const auto launched = launchApplication(reference, {root() + "/record-args"});
        ASSERT_FALSE(launched.ok()) << reference.toStdString();
        // Which application, and why.
        EXPECT_TRUE(launched.message().contains("could not be opened: ")) << launched.message().toStdString();
    }
}

// An entry replaced by a FIFO or a device is refused at once, never waited
// on or read.
TEST_F(ApplicationsTest, AnEntryThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const QString fifo = root() + "/fifo.desktop";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = root() + "/zero.desktop";
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    for (const QString& reference : {fifo, device}) {
        EXPECT_FALSE(applicationEntry(reference).ok()) << reference.toStdString();
        EXPECT_FALSE(isApplicationReferenceValid(reference, trashAt(root() + "/Trash"))) << reference.toStdString();
        EXPECT_FALSE(launchApplication(reference, {root() + "/record-args"}).ok()) << reference.toStdString();
    }
}

}  // namespace
