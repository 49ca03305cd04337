// The driver's actions on pop-ups, lists and a widget's state, apart from
// the runner that orders them: choosing an item as a person does, and
// printing what a list shows or whether a control is shown, enabled and on.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace xthost::shell {

class WidgetChoice {
public:
    // Chooses item `index` of the pop-up or row `index` of the list or table
    // named `objectName` inside `window`; the error text when it cannot.
    static std::optional<QString> choose(QWidget& window, const QString& objectName, int index);
    // "a, b, c": the first column of each row of the list or table; no value
    // when `widget` shows no rows.
    static std::optional<QString> rowsText(QWidget& widget);
    // "shown|hidden, enabled|disabled[, checked|unchecked]".
    static QString stateText(QWidget& widget);
};

}  // namespace xthost::shell
