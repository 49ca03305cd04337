// Walks the host's menu bar the way a script sees it: items by their plain
// titles, submenus as paths.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;

namespace xthost::shell {

// An item's title without mnemonic markers ("&File" -> "File", "&&" -> "&").
QString plainTitle(const QAction* action);

// One line per item, separators skipped, submenus followed into:
// "Menu > Submenu > Item [enabled]".
QStringList menuTreeLines(const QMenuBar* bar);

// The first item with that title anywhere below the bar that can be
// triggered (items that only open a submenu are passed over); null if none.
QAction* findMenuItem(const QMenuBar* bar, const QString& title);

// Every menu below the bar, submenus included.
QList<QMenu*> allMenus(const QMenuBar* bar);

}  // namespace xthost::shell
