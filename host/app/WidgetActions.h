// Driven actions on a window's controls that go beyond a click: typing into
// a field, answering a file chooser and pressing a key, each returning an
// error text, empty on success; and telling a control's state.
#pragma once

#include <QString>

class QWidget;

namespace xthost::shell {

// "NAME=VALUE": the field gets VALUE as if typed.
QString setWidgetText(QWidget& window, const QString& nameAndValue);
// `window` is an open file chooser: it answers with `path`.
QString answerFileChooser(QWidget& window, const QString& path);
// "NAME=KEY" or "KEY": the key (as "Return", "Escape", "F2") pressed in that
// widget, or in the window's focus widget.
QString pressKey(QWidget& window, const QString& nameAndKey);
// "shown|hidden, enabled|disabled[, checked|unchecked]".
QString widgetState(const QWidget& widget);

}  // namespace xthost::shell
