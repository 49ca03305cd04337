#include "tools/table/ToolsFilterButtons.h"

#include "ui/Appearance.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

namespace {
constexpr int kTitlePadding = 10;
}  // namespace

ToolsFilterButtons::ToolsFilterButtons(const QStringList& titles, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles[i], this);
        button->setFlat(true);
        // The style's smallest push button is wider than these titles: they
        // may narrow to their titles, so the list beside the tool's panel
        // still fits a window on a small screen.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(titles[i]) + 2 * kTitlePadding);
        auto* line = new QWidget(this);
        line->setFixedHeight(2);
        line->setAutoFillBackground(true);
        grid->addWidget(button, 0, i);
        grid->addWidget(line, 1, i);
        buttons_.append(button);
        lines_.append(line);
        connect(button, &QPushButton::clicked, this, [this, i] {
            setChosen(i);
            emit chosenByUser(i);
        });
    }
    applyLooks();
}

ToolsFilterButtons* ToolsFilterButtons::makeShowWhatButtons(QWidget* parent) {
    return new ToolsFilterButtons(
        {QStringLiteral("All"), QStringLiteral("OK"), QStringLiteral("Missing"), QStringLiteral("Modified")}, parent);
}

ToolsFilterButtons* ToolsFilterButtons::makeShowPagesButtons(QWidget* parent) {
    return new ToolsFilterButtons({QStringLiteral("All Pages"), QStringLiteral("1 \u2014 1")}, parent);
}

void ToolsFilterButtons::setChosen(int index) {
    if (index < 0 || index >= buttons_.size()) return;
    chosen_ = index;
    applyLooks();
}

void ToolsFilterButtons::applyLooks() {
    const QColor accent = colorForButton(palette());
    const QColor label = labelColor(palette());
    for (int i = 0; i < buttons_.size(); ++i) {
        const bool chosen = i == chosen_;
        QPalette buttonPalette = buttons_[i]->palette();
        buttonPalette.setColor(QPalette::ButtonText, chosen ? accent : label);
        buttons_[i]->setPalette(buttonPalette);
        QPalette linePalette = lines_[i]->palette();
        linePalette.setColor(QPalette::Window, accent);
        lines_[i]->setPalette(linePalette);
        lines_[i]->setVisible(chosen);
    }
}

void ToolsFilterButtons::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyLooks();
}
