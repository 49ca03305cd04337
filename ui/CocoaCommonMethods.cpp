/*
 * Answers file questions for the controllers, taking the chooser and the trash locations from the
 * services at each call. A replacement set there later therefore takes effect at once.
 */
#include "ui/CocoaCommonMethods.h"

#include "ui/Appearance.h"
#include "ui/PluginServices.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPalette>

namespace {

platform::FileChooser& chooser(PluginServices& services) {
    if (services.fileChooser) return *services.fileChooser;
    auto& dialogs = services.dialogFileChooser;
    // The dialog chooser is made on first use and kept in the services, which own it, so later
    // calls get the same one.
    if (!dialogs) dialogs = std::make_unique<platform::DialogFileChooser>();
    return *dialogs;
}

const QString kUnknownKind = QStringLiteral("Unknown Kind");

}  // namespace

std::optional<QString> CocoaCommonMethods::chooseFileWithMessage(const QString& message) const {
    return chooser(services_).chooseFile(message);
}

std::optional<QString> CocoaCommonMethods::chooseFile() const {
    return chooseFileWithMessage(QStringLiteral("Choose a file:"));
}

std::optional<QString> CocoaCommonMethods::chooseFolder() const {
    return chooser(services_).chooseFolder(QStringLiteral("Choose a folder:"));
}

bool CocoaCommonMethods::checkFolderExistance(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CocoaCommonMethods::isTrashedFileAtPath(const QString& path) const {
    const auto& where = services_.trashLocations;
    return platform::isPathInTrash(path, where ? *where : platform::TrashLocations::forCurrentUser());
}

bool CocoaCommonMethods::isRunningDarkMode() {
    // Without a GUI application there is no palette to ask, so the answer is light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function that takes a palette.
    return ::isRunningDarkMode(QGuiApplication::palette());
}

QString CocoaCommonMethods::fileKindString(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return kUnknownKind;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (!type.isValid() || type.comment().isEmpty()) return kUnknownKind;
    return type.comment();
}
