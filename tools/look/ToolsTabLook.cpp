/*
 * Colours the tools page by writing palette entries into its widgets. The constructor applies the
 * colours once and then watches the page, so a palette change on it runs apply() again. The
 * colours are derived from the page's own palette, not from the boxes already painted, so repeated
 * runs do not darken the boxes further.
 */
#include "tools/look/ToolsTabLook.h"

#include "ui/Appearance.h"

#include <QCheckBox>
#include <QEvent>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

namespace {

// Scales each channel by what remains: at fraction 0.1, white (1.0) becomes 0.9. The result is
// opaque whatever the alpha of `color`.
QColor blendedTowardsBlack(const QColor& color, double fraction) {
    return QColor::fromRgbF(color.redF() * (1 - fraction), color.greenF() * (1 - fraction),
                            color.blueF() * (1 - fraction));
}

void fill(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without this a child widget lets its parent's background show through, and the Window colour
    // set above would not be seen.
    widget->setAutoFillBackground(true);
}

}  // namespace

ToolsTabColors ToolsTabColorsFor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    if (isRunningDarkMode(palette))
        return {QColor(28, 28, 30), QColor(44, 44, 46), blendedTowardsBlack(window, 0.4), QColor(84, 84, 88)};
    return {QColor::fromRgbF(0.95, 0.95, 0.97), QColor(Qt::white), blendedTowardsBlack(window, 0.1), QColor(Qt::white)};
}

// `page` must not be null. It also becomes the parent, so this object is deleted with it; the
// other widgets are held by QPointer and skipped once they are gone.
ToolsTabLook::ToolsTabLook(QWidget* page, QWidget* panelArea, const QList<QWidget*>& toolBoxes,
                           const QList<QWidget*>& filterBoxes)
    : QObject(page), page_(page), panelArea_(panelArea) {
    for (QWidget* box : toolBoxes) toolBoxes_.append(box);
    for (QWidget* box : filterBoxes) filterBoxes_.append(box);
    page->installEventFilter(this);
    apply();
}

bool ToolsTabLook::eventFilter(QObject* watched, QEvent* event) {
    // The page keeps the window's palette; the boxes have their own.
    if (watched == page_ && event->type() == QEvent::PaletteChange) apply();
    return QObject::eventFilter(watched, event);
}

void ToolsTabLook::apply() {
    if (!page_) return;
    const ToolsTabColors colors = ToolsTabColorsFor(page_->palette());
    fill(panelArea_, colors.panel);
    for (QWidget* box : toolBoxes_) fill(box, colors.toolBox);
    for (QWidget* box : filterBoxes_) fill(box, colors.filterBox);
    // Looks the buttons up on each run, so one added later gets its colour at the next palette
    // change.
    for (QAbstractButton* button : page_->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) continue;
        QPalette palette = button->palette();
        palette.setColor(QPalette::Base, colors.checkSquare);
        button->setPalette(palette);
    }
}
