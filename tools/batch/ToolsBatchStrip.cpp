/*
 * Shows the two batch buttons and follows a running batch. A click only emits a request. Once the
 * batch runs, the control's busyChanged, progress and finished signals drive the progress bar, the
 * status text and the buttons, while showButtons sets the idle look between batches.
 * lastPressedAll_ links the two halves: it is stored at the click and tells batchStarted which
 * button turns into Cancel.
 */
#include "tools/batch/ToolsBatchStrip.h"

#include "tools/batch/ToolsBatchButton.h"
#include "tools/batch/ToolsBatchControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

ToolsBatchStrip::ToolsBatchStrip(ToolsBatchControl& control, QWidget* parent) : QWidget(parent), control_(control) {
    setObjectName(QStringLiteral("relinkBox"));
    auto* grid = new QGridLayout(this);
    relinkAll_ = new ToolsBatchButton(QStringLiteral("Relink All"), this);
    relinkAll_->setObjectName(QStringLiteral("relinkAllButton"));
    relinkSelected_ = new ToolsBatchButton(QStringLiteral("Relink Selected \U00100062"), this);
    relinkSelected_->setObjectName(QStringLiteral("relinkSelectedButton"));
    // Both buttons stay off until the first showButtons brings counts.
    for (ToolsBatchButton* button : {relinkAll_, relinkSelected_}) {
        button->setBorderWidth(2);
        button->setEnabled(false);
    }
    allCount_ = new QLabel(this);
    allCount_->setObjectName(QStringLiteral("relinkAllReadyCount"));
    selectedCount_ = new QLabel(this);
    selectedCount_->setObjectName(QStringLiteral("relinkSelectedReadyCount"));
    legends_ = new QWidget(this);
    legends_->hide();
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->hide();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("relinkingStatusTextField"));
    // The strip keeps its geometry whatever it shows: the progress keeps its
    // room while hidden, on the line the status text always has; an empty
    // count text keeps its line; the two halves share the width evenly
    // whatever their texts.
    QSizePolicy kept = progress_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(kept);
    const QFontMetrics metrics = status_->fontMetrics();
    // Capped at one text line, so the bar cannot make its row taller than the status text beside
    // it.
    progress_->setMaximumHeight(metrics.height());
    status_->setMinimumSize(metrics.horizontalAdvance(QStringLiteral("Relinking\u2026 100%")), metrics.height());
    for (QLabel* count : {allCount_, selectedCount_}) count->setMinimumHeight(count->fontMetrics().height());
    // Ignored makes the layout disregard the width each part asks for, so the equal column
    // stretches alone split the space. That also removes the protection against cut-off texts,
    // which keepTextsWhole gives back as minimum widths.
    for (QWidget* half : {static_cast<QWidget*>(relinkAll_), static_cast<QWidget*>(relinkSelected_),
                          static_cast<QWidget*>(allCount_), static_cast<QWidget*>(selectedCount_)})
        half->setSizePolicy(QSizePolicy::Ignored, half->sizePolicy().verticalPolicy());
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    keepTextsWhole();
    grid->addWidget(relinkAll_, 0, 0);
    grid->addWidget(relinkSelected_, 0, 1);
    grid->addWidget(allCount_, 1, 0, Qt::AlignHCenter);
    grid->addWidget(selectedCount_, 1, 1, Qt::AlignHCenter);
    grid->addWidget(legends_, 2, 0, 1, 2);
    auto* progressLine = new QHBoxLayout;
    progressLine->addWidget(status_);
    progressLine->addWidget(progress_, 1);
    grid->addLayout(progressLine, 3, 0, 1, 2);

    connect(relinkAll_, &QPushButton::clicked, this, [this] { pressed(true); });
    connect(relinkSelected_, &QPushButton::clicked, this, [this] { pressed(false); });
    // Only the start is taken from busyChanged. The end comes through finished, because that
    // signal carries the end text.
    connect(&control_, &ToolsBatchControl::busyChanged, this, [this](bool running) {
        if (running) batchStarted();
    });
    // The total is ignored here, since batchStarted has already set the range from
    // progressMaximum().
    connect(&control_, &ToolsBatchControl::progress, this, [this](qint64 processed, qint64, const QString& text) {
        progress_->setValue(static_cast<int>(processed));
        status_->setText(text);
    });
    connect(&control_, &ToolsBatchControl::finished, this,
            [this](const QString& text, long, long, bool) { batchFinished(text); });
}

void ToolsBatchStrip::keepTextsWhole() {
    // The layout sizes the halves by their stretch alone; each part still
    // needs the room of its idle text. Taken at idle only: a batch's
    // shorter texts must not let a half narrow under the pointer.
    for (QWidget* part : {static_cast<QWidget*>(relinkAll_), static_cast<QWidget*>(relinkSelected_),
                          static_cast<QWidget*>(allCount_), static_cast<QWidget*>(selectedCount_)})
        part->setMinimumWidth(part->minimumSizeHint().width());
}

// Serves both buttons. While a batch runs a click means cancel, and batchStarted leaves only the
// pressed button enabled for it.
void ToolsBatchStrip::pressed(bool all) {
    if (control_.isRunning()) {
        control_.cancel();
        return;
    }
    // Stored before the signal goes out: a slot may start the batch at once, and batchStarted
    // would then read this value before emit returns.
    lastPressedAll_ = all;
    if (all)
        emit relinkAllRequested();
    else
        emit relinkSelectedRequested();
}

void ToolsBatchStrip::batchStarted() {
    // The range comes before the value, because QProgressBar ignores a value outside its current
    // range.
    progress_->setRange(0, static_cast<int>(control_.progressMaximum()));
    progress_->setValue(0);
    progress_->show();
    ToolsBatchButton* pressedButton = lastPressedAll_ ? relinkAll_ : relinkSelected_;
    ToolsBatchButton* other = lastPressedAll_ ? relinkSelected_ : relinkAll_;
    pressedButton->setTitle(QStringLiteral("Cancel"));
    // Enabled explicitly, as disableButtons may have been called between the click and the start
    // of the batch.
    pressedButton->setEnabled(true);
    other->setEnabled(false);
    (lastPressedAll_ ? selectedCount_ : allCount_)->clear();
    status_->setText(QStringLiteral("Relinking\u2026"));
}

// The pressed button keeps its "Cancel" title, now disabled, until showButtons brings new titles.
// batchEnded goes last, so a listener that calls showButtons from it overrides the state set here.
// The control must no longer report isRunning() by then, or showButtons returns without doing
// anything.
void ToolsBatchStrip::batchFinished(const QString& text) {
    progress_->hide();
    disableButtons();
    status_->setText(text);
    emit batchEnded();
}

void ToolsBatchStrip::disableButtons() {
    relinkAll_->setEnabled(false);
    relinkSelected_->setEnabled(false);
    allCount_->clear();
    selectedCount_->clear();
}

void ToolsBatchStrip::showButtons(const BatchButtonsState& state) {
    if (control_.isRunning()) return;
    // Set before the test for a tool, so a default state (no tool) also hides the legends.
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
    // Measured again after the new titles and counts are in, since another tool's texts may need
    // more or less room.
    keepTextsWhole();
}
