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
    // Shut (while a batch, a search or a scan runs), the chosen one too
    // looks shut: title and line in the palette's disabled text colour.
    const QColor disabled = palette().color(QPalette::Disabled, QPalette::ButtonText);
    const auto tinted = [&](QPalette palette, QPalette::ColorRole role, const QColor& color) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
        palette.setColor(QPalette::Disabled, role, disabled);
        return palette;
    };
    for (int i = 0; i < buttons_.size(); ++i) {
        const bool chosen = i == chosen_;
        buttons_[i]->setPalette(tinted(buttons_[i]->palette(), QPalette::ButtonText, chosen ? accent : label));
        lines_[i]->setPalette(tinted(lines_[i]->palette(), QPalette::Window, accent));
        lines_[i]->setVisible(chosen);
    }
}

void ToolsFilterButtons::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyLooks();
}
