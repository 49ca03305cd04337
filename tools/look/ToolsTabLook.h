#pragma once

// The tools page's colours: the tool panels on a panel background, each
// panel's content on a tool box background (white in light appearance),
// and the filter, sort and batch boxes on the window background blended
// towards black; the squares and circles of its check boxes and radio
// buttons lighter than a dark box, so an unchecked one stays visible.
// Drawn when the page is built and again when the appearance changes.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

class QPalette;
class QWidget;

struct ToolsTabColors {
    QColor panel;
    QColor toolBox;
    QColor filterBox;
    QColor checkSquare;  // inside a check box's square or a radio button's circle
};
ToolsTabColors ToolsTabColorsFor(const QPalette& palette);

class ToolsTabLook : public QObject {
    Q_OBJECT
public:
    // `page` is watched for appearance changes; `panelArea` holds the tool
    // panels, `toolBoxes` and `filterBoxes` are painted with their colours.
    ToolsTabLook(QWidget* page, QWidget* panelArea, const QList<QWidget*>& toolBoxes,
                 const QList<QWidget*>& filterBoxes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QPointer<QWidget> page_;
    QPointer<QWidget> panelArea_;
    QList<QPointer<QWidget>> toolBoxes_;
    QList<QPointer<QWidget>> filterBoxes_;
};
