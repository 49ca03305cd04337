/*
 * Carries out the installer's questions with modal Qt dialogs, and its folder requests through the
 * desktop's services. The dialogs block until answered and return plain values, with an empty
 * string for no choice. Revealing an item goes over D-Bus first and falls back to opening the
 * folder around it.
 */
#include "QtInteraction.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace installer {

void QtDialogs::beep() {
    QApplication::beep();
}

bool QtDialogs::alert(const Alert& alert) {
    QMessageBox box(alert.style == AlertStyle::Critical ? QMessageBox::Critical : QMessageBox::Information,
                    QApplication::applicationName(), alert.message, QMessageBox::NoButton, parent_);
    box.setInformativeText(alert.informative);
    QPushButton* first = box.addButton(alert.firstButton, QMessageBox::AcceptRole);
    first->setObjectName(QStringLiteral("alertFirstButton"));
    if (!alert.secondButton.isEmpty())
        box.addButton(alert.secondButton, QMessageBox::RejectRole)->setObjectName(QStringLiteral("alertSecondButton"));
    box.setDefaultButton(first);
    box.exec();
    // Escape or closing the box counts as a click on the escape button. With two buttons that is
    // the second, by its reject role, so the answer is false; a lone first button takes that part
    // itself, so the answer is true.
    return box.clickedButton() == first;
}

QString QtDialogs::chooseApplication(const QString& startFolder, const QString& message) {
    // Bundles are folders here; only a *.app folder counts as an application.
    const QString chosen = QFileDialog::getExistingDirectory(parent_, message, startFolder);
    // A cancelled chooser returns an empty string, which fails this test too, so the caller cannot
    // tell cancel from a folder of another kind. The comparison is case-sensitive.
    if (!chosen.endsWith(QLatin1String(".app"))) return {};
    return chosen;
}

QString QtDialogs::chooseFolder(const QString& startFolder, const QString& prompt, const QString& message) {
    QFileDialog dialog(parent_, prompt, startFolder);
    // The guidance is several lines: a title would cut it to its first words,
    // so it stands whole in a row of its own under our own chooser's controls.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Only Qt's own chooser has a widget layout to extend, so the option above must be set first.
    // If the layout is no grid, the chooser still works but goes without the guidance.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid && !message.trimmed().isEmpty()) {
        auto* guidance = new QLabel(message.trimmed(), &dialog);
        guidance->setObjectName(QStringLiteral("chooserMessageTextField"));
        guidance->setWordWrap(true);
        guidance->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Row indexes start at 0, so rowCount() is the first row below the existing ones: a grid
        // of 4 rows gets the label in row 4, across its full width.
        grid->addWidget(guidance, grid->rowCount(), 0, 1, grid->columnCount());
    }
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void QtDesktop::openFolder(const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void QtDesktop::revealItem(const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks the caller for at most 3000 ms. An error reply, a timeout and a missing session bus
    // all fail the test below and lead to the fallback.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage) openFolder(QFileInfo(path).absolutePath());
}

}  // namespace installer
