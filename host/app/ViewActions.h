// Driving the controls of item views and menus by object name: choosing an
// item of a pop-up or a button's menu, selecting rows, clicking a header,
// double-clicking a row, right-clicking a row and choosing an item of the
// menu that opens, printing a view's rows. Each returns an error text, empty
// on success.
#pragma once

#include <QString>

class QWidget;

namespace xthost::shell {

// "NAME=ITEM": a pop-up's item, or an item of the button's menu, as a person
// picks it. A number picks by position (from 0), any other text by title; a
// submenu's item as "Submenu>Item".
QString chooseItem(QWidget* window, const QString& argument);
// "NAME:ROWS": exactly those rows selected, "NAME:+ROWS": those rows added.
// ROWS is "2" or "0,2,5", or else the text a cell of the row shows. A view
// that keeps no selection of its own gets clicks (Ctrl held to add).
QString selectRows(QWidget* window, const QString& argument);
// "NAME:COLUMN": a click on that header section.
QString clickHeader(QWidget* window, const QString& argument);
// "NAME:ROW": a double click on that row.
QString doubleClickRow(QWidget* window, const QString& argument);
// "NAME:ROW=TITLE": a right click on that row (-1: below the last one), then
// the item of that title ("Submenu>Item") of the menu that opened.
QString contextMenuItem(QWidget* window, const QString& argument);
// "NAME" or "NAME:COLUMN": every row of the view, one line each,
// "NAME[row]: * a | b | role=value …" — the star for a selected row, then
// every cell and the model's own named roles, or only that column's cell; a
// line break inside a cell shows as "\n".
QString printView(QWidget* window, const QString& argument, QString* output);
// "NAME": "NAME: R rows, C columns whole" — the rows (top to bottom, children
// of a tree included) and the columns of the first row that the view shows
// without cutting — then "; cut: row.column …" for shown cells whose text is
// wider than the cell. A cell whose delegate draws several texts and tells
// them (`shownTexts`) is judged by those: a shortened text whose whole shows
// as the tool tip at it is listed after "; whole in tool tip: ", any other
// under "cut". A scroll area of widgets prints "NAME: content WxH in WxH
// shown".
QString printViewFit(QWidget* window, const QString& name, QString* output);

}  // namespace xthost::shell
