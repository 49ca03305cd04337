/*
 * Drives one control of a window and reports how that went. The text setter and the key press
 * first cut their argument into a name and a value, then look the name up among the window's shown
 * children; the file chooser is the window itself. Each action runs synchronously and returns at
 * the first check that fails, before anything has been changed. Nothing is kept between calls.
 */
#include "WidgetActions.h"
#include "ShownChild.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace xthost::shell {

namespace {

struct NameAndValue {
    QString name;
    QString value;
};

// Cuts at the first "=", so "title=a=b" gives the name "title" and the value "a=b". Text without
// "=" is all value with an empty name, which pressKey takes as the focus widget.
NameAndValue split(const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0) return {QString(), text};
    return {text.left(eq), text.mid(eq + 1)};
}

}  // namespace

QString setWidgetText(QWidget& window, const QString& nameAndValue) {
    const auto [name, value] = split(nameAndValue);
    QWidget* widget = shownChild<QWidget>(window, name);
    if (!widget) return QStringLiteral("no widget \"%1\" in window \"%2\"").arg(name, window.windowTitle());
    if (!widget->isEnabled()) return QStringLiteral("widget \"%1\" is disabled").arg(name);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setFocus(Qt::OtherFocusReason);
        field->setText(value);
        // setText() emits textChanged but not textEdited, and editingFinished otherwise comes with
        // Return or loss of focus. Both are emitted here so that slots waiting for a person's
        // input run too.
        emit field->textEdited(value);
        emit field->editingFinished();
        return {};
    }
    return QStringLiteral("widget \"%1\" takes no text").arg(name);
}

QString answerFileChooser(QWidget& window, const QString& path) {
    auto* chooser = qobject_cast<QFileDialog*>(&window);
    if (!chooser) return QStringLiteral("no file chooser is open (front window \"%1\")").arg(window.windowTitle());
    // A folder is answered by going into it; a file by choosing it by name.
    if (QFileInfo(path).isDir()) {
        chooser->setDirectory(path);
        chooser->selectFile(QString());
    } else {
        chooser->selectFile(path);
        // A shown chooser keeps its name field's text while the field has the focus.
        if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
    }
    // Accepted as its own Open button does, so it checks the path as usual.
    static_cast<QDialog*>(chooser)->accept();
    // accept() returns nothing, so the empty text says only that the path was handed over, not
    // that the chooser took it.
    return {};
}

QString pressKey(QWidget& window, const QString& nameAndKey) {
    const auto [name, keyText] = split(nameAndKey);
    QWidget* target = name.isEmpty() ? QApplication::focusWidget() : shownChild<QWidget>(window, name);
    if (!target) return QStringLiteral("no widget \"%1\" to press \"%2\" in").arg(name, keyText);
    const QKeySequence sequence(keyText);
    if (sequence.isEmpty()) return QStringLiteral("unknown key \"%1\"").arg(keyText);
    // Only the first chord of a sequence is sent: "Ctrl+K, Ctrl+C" presses Ctrl+K alone.
    const QKeyCombination key = sequence[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return {};
}

QString widgetState(const QWidget& widget) {
    // Qt counts the ancestors in: a control inside a hidden or disabled parent reads as hidden or
    // disabled itself.
    QString text = widget.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
    text += widget.isEnabled() ? QStringLiteral(", enabled") : QStringLiteral(", disabled");
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget); button && button->isCheckable())
        text += button->isChecked() ? QStringLiteral(", checked") : QStringLiteral(", unchecked");
    return text;
}

}  // namespace xthost::shell
