// GIO first: Qt defines "signals" as a macro, which GIO headers use as a name.
#include <gio/gio.h>

#include "platform/RevealInFileManager.h"

#include <QDBusMessage>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace platform {
namespace {

// Hands all paths to the file manager in one D-Bus call and waits for the answer. A missing
// connection, an error reply and a timeout all give false, which sends the caller to its folder
// fallback.
bool fileManagerShowed(const QStringList& paths, const RevealEnvironment& environment) {
    const QDBusConnection bus = environment.bus ? *environment.bus : QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QStringList uris;
    // Encoded, so that a space in a name travels as %20.
    for (const QString& path : paths) uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();  // no start-up notification id
    const QDBusMessage reply = bus.call(call, QDBus::Block, environment.timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

Result<void> openFolderWithDefaultApplication(const QString& folder) {
    const QByteArray uri = QUrl::fromLocalFile(folder).toEncoded();
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error)) return Success();
    const QString reason = error ? QString::fromUtf8(error->message) : QString();
    // The error belongs to us; its text was copied into reason before this frees it.
    if (error) g_error_free(error);
    return Failure{kRevealFailed, reason};
}

// Tries the file manager first and, if that fails, opens each containing folder in turn, stopping
// at the first failure. Folders opened by then stay open.
Result<void> revealInFileManager(const QStringList& paths, const RevealEnvironment& environment) {
    QStringList wanted;
    QSet<QString> seen;
    for (const QString& path : paths) {
        // The set finds duplicates while the list keeps the caller's order.
        if (path.isEmpty() || seen.contains(path)) continue;
        seen.insert(path);
        wanted << path;
    }
    if (wanted.isEmpty()) return Failure{kRevealFailed, QStringLiteral("There is no file to show.")};

    if (fileManagerShowed(wanted, environment)) return Success();

    // Without a file manager on the bus, at least the folders that hold the files.
    QStringList folders;
    QSet<QString> seenFolders;
    for (const QString& path : wanted) {
        // /a/x.jpg and /a/y.jpg both give /a, which is opened once.
        const QString folder = QFileInfo(path).absolutePath();
        if (seenFolders.contains(folder)) continue;
        seenFolders.insert(folder);
        folders << folder;
    }
    // An unset std::function tests false, so a default environment goes through GIO.
    const auto open = environment.openFolder ? environment.openFolder : openFolderWithDefaultApplication;
    for (const QString& folder : folders) {
        const Result<void> opened = open(folder);
        if (!opened) {
            QString message =
                QStringLiteral("The file manager could not show “%1”.").arg(QFileInfo(wanted.first()).fileName());
            if (!opened.message().isEmpty()) message += QLatin1Char(' ') + opened.message();
            // Only the opener's text is passed on; its own code gives way to kRevealFailed.
            return Failure{kRevealFailed, message};
        }
    }
    return Success();
}

}  // namespace platform
