/*
 * Runs a modal Qt dialog for one existing file or one folder and reduces the outcome to a path or
 * nothing. The two dialog methods differ only in how they set the dialog up; a shared helper runs
 * it and reads the selection. The canned chooser takes its answers from a queue instead.
 */
#include "platform/FileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {
namespace {

std::optional<QString> runDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace

std::optional<QString> DialogFileChooser::chooseFile(const QString& message) {
    QFileDialog dialog(QApplication::activeWindow(), message);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    return runDialog(dialog);
}

std::optional<QString> DialogFileChooser::chooseFolder(const QString& message) {
    QFileDialog dialog(QApplication::activeWindow(), message);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    return runDialog(dialog);
}

std::optional<QString> CannedFileChooser::answer(const QString& message) {
    messages_ << message;
    if (answers_.empty()) return std::nullopt;
    // An answer queued as nullopt is used up like a path, so a cancel can stand between two
    // choices.
    auto next = std::move(answers_.front());
    answers_.pop_front();
    return next;
}

}  // namespace platform
