/*
 * Reads a menu bar as a tree for scripts and for the main window. The public functions go through
 * forEachTopMenu(), which hands each top menu to a recursive helper that lists items, looks for a
 * title or gathers menus. Titles are compared and printed as plainTitle() gives them.
 */
#include "MenuTree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace xthost::shell {

QString plainTitle(const QAction* action) {
    // What follows a tab in an action's text is its shortcut, not its title.
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    QString title;
    title.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            title += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            title += QLatin1Char('&');
            // Skips the second of the pair, so it is not read as a marker: "&&&A" gives "&A", and
            // a single "&" is dropped.
            ++i;
        }
    }
    return title;
}

namespace {

// Top-level menus of the bar with their titles.
template <typename Visit>
void forEachTopMenu(const QMenuBar* bar, Visit visit) {
    for (QAction* action : bar->actions())
        if (QMenu* menu = action->menu()) visit(menu, plainTitle(action));
}

// A submenu's own item gets a line first, then its items with the longer path, so the lines keep
// the menu's order.
void collectLines(const QMenu* menu, const QString& path, QStringList& lines) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QString itemPath = path + QStringLiteral(" > ") + plainTitle(action);
        lines << itemPath + (action->isEnabled() ? QStringLiteral(" [enabled]") : QStringLiteral(" [disabled]"));
        if (QMenu* sub = action->menu()) collectLines(sub, itemPath, lines);
    }
}

// Searches depth first in menu order; an item with a submenu is entered but is not itself a match.
QAction* findIn(const QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (QMenu* sub = action->menu()) {
            if (QAction* found = findIn(sub, title)) return found;
        } else if (plainTitle(action) == title) {
            return action;
        }
    }
    return nullptr;
}

void collectMenus(QMenu* menu, QList<QMenu*>& menus) {
    menus << menu;
    for (QAction* action : menu->actions())
        if (QMenu* sub = action->menu()) collectMenus(sub, menus);
}

}  // namespace

QStringList menuTreeLines(const QMenuBar* bar) {
    QStringList lines;
    forEachTopMenu(bar, [&](QMenu* menu, const QString& title) { collectLines(menu, title, lines); });
    return lines;
}

QAction* findMenuItem(const QMenuBar* bar, const QString& title) {
    QAction* found = nullptr;
    forEachTopMenu(bar, [&](QMenu* menu, const QString&) {
        // The walk over the top menus cannot be stopped, so this check keeps a later menu from
        // replacing the first match.
        if (!found) found = findIn(menu, title);
    });
    return found;
}

QList<QMenu*> allMenus(const QMenuBar* bar) {
    QList<QMenu*> menus;
    forEachTopMenu(bar, [&](QMenu* menu, const QString&) { collectMenus(menu, menus); });
    return menus;
}

}  // namespace xthost::shell
