/*
 * Operates and inspects a window's controls by object name for command-line actions: it picks
 * pop-up and menu items, selects and clicks rows, and prints what a view shows. An entry point
 * takes its text argument apart, finds the control through findNamed, checks the request and then
 * acts through signals, the selection model or mouse events sent to the viewport. An empty return
 * value means the step was done, any other is the message to report. The two printing functions
 * write their output argument just before they succeed, so on an error it keeps its old value. No
 * state is kept here between calls.
 */
#include "ViewActions.h"
#include "ShownChild.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace xthost::shell {

namespace {

// Takes the mnemonic marks out of a title, so a script can write "Open" for an item whose text is
// "&Open".
QString plainTitle(QString text) {
    return text.remove(QLatin1Char('&'));
}

// "NAME<separator>REST" split at the first separator.
bool splitArgument(const QString& argument, QChar separator, QString* name, QString* rest) {
    // Later separators stay in the rest: "box=a=b" split at '=' gives "box" and "a=b". The rest
    // may come back empty, so a caller that needs it has to check.
    const qsizetype at = argument.indexOf(separator);
    // Covers both a missing separator (-1) and an empty name (0); name and rest are then left
    // untouched.
    if (at <= 0) return false;
    *name = argument.left(at);
    *rest = argument.mid(at + 1);
    return true;
}

// The type takes part in the search: a control with the right name but another class counts as
// missing. The error is written only when nothing is found, so a caller tests the pointer and not
// the text.
template <typename T>
T* findNamed(QWidget* window, const QString& name, QString* error) {
    T* widget = shownChild<T>(*window, name);
    if (!widget) *error = QStringLiteral("no control \"%1\" in window \"%2\"").arg(name, window->windowTitle());
    return widget;
}

// The item at `path` ("A>B") of `menu`, or an error.
QString triggerMenuPath(QMenu* menu, const QString& path) {
    // "Export>PDF" gives two steps, the first naming a submenu and the second the item to trigger.
    // An empty path still gives one step, an empty title.
    const QStringList steps = path.split(QLatin1Char('>'));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QAction* found = nullptr;
        // The loop does not stop at a match, so of several items with the same title the last one
        // is taken.
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && plainTitle(action->text()) == steps[i]) found = action;
        if (!found) return QStringLiteral("no menu item \"%1\"").arg(steps[i]);
        if (!found->isEnabled()) return QStringLiteral("menu item \"%1\" is disabled").arg(steps[i]);
        // Every step but the last must lead into a submenu; only the last one is triggered.
        if (i + 1 < steps.size()) {
            if (!found->menu()) return QStringLiteral("menu item \"%1\" has no submenu").arg(steps[i]);
            menu = found->menu();
            continue;
        }
        found->trigger();
    }
    return {};
}

// The whole text has to be a number apart from blanks around it: " 3 " gives 3, "3a" fails.
// Negative numbers pass, so each caller sets its own lower bound.
bool parseRow(const QString& text, int* row) {
    bool ok = false;
    *row = text.trimmed().toInt(&ok);
    return ok;
}

// A number, 0 or more, picks by position; any other text by what it says.
std::optional<int> position(const QString& item) {
    int at = 0;
    // "2" is a position, while "-1" and "Large" are looked up as text. An item whose own text is a
    // plain number can therefore not be named by that text.
    if (!parseRow(item, &at) || at < 0) return std::nullopt;
    return at;
}

// The menu's items a person can see, separators left out.
QList<QAction*> menuItems(QMenu* menu) {
    // Positions count from 0 over what is left: with New, a separator, a hidden item and Quit,
    // Quit is 1. Disabled items keep their place, so a position does not shift when one is greyed
    // out.
    QList<QAction*> items;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible()) items.append(action);
    return items;
}

// A position reaches only the menu's own items; an item in a submenu has to be named by its path
// of titles.
QString triggerMenuItem(QMenu* menu, const QString& item) {
    const std::optional<int> at = position(item);
    if (!at) return triggerMenuPath(menu, item);
    const QList<QAction*> items = menuItems(menu);
    if (*at >= items.size()) return QStringLiteral("no menu item %1").arg(*at);
    if (!items[*at]->isEnabled()) return QStringLiteral("menu item %1 is disabled").arg(*at);
    items[*at]->trigger();
    return {};
}

// "0,2,5" as row numbers; nothing when any part is not a number.
std::optional<QList<int>> rowNumbers(const QString& text) {
    QList<int> rows;
    // Empty parts are kept and fail to parse, so "1,,2" is no list of rows and selectRows looks
    // for it as cell text instead. A list that is returned has at least one entry, which
    // selectRows relies on when it takes the first. Order and duplicates stay as written.
    for (const QString& part : text.split(QLatin1Char(','))) {
        int row = 0;
        if (!parseRow(part, &row)) return std::nullopt;
        rows.append(row);
    }
    return rows;
}

// The first row with a cell that shows `text`, or -1.
int rowShowing(const QAbstractItemModel& model, const QString& text) {
    // Looks at top-level rows and compares the complete display text, case included.
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            if (model.index(row, column).data().toString() == text) return row;
    return -1;
}

// The centre of `row` in the view's viewport; for -1 a point below the last row.
QPoint rowPoint(QAbstractItemView* view, int row) {
    QAbstractItemModel* model = view->model();
    // visualRect follows the scroll position, so a caller that wants a row inside the viewport has
    // to scroll before asking for its point.
    if (row >= 0) return view->visualRect(model->index(row, 0)).center();
    const int last = model->rowCount() - 1;
    // With the last row ending at y 119 the point lies at 123. An empty model gives 4, and the
    // minimum below keeps the point inside the viewport: in one 300 high, y is at most 298.
    const int below = last >= 0 ? view->visualRect(model->index(last, 0)).bottom() + 4 : 4;
    return {4, std::min(below, view->viewport()->height() - 2)};
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers) {
    // Qt's convention for the held buttons: a press or double click includes the button that
    // caused it, a release no longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, modifiers);
    // Delivered at once, not queued: the target's handlers have run when this returns. If one of
    // them opens a modal window, the call lasts until that window closes.
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    sendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    sendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
}

// The texts a cell's delegate drew, when it can tell them
// (`shownTexts(index, rect)`: maps of "text", "rect" and "cut").
std::optional<QVariantList> paintedTexts(QAbstractItemView* view, const QModelIndex& cell, const QRect& cellRect) {
    QAbstractItemDelegate* delegate = view->itemDelegate();
    // Without such a method the caller gets nothing and measures the cell itself. That differs
    // from an empty list, which means the delegate answered and drew no texts.
    if (!delegate || delegate->metaObject()->indexOfMethod("shownTexts(QModelIndex,QRect)") < 0) return std::nullopt;
    QVariantList texts;
    if (!QMetaObject::invokeMethod(delegate, "shownTexts", Q_RETURN_ARG(QVariantList, texts), Q_ARG(QModelIndex, cell),
                                   Q_ARG(QRect, cellRect)))
        return std::nullopt;
    return texts;
}

// Whether resting the pointer on `rect` of the view shows `whole` as the tool
// tip, asked as the pointer would ask it.
bool showsWholeAsToolTip(QAbstractItemView* view, const QRect& rect, const QString& whole) {
    QWidget* viewport = view->viewport();
    const QPoint at = rect.center();
    // A tip that stays from before must not pass for the answer.
    const QString before = QStringLiteral("\u2063");
    // Puts a marker text in place first. If the view shows no tip of its own, the marker or no tip
    // at all is left, and the comparison below fails.
    QToolTip::showText(viewport->mapToGlobal(at), before, viewport);
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    // The tip must equal the whole text; one that adds words to it does not count.
    const bool shown = QToolTip::isVisible() && QToolTip::text() == whole;
    // Hidden again so that the tip does not stay on screen after the check.
    QToolTip::hideText();
    return shown;
}

}  // namespace

// Serves a combo box or a button with a menu, both written as NAME=ITEM. A disabled control is
// refused first, because the calls below would work on it where a person could not.
QString chooseItem(QWidget* window, const QString& argument) {
    QString name, item, error;
    if (!splitArgument(argument, QLatin1Char('='), &name, &item)) return QStringLiteral("--choose needs NAME=ITEM");
    QWidget* widget = findNamed<QWidget>(window, name, &error);
    if (!widget) return error;
    if (!widget->isEnabled()) return QStringLiteral("control \"%1\" is disabled").arg(name);
    if (auto* popUp = qobject_cast<QComboBox*>(widget)) {
        const std::optional<int> at = position(item);
        const int index = at ? *at : popUp->findText(item);
        // One test for both ways of naming an item: findText gives -1 for an unknown text, and a
        // position may be too large. With three items, "2" is the last and "3" fails.
        if (index < 0 || index >= popUp->count()) return QStringLiteral("no item \"%1\" in \"%2\"").arg(item, name);
        // As a person's choice: the item is selected, then reported.
        popUp->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so code
        // connected to that signal would otherwise miss this one.
        emit popUp->activated(index);
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QMenu* menu = nullptr;
        if (auto* tool = qobject_cast<QToolButton*>(button)) menu = tool->menu();
        if (auto* push = qobject_cast<QPushButton*>(button); push && !menu) menu = push->menu();
        // Last resort for a button that has no menu set through its own class: a QMenu that is a
        // child object of it.
        if (!menu) menu = button->findChild<QMenu*>();
        if (!menu) return QStringLiteral("button \"%1\" has no menu").arg(name);
        // A menu filled as it opens is filled without being shown.
        emit menu->aboutToShow();
        // Comes after aboutToShow, so items added by its handlers can be found and are counted in
        // positions.
        return triggerMenuItem(menu, item);
    }
    return QStringLiteral("\"%1\" is neither a pop-up nor a menu button").arg(name);
}

QString selectRows(QWidget* window, const QString& argument) {
    QString name, rowsText, error;
    if (!splitArgument(argument, QLatin1Char(':'), &name, &rowsText)) return QStringLiteral("--select needs VIEW:ROWS");
    // A leading '+' keeps the present selection: "list:+2,3" adds rows 2 and 3, "list:2,3"
    // replaces what was selected.
    const bool adding = rowsText.startsWith(QLatin1Char('+'));
    if (adding) rowsText.remove(0, 1);
    if (rowsText.isEmpty()) return QStringLiteral("--select needs VIEW:ROWS");
    auto* view = findNamed<QAbstractItemView>(window, name, &error);
    if (!view) return error;
    QAbstractItemModel* model = view->model();
    if (!model) return QStringLiteral("view \"%1\" has no model").arg(name);
    QList<int> rows;
    // Numbers are tried first, so cell text that reads as a list of numbers is taken as rows. All
    // rows are checked before the view is touched; one bad row leaves the selection as it was.
    if (const std::optional<QList<int>> numbers = rowNumbers(rowsText)) {
        rows = *numbers;
        for (int row : rows)
            if (row < 0 || row >= model->rowCount()) return QStringLiteral("no row %1 in \"%2\"").arg(row).arg(name);
    } else if (const int row = rowShowing(*model, rowsText); row >= 0) {
        rows = {row};
    } else {
        return QStringLiteral("no row of \"%1\" shows \"%2\"").arg(name, rowsText);
    }
    const QModelIndex first = model->index(rows.first(), 0);
    // Has to come before the clicks below, whose points are worked out from the scrolled position.
    view->scrollTo(first);
    // A view that keeps no selection of its own is told by clicks, Ctrl held
    // for every row that adds to the selection.
    if (view->selectionMode() == QAbstractItemView::NoSelection) {
        // For "1,3" row 1 gets a plain click and row 3 one with Ctrl; with '+' the first click
        // holds Ctrl as well.
        for (qsizetype i = 0; i < rows.size(); ++i)
            click(view->viewport(), rowPoint(view, rows[i]), adding || i > 0 ? Qt::ControlModifier : Qt::NoModifier);
        return {};
    }
    QItemSelection selection;
    // Selects from the first to the last column, because printView marks a row only when it is
    // selected as a whole. The maximum keeps the column from becoming -1 when the model has none.
    const int lastColumn = std::max(0, model->columnCount() - 1);
    for (int row : rows) selection.select(model->index(row, 0), model->index(row, lastColumn));
    view->selectionModel()->select(selection,
                                   adding ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    // Selecting does not move the current item. NoUpdate moves it to the first row named and
    // leaves the selection just made alone.
    view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    return {};
}

QString clickHeader(QWidget* window, const QString& argument) {
    QString name, columnText, error;
    int column = 0;
    if (!splitArgument(argument, QLatin1Char(':'), &name, &columnText) || !parseRow(columnText, &column))
        return QStringLiteral("--click-header needs NAME:COLUMN");
    auto* table = findNamed<QTableView>(window, name, &error);
    if (!table) return error;
    QHeaderView* header = table->horizontalHeader();
    if (column < 0 || column >= header->count()) return QStringLiteral("no column %1 in \"%2\"").arg(column).arg(name);
    // The middle of the section, away from the edges where a header takes a press as the start of
    // a resize. A section at x 120 that is 80 wide is clicked at 160; the position already allows
    // for horizontal scrolling.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    // The event goes to the viewport, since that is the widget on which a header receives its
    // mouse input.
    click(header->viewport(), at);
    return {};
}

QString doubleClickRow(QWidget* window, const QString& argument) {
    QString name, rowText, error;
    int row = 0;
    if (!splitArgument(argument, QLatin1Char(':'), &name, &rowText) || !parseRow(rowText, &row))
        return QStringLiteral("--double-click needs NAME:ROW");
    auto* view = findNamed<QAbstractItemView>(window, name, &error);
    if (!view) return error;
    if (row < 0 || row >= view->model()->rowCount()) return QStringLiteral("no row %1 in \"%2\"").arg(row).arg(name);
    const QPoint at = rowPoint(view, row);
    // Follows the order Qt gives for a real double click: press, release, double click, release.
    // The view thus sees the ordinary click first, which may select the row.
    click(view->viewport(), at);
    sendMouse(view->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::NoModifier);
    sendMouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoModifier);
    return {};
}

QString contextMenuItem(QWidget* window, const QString& argument) {
    QString target, title, name, rowText, error;
    int row = 0;
    // Split at '=' first and then at ':' within the left part, so a title may contain a colon.
    // "files:2=Open With>Editor" gives the view "files", row 2 and a path of two steps.
    if (!splitArgument(argument, QLatin1Char('='), &target, &title) ||
        !splitArgument(target, QLatin1Char(':'), &name, &rowText) || !parseRow(rowText, &row))
        return QStringLiteral("--context-menu needs NAME:ROW=TITLE");
    auto* view = findNamed<QAbstractItemView>(window, name, &error);
    if (!view) return error;
    // Only the upper bound is checked: a negative row such as -1 goes on to rowPoint and asks for
    // the menu of the empty space below the rows.
    if (row >= view->model()->rowCount()) return QStringLiteral("no row %1 in \"%2\"").arg(row).arg(name);
    const QPoint at = rowPoint(view, row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    // The view must have opened its menu without blocking, as QMenu::popup does. With QMenu::exec
    // the event above returns only after the menu has closed, and no popup is active here.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return QStringLiteral("no menu opened over \"%1\"").arg(name);
    // The result is held back so that the menu closes on failure too; left open, it would keep
    // taking the input meant for later actions.
    const QString failed = triggerMenuPath(menu, title);
    menu->close();
    return failed;
}

QString printView(QWidget* window, const QString& argument, QString* output) {
    const qsizetype colon = argument.indexOf(QLatin1Char(':'));
    // Without a colon the length is -1, for which left returns the whole text.
    const QString name = argument.left(colon);
    QString error;
    auto* view = findNamed<QAbstractItemView>(window, name, &error);
    if (!view) return error;
    QAbstractItemModel* model = view->model();
    if (!model) return QStringLiteral("view \"%1\" has no model").arg(name);
    int firstColumn = 0, endColumn = model->columnCount();
    if (colon >= 0) {
        if (!parseRow(argument.mid(colon + 1), &firstColumn) || firstColumn < 0 || firstColumn >= endColumn)
            return QStringLiteral("no column \"%1\" in \"%2\"").arg(argument.mid(colon + 1), name);
        // The end is exclusive: "files:2" prints column 2 alone, from 2 up to 3.
        endColumn = firstColumn + 1;
    }
    // With every column, the model's own named roles follow the cells.
    const QHash<int, QByteArray> roleNames = model->roleNames();
    QList<int> roles;
    if (colon < 0)
        for (auto it = roleNames.cbegin(); it != roleNames.cend(); ++it)
            if (it.key() >= Qt::UserRole) roles.append(it.key());
    // A QHash has no fixed order; sorting by role number keeps the printout the same from run to
    // run.
    std::sort(roles.begin(), roles.end());
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = firstColumn; column < endColumn; ++column)
            cells.append(model->index(row, column).data().toString());
        for (int role : roles) {
            // Roles are read from the row's first column only.
            const QVariant value = model->index(row, 0).data(role);
            const int type = value.metaType().id();
            // Other types, and roles without a value, are left out of the line.
            if (type == QMetaType::QString || type == QMetaType::Int || type == QMetaType::LongLong ||
                type == QMetaType::Bool)
                cells.append(QStringLiteral("%1=%2").arg(QString::fromLatin1(roleNames.value(role)), value.toString()));
        }
        const bool selected = view->selectionModel() && view->selectionModel()->isRowSelected(row, {});
        // A cell of several lines keeps its row on one line of the printout.
        const QString text = cells.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        // A selected row prints as "files[0]: * a.txt | 12 | size=12". Marker and text are filled
        // in by one arg call, so a "%1" inside a cell is not taken for a placeholder.
        lines.append(QStringLiteral("%1[%2]: %3%4").arg(name).arg(row).arg(selected ? "* " : "", text));
    }
    *output = lines.join(QLatin1Char('\n'));
    return {};
}

QString printViewFit(QWidget* window, const QString& name, QString* output) {
    QString error;
    // A scroll area of widgets: its content against the room it is shown in.
    if (auto* area = findNamed<QScrollArea>(window, name, &error); area && area->widget()) {
        // Sizes are printed as they are, for the reader to compare: "form: content 400x900 in
        // 420x600 shown" has 300 pixels of height out of sight.
        const QSize content = area->widget()->size(), shown = area->viewport()->size();
        *output = QStringLiteral("%1: content %2x%3 in %4x%5 shown")
                      .arg(name)
                      .arg(content.width())
                      .arg(content.height())
                      .arg(shown.width())
                      .arg(shown.height());
        return {};
    }
    // An item view is not a QScrollArea, so the search above passes it by. The message that search
    // left behind is never returned: it is read only if this search fails too and writes it anew.
    auto* view = findNamed<QAbstractItemView>(window, name, &error);
    if (!view) return error;
    QAbstractItemModel* model = view->model();
    if (!model) return QStringLiteral("view \"%1\" has no model").arg(name);
    const QRect shown = view->viewport()->rect();
    // Rows in the order shown: a tree's expanded children below their parent.
    QList<QModelIndex> rows;
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        // indexBelow steps through expanded children and skips those of collapsed parents; its
        // invalid index after the last row ends the loop.
        for (QModelIndex at = model->index(0, 0); at.isValid(); at = tree->indexBelow(at)) rows.append(at);
    } else {
        for (int row = 0; row < model->rowCount(); ++row) rows.append(model->index(row, 0));
    }
    int wholeRows = 0, wholeColumns = 0;
    QStringList cut, elided;
    const QFontMetrics metrics(view->font());
    // A delegate that draws its own texts may say which of them it shortens:
    // QStringList cutTexts(const QModelIndex&, const QRect&).
    QAbstractItemDelegate* delegate = view->itemDelegate();
    const bool delegateTells = delegate && delegate->metaObject()->indexOfMethod("cutTexts(QModelIndex,QRect)") >= 0;
    for (const QModelIndex& first : rows) {
        const QRect rect = view->visualRect(first);
        // In a viewport from y 0 to 299, a row from 280 to 303 is not whole. Its cells are then
        // not examined for cut texts either.
        const bool rowWhole = rect.isValid() && rect.top() >= shown.top() && rect.bottom() <= shown.bottom();
        if (!rowWhole) continue;
        ++wholeRows;
        for (int column = 0; column < model->columnCount(first.parent()); ++column) {
            const QModelIndex cell = first.siblingAtColumn(column);
            const QRect cellRect = view->visualRect(cell);
            // A hidden column has no width; measured like the others, its text would be reported
            // as cut.
            if (!cellRect.isValid() || cellRect.width() <= 0) continue;
            const bool columnWhole = cellRect.left() >= shown.left() && cellRect.right() <= shown.right();
            // Columns are counted on the first whole row alone, for which the counter has just
            // become 1. With no whole row the count stays 0.
            if (wholeRows == 1 && columnWhole) ++wholeColumns;
            // The row number counts the whole rows shown, not the model's: if the view is scrolled
            // so that model row 40 is the first whole one, its column 2 is "0.2".
            const QString where = QStringLiteral("%1.%2").arg(wholeRows - 1).arg(column);
            // A cell that draws several texts of its own tells what it drew.
            if (const std::optional<QVariantList> texts = paintedTexts(view, cell, cellRect)) {
                for (const QVariant& entry : *texts) {
                    const QVariantMap text = entry.toMap();
                    if (!text.value(QStringLiteral("cut")).toBool()) continue;
                    const QString whole = text.value(QStringLiteral("text")).toString();
                    const QString line = QStringLiteral("%1 \"%2\"").arg(where, whole);
                    // A shortened text is listed apart when its tool tip gives it in full, since
                    // the user can still read it there.
                    if (showsWholeAsToolTip(view, text.value(QStringLiteral("rect")).toRect(), whole))
                        elided.append(line);
                    else
                        cut.append(line);
                }
                // The delegate's answer replaces the measuring below, even when it reports nothing
                // cut.
                continue;
            }
            QStringList texts;
            // A widget set on the cell covers what the delegate paints, so its own text is
            // measured instead.
            if (delegateTells && !view->indexWidget(cell)) {
                QMetaObject::invokeMethod(delegate, "cutTexts", Q_RETURN_ARG(QStringList, texts),
                                          Q_ARG(QModelIndex, cell), Q_ARG(QRect, cellRect));
            } else {
                QString text = cell.data().toString();
                if (QWidget* widget = view->indexWidget(cell)) text = widget->property("text").toString();
                // The text plus the room a cell keeps on each side; a column
                // scrolled partly out of sight is not whole, but not cut.
                if (!text.isEmpty() && metrics.horizontalAdvance(text) + 8 > cellRect.width()) texts << text;
            }
            for (const QString& text : std::as_const(texts)) cut.append(QStringLiteral("%1 \"%2\"").arg(where, text));
        }
    }
    // A table's column titles, each with the margins its header keeps.
    if (auto* table = qobject_cast<QTableView*>(view); table && table->horizontalHeader()->isVisible()) {
        QHeaderView* header = table->horizontalHeader();
        const QFontMetrics titles(header->font());
        // The margin applies on both sides: with a margin of 4, a section 80 wide holds a title of
        // up to 72. Columns scrolled out of sight are checked as well.
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < model->columnCount(); ++column) {
            // A hidden section has size 0, so any title would count as cut.
            if (header->isSectionHidden(column)) continue;
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            if (!title.isEmpty() && titles.horizontalAdvance(title) + margins > header->sectionSize(column))
                cut.append(QStringLiteral("header.%1 \"%2\"").arg(column).arg(title));
        }
    }
    // A wrapping list (a grid of icons) lays its items out in rows: its
    // columns are the items whole in the first row.
    if (auto* list = qobject_cast<QListView*>(view); list && list->isWrapping() && !rows.isEmpty()) {
        // Replaces the column count made above. The row count still counts items: twelve items
        // laid out five to a row, all in sight, print as 12 rows and 5 columns.
        const int top = view->visualRect(rows.first()).top();
        wholeColumns = 0;
        for (const QModelIndex& item : rows) {
            const QRect rect = view->visualRect(item);
            // The first item with another top edge starts the second row and ends the count.
            if (rect.top() != top) break;
            if (rect.left() >= shown.left() && rect.right() <= shown.right()) ++wholeColumns;
        }
    }
    *output = QStringLiteral("%1: %2 rows, %3 columns whole").arg(name).arg(wholeRows).arg(wholeColumns);
    // Both lists appear only when they have entries, so a view where everything fits prints just
    // its counts.
    if (!cut.isEmpty()) *output += QStringLiteral("; cut: ") + cut.join(QStringLiteral(", "));
    if (!elided.isEmpty()) *output += QStringLiteral("; whole in tool tip: ") + elided.join(QStringLiteral(", "));
    return {};
}

}  // namespace xthost::shell
