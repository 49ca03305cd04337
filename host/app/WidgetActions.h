// Driven actions on a window's controls that go beyond a click: typing into
// a field, choosing a pop-up item, answering a file chooser, selecting a row
// of a list and pressing a key. Each returns an error text, empty on success.
#pragma once

#include <QString>

class QWidget;

namespace xthost::shell {

// "NAME=VALUE": a field gets VALUE as if typed; a pop-up chooses the item
// titled VALUE as if picked.
QString setWidgetText(QWidget& window, const QString& nameAndValue);
// `window` is an open file chooser: it answers with `path`.
QString answerFileChooser(QWidget& window, const QString& path);
// "NAME=ROW": the list or table NAME selects that row alone.
QString selectListRow(QWidget& window, const QString& nameAndRow);
// "NAME=KEY" or "KEY": the key (as "Return", "Escape", "F2") pressed in that
// widget, or in the window's focus widget.
QString pressKey(QWidget& window, const QString& nameAndKey);

}  // namespace xthost::shell
