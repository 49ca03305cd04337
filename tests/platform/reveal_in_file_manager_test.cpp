/*
 * Runs platform::revealInFileManager against a throwaway D-Bus daemon and checks which files or
 * folders it asks to have shown. The fixture starts the daemon, reads its address and hands a
 * client connection to the tested function through a RevealEnvironment, whose openFolder callback
 * only records folders. With the fake service registered on the bus, the request must arrive there
 * as file URIs. Without it, the call has to fall back to openFolder, and when that fails too the
 * error must reach the caller.
 */
#include "platform/RevealInFileManager.h"

#include "CannotRunHere.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A file manager that only records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Read from the test thread while ShowItems runs in the service thread, so the list is copied
    // under the lock.
    QStringList shown() {
        QMutexLocker lock(&mutex_);
        return shown_;
    }

public slots:
    // The slot's name and parameter types make up the D-Bus method that callers address, so
    // changing either would leave their calls unanswered. URIs are appended, so the list grows
    // with each call.
    void ShowItems(const QStringList& uris, const QString&) {
        QMutexLocker lock(&mutex_);
        shown_ += uris;
    }

private:
    QMutex mutex_;
    QStringList shown_;
};

// Qt's D-Bus needs an application object.
void ensureApplication() {
    // QCoreApplication keeps referring to argc and argv for its whole life, hence the statics.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    // Only one application object may exist, so one that is already there is reused. The new one
    // is never deleted and serves all later tests.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// A private bus of our own: no activation of real file managers, nothing of
// the user's session touched.
class RevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) CANNOT_RUN_HERE() << "dbus-daemon is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(dir_.isValid());
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // With unix:dir the daemon picks a socket name inside the temporary folder, so the address
        // is known only once the daemon prints it. The own rule lets the fake claim its service
        // name.
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\"/><allow "
                                  "receive_sender=\"*\"/><allow own=\"*\"/>"
                                  "</policy></busconfig>\n")
                       .arg(dir_.path())
                       .toUtf8());
        file.close();
        // Without forking, the daemon stays the direct child that TearDown can terminate. Its
        // address goes to standard output, where readLine() below picks it up.
        daemon_.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000))
            CANNOT_RUN_HERE() << "no private D-Bus bus could be started";
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        client_ = QDBusConnection::connectToBus(address_, QStringLiteral("reveal-client"));
        if (!client_.isConnected())
            CANNOT_RUN_HERE() << "cannot connect to the private bus at " << address_.toStdString();
    }

    void TearDown() override {
        // A bus connection closes only when the last QDBusConnection referring to it is gone, so
        // the member lets go before the disconnect by name.
        client_ = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(QStringLiteral("reveal-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("reveal-service"));
        // The fake lives in this thread, so the thread must have ended before the fake is deleted.
        // A QThread must not be destroyed while running either.
        if (serviceThread_.isRunning()) {
            serviceThread_.quit();
            serviceThread_.wait();
        }
        delete fake_;
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(3000);
        }
    }

    // The fake answers from a thread of its own, as another program would.
    void startFakeFileManager() {
        fake_ = new FakeFileManager;
        fake_->moveToThread(&serviceThread_);
        serviceThread_.start();
        QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("reveal-service"));
        // The object is registered before the name, so whoever sees the name owned also finds the
        // object behind it.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), fake_,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }

    // The callback keeps the pointer, so the list must outlive the returned environment. A folder
    // is recorded even when openWorks is false and the attempt fails.
    platform::RevealEnvironment environment(QStringList* opened, bool openWorks = true) {
        platform::RevealEnvironment env;
        env.bus = client_;
        env.timeoutMs = 2000;
        env.openFolder = [opened, openWorks](const QString& folder) -> Result<void> {
            opened->append(folder);
            if (!openWorks) return Failure{platform::kRevealFailed, QStringLiteral("No application opens folders.")};
            return Success();
        };
        return env;
    }

    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QDBusConnection client_{QString()};
    QThread serviceThread_;
    FakeFileManager* fake_ = nullptr;
};

// Four paths go in and two URIs come out: the empty path and the repeated one are dropped, and the
// order is kept. The space becomes %20, ü its two UTF-8 bytes %C3%BC, and the braces %7B and %7D.
TEST_F(RevealTest, FileManagerShowsAllFilesInOneCall) {
    startFakeFileManager();
    QStringList opened;
    const QStringList paths = {"/data/Art/a b.tif", "", "/data/Art/ü{1}.jpg", "/data/Art/a b.tif"};
    const Result<void> result = platform::revealInFileManager(paths, environment(&opened));
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(fake_->shown(), QStringList({"file:///data/Art/a%20b.tif", "file:///data/Art/%C3%BC%7B1%7D.jpg"}));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(RevealTest, WithoutFileManagerOpensEachFolderOnce) {
    QStringList opened;
    const Result<void> result = platform::revealInFileManager(
        {"/data/Art/a.tif", "/data/Art/b.tif", "/data/Logos/c.eps"}, environment(&opened));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(opened, QStringList({"/data/Art", "/data/Logos"}));
}

TEST_F(RevealTest, FailureWhenNothingCanShowTheFile) {
    QStringList opened;
    const Result<void> result = platform::revealInFileManager({"/data/Art/a.tif"}, environment(&opened, false));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.code(), platform::kRevealFailed);
    EXPECT_TRUE(result.message().contains("a.tif")) << result.message().toStdString();
    EXPECT_TRUE(result.message().contains("No application opens folders."));

    // A list holding only a null path counts as a failure, even though openFolder would succeed
    // here.
    EXPECT_FALSE(platform::revealInFileManager({QString()}, environment(&opened)).ok());
}

}  // namespace

#include "reveal_in_file_manager_test.moc"
