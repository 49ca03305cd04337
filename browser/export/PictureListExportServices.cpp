// GIO first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "browser/export/PictureListExport.h"

#include <QApplication>
#include <QFileDialog>
#include <QUrl>

std::optional<QString> DialogExportSavePanel::chooseSavePath(const QString& proposedName) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposedName);
    // A cancelled dialog and an accepted one without a file both return nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool DesktopFileOpener::openExportedFile(const QString& path) {
    // GIO takes a URI, not a path: a space in the name becomes %20. The named array keeps the
    // bytes alive during the call.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error);
    // Set only on failure and owned here.
    if (error) g_error_free(error);
    return launched;
}
