/*
 * Checks which desktop application the lookup names for a file, judging by the file's name, its
 * content and what kind of file it is. The suite builds one XDG folder tree with two desktop
 * entries and their defaults, points the environment at it, and puts the old variables back at the
 * end. Each test then starts with a cleared lookup cache and its own folder of sample files. The
 * last test runs lookups from several threads while the cache is being cleared.
 */
#include "platform/Workspace.h"

#include "CannotRunHere.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <glib.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <vector>

using namespace platform;
using lumora_test::makeFifo;
using lumora_test::writeFile;

namespace {

// Only the first bytes of a picture: enough to recognise the type by content, not a picture that
// could be decoded.
const QByteArray kPngBytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
const QByteArray kJpegBytes = QByteArray::fromHex("ffd8ffe000104a46494600010100");

// Desktop entries and defaults of our own, with the system's MIME database
// but none of its applications. GLib reads the XDG variables once per
// process, so they are set before the first lookup of this suite.
class WorkspaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sandbox_ = std::make_unique<QTemporaryDir>();
        const QString root = sandbox_->path();
        QDir().mkpath(root + "/data/applications");
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/system");
        QFile::link("/usr/share/mime", root + "/system/mime");

        // This entry carries X-AppVersion and the next one only Version, so the tests can tell
        // which key the reported version is taken from.
        writeFile(root + "/data/applications/lumora-test-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Lumora Test Viewer\n"
                  "Exec=true %f\nMimeType=image/png;\nX-AppVersion=3.2.1\n");
        writeFile(root + "/data/applications/lumora-plain-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nVersion=1.5\nName=Plain Viewer\n"
                  "Exec=true %f\nMimeType=image/jpeg;\n");
        writeFile(root + "/config/mimeapps.list",
                  "[Default Applications]\nimage/png=lumora-test-viewer.desktop\n"
                  "image/jpeg=lumora-plain-viewer.desktop\n");

        // An empty value means the variable is to be unset. XDG_CURRENT_DESKTOP is removed because
        // GLib would otherwise also look for defaults files specific to that desktop.
        saved_ = {{"XDG_DATA_HOME", root + "/data"},
                  {"XDG_DATA_DIRS", root + "/system"},
                  {"XDG_CONFIG_HOME", root + "/config"},
                  {"XDG_CONFIG_DIRS", root + "/config"},
                  {"XDG_CURRENT_DESKTOP", QString()}};
        for (Variable& variable : saved_) {
            const char* old = std::getenv(variable.name);
            // The old value is copied before the variable is changed, as getenv's pointer may not
            // survive that. The optional keeps "was not set" apart from "was set to nothing", so
            // both can be restored.
            variable.previous = old ? std::optional<QByteArray>(old) : std::nullopt;
            if (variable.value.isEmpty())
                g_unsetenv(variable.name);
            else
                g_setenv(variable.name, QFile::encodeName(variable.value).constData(), TRUE);
        }
        // GLib keeps the first answer it gives for these folders. If something in the process
        // asked earlier, the old paths come back here and SetUp refuses to run the tests against
        // the user's real settings.
        sandboxActive_ = QFile::decodeName(g_get_user_data_dir()) == root + "/data" &&
                         QFile::decodeName(g_get_user_config_dir()) == root + "/config";
    }

    static void TearDownTestSuite() {
        // Only the environment goes back to what it was; GLib goes on using the folder paths it
        // has already remembered.
        for (const Variable& variable : saved_) {
            if (variable.previous)
                g_setenv(variable.name, variable.previous->constData(), TRUE);
            else
                g_unsetenv(variable.name);
        }
        sandbox_.reset();
    }

    void SetUp() override {
        if (!sandboxActive_) CANNOT_RUN_HERE() << "GLib read the XDG folders before this suite; run it on its own";
        // An answer cached by an earlier test must not stand in for a lookup in this one.
        clearDefaultApplicationCache();
        ASSERT_TRUE(files_.isValid());
    }

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = files_.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // Valid only while the suite's sandbox exists, between SetUpTestSuite and TearDownTestSuite.
    static QString desktopEntry(const char* name) { return sandbox_->path() + "/data/applications/" + name; }

    QTemporaryDir files_;

private:
    struct Variable {
        const char* name;
        QString value;
        std::optional<QByteArray> previous = std::nullopt;
    };
    // Static because the suite-wide functions fill them once and every test shares them.
    static inline std::unique_ptr<QTemporaryDir> sandbox_;
    static inline std::vector<Variable> saved_;
    static inline bool sandboxActive_ = false;
};

TEST_F(WorkspaceTest, DefaultApplicationByContentType) {
    struct Case {
        const char* fileName;
        QByteArray bytes;
        const char* entry;
        const char* displayName;
        const char* version;
    };
    const Case cases[] = {
        {"photo.png", kPngBytes, "lumora-test-viewer.desktop", "Lumora Test Viewer", "3.2.1"},
        // No extension: the type comes from the first bytes.
        {"scan", kPngBytes, "lumora-test-viewer.desktop", "Lumora Test Viewer", "3.2.1"},
        // The entry's "Version" is its format's version, not the application's.
        {"photo.jpg", kJpegBytes, "lumora-plain-viewer.desktop", "Plain Viewer", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const auto app = defaultApplicationForFile(file(c.fileName, c.bytes));
        ASSERT_TRUE(app.has_value());
        EXPECT_EQ(app->path, desktopEntry(c.entry));
        EXPECT_EQ(app->displayName, QString(c.displayName));
        EXPECT_EQ(app->version, QString(c.version));
    }
}

// A link is followed to the picture it names, as a picture placed through
// a link is the picture's file to the user.
TEST_F(WorkspaceTest, LinkToAPictureHasThePicturesApplication) {
    // Neither the link nor its target has an extension, so the answer can come only from the
    // target's content.
    const QString link = files_.filePath("link-to-scan");
    ASSERT_TRUE(QFile::link(file("scan", kPngBytes), link));
    const auto app = defaultApplicationForFile(link);
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->displayName, "Lumora Test Viewer");
}

TEST_F(WorkspaceTest, NoApplicationForUnknownTypeOrNonRegularFile) {
    const QString fifo = files_.filePath("pipe.png");
    ASSERT_TRUE(makeFifo(fifo));
    // The blob has an extension and bytes for which the sandbox names no application. The FIFO is
    // called pipe.png, so going by the name alone would wrongly find the PNG viewer. The last name
    // holds a NUL character, and passed on as a C string it would be cut to "photo.png".
    const QString inputs[] = {
        file("blob.lumoraunknown", QByteArray("\x00\x01\x02\x03\xfe", 5)),
        fifo,  // must return at once, not wait for a writer
        files_.path(),
        "/dev/null",
        files_.filePath("missing.png"),
        "",
        QString("photo.png") + QChar(0) + "x",
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_FALSE(defaultApplicationForFile(input).has_value());
    }
}

// A file the caller vouches for is still looked at before it is opened,
// which a name that does not tell the type needs: a FIFO in its place must
// neither block nor count as a picture.
TEST_F(WorkspaceTest, AVouchedForFileIsMadeSureOfBeforeItIsOpened) {
    const QString fifo = files_.filePath("pipe");
    ASSERT_TRUE(makeFifo(fifo));
    EXPECT_FALSE(defaultApplicationForKnownFile(fifo).has_value());
    // The same call does answer for a regular file without an extension, so the refusal above is
    // due to the FIFO and not to the missing extension.
    const auto app = defaultApplicationForKnownFile(file("scan", kPngBytes));
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->displayName, "Lumora Test Viewer");
}

// Eight threads make 50 rounds of two lookups each, and each thread clears the shared cache once,
// after its round 25. Lookups can therefore meet a filled, an emptied or a half-refilled cache,
// and must give the same names each time.
TEST_F(WorkspaceTest, ConcurrentLookupsAgree) {
    const QString png = file("a.png", kPngBytes);
    const QString jpeg = file("b.jpg", kJpegBytes);
    const auto nameFor = [](const QString& path) {
        const auto app = defaultApplicationForFile(path);
        return app ? app->displayName : QString();
    };
    std::vector<std::future<bool>> workers;
    for (int i = 0; i < 8; ++i) {
        // The async policy forces real threads; a deferred task would run only inside get(), one
        // after the other. The captured locals are declared before the workers, so they outlive
        // the threads even if the test ends early.
        workers.push_back(std::async(std::launch::async, [&] {
            bool same = true;
            for (int round = 0; round < 50; ++round) {
                // After a first mismatch the remaining lookups are skipped, but the loop still
                // reaches the clearing step.
                same = same && nameFor(png) == "Lumora Test Viewer" && nameFor(jpeg) == "Plain Viewer";
                if (round == 25) clearDefaultApplicationCache();
            }
            return same;
        }));
    }
    // get() waits for each thread, so the results are checked on the test's own thread.
    for (auto& worker : workers) EXPECT_TRUE(worker.get());
}

}  // namespace
