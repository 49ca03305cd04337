#include "tools/batch/ToolsBatchStrip.h"

#include "tools/batch/ToolsBatchButton.h"
#include "tools/batch/ToolsBatchControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

ToolsBatchStrip::ToolsBatchStrip(ToolsBatchControl& control, QWidget* parent) : QWidget(parent), control_(control) {
    auto* grid = new QGridLayout(this);
    relinkAll_ = new ToolsBatchButton(QStringLiteral("Relink All"), this);
    relinkSelected_ = new ToolsBatchButton(QStringLiteral("Relink Selected \U00100062"), this);
    for (ToolsBatchButton* button : {relinkAll_, relinkSelected_}) {
        button->setBorderWidth(2);
        button->setEnabled(false);
    }
    allCount_ = new QLabel(this);
    selectedCount_ = new QLabel(this);
    legends_ = new QWidget(this);
    legends_->hide();
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->hide();
    status_ = new QLabel(this);
    grid->addWidget(relinkAll_, 0, 0);
    grid->addWidget(relinkSelected_, 0, 1);
    grid->addWidget(allCount_, 1, 0, Qt::AlignHCenter);
    grid->addWidget(selectedCount_, 1, 1, Qt::AlignHCenter);
    grid->addWidget(legends_, 2, 0, 1, 2);
    grid->addWidget(progress_, 3, 0, 1, 2);
    grid->addWidget(status_, 4, 0, 1, 2);

    connect(relinkAll_, &QPushButton::clicked, this, [this] { pressed(true); });
    connect(relinkSelected_, &QPushButton::clicked, this, [this] { pressed(false); });
    connect(&control_, &ToolsBatchControl::busyChanged, this, [this](bool running) {
        if (running) batchStarted();
    });
    connect(&control_, &ToolsBatchControl::progress, this, [this](qint64 processed, qint64, const QString& text) {
        progress_->setValue(static_cast<int>(processed));
        status_->setText(text);
    });
    connect(&control_, &ToolsBatchControl::finished, this,
            [this](const QString& text, long, long, bool) { batchFinished(text); });
}

void ToolsBatchStrip::pressed(bool all) {
    if (control_.isRunning()) {
        control_.cancel();
        return;
    }
    lastPressedAll_ = all;
    if (all)
        emit relinkAllRequested();
    else
        emit relinkSelectedRequested();
}

void ToolsBatchStrip::batchStarted() {
    progress_->setRange(0, static_cast<int>(control_.progressMaximum()));
    progress_->setValue(0);
    progress_->show();
    ToolsBatchButton* pressedButton = lastPressedAll_ ? relinkAll_ : relinkSelected_;
    ToolsBatchButton* other = lastPressedAll_ ? relinkSelected_ : relinkAll_;
    pressedButton->setTitle(QStringLiteral("Cancel"));
    pressedButton->setEnabled(true);
    other->setEnabled(false);
    (lastPressedAll_ ? selectedCount_ : allCount_)->clear();
    status_->setText(QStringLiteral("Relinking\u2026"));
}

void ToolsBatchStrip::batchFinished(const QString& text) {
    progress_->hide();
    relinkAll_->setEnabled(false);
    relinkSelected_->setEnabled(false);
    allCount_->clear();
    selectedCount_->clear();
    status_->setText(text);
    emit batchEnded();
}

void ToolsBatchStrip::showButtons(const BatchButtonsState& state) {
    if (control_.isRunning()) return;
    legends_->setVisible(state.showFoundLegends);
    if (!state.known) {
        relinkAll_->setEnabled(false);
        relinkSelected_->setEnabled(false);
        return;
    }
    relinkAll_->setTitle(state.titles.relinkAll);
    relinkSelected_->setTitle(state.titles.relinkSelected);
    relinkAll_->setEnabled(state.relinkAllEnabled);
    relinkSelected_->setEnabled(state.relinkSelectedEnabled);
    allCount_->setText(state.relinkAllCount);
    selectedCount_->setText(state.relinkSelectedCount);
}
