#pragma once

// The batch area under the tools table: Relink All and Relink Selected with
// their count texts, the found-files legend, the progress and the status
// text. While a batch runs, the pressed button reads "Cancel" and cancels
// it; the other is disabled. Starting a batch (consent, dispatch) is the
// caller's, on relinkAllRequested / relinkSelectedRequested. The strip
// keeps its height whatever it shows, so a button never moves from under
// the pointer when a batch starts or ends.

#include "tools/batch/ToolsBatchState.h"

#include <QWidget>

class ToolsBatchButton;
class QLabel;
class QProgressBar;
class ToolsBatchControl;

class ToolsBatchStrip : public QWidget {
    Q_OBJECT

public:
    explicit ToolsBatchStrip(ToolsBatchControl& control, QWidget* parent = nullptr);

    // The idle state of both buttons (updateReadyToRelinkControls); ignored
    // while a batch runs, and titles and counts are kept for no tool.
    void showButtons(const BatchButtonsState& state);
    // Both buttons off with empty count texts, until the next showButtons.
    void disableButtons();

    ToolsBatchButton* relinkAllButton() const { return relinkAll_; }
    ToolsBatchButton* relinkSelectedButton() const { return relinkSelected_; }
    QLabel* relinkAllReadyCount() const { return allCount_; }
    QLabel* relinkSelectedReadyCount() const { return selectedCount_; }
    QWidget* foundLegendsView() const { return legends_; }
    QProgressBar* progressIndicator() const { return progress_; }
    QLabel* statusTextField() const { return status_; }

signals:
    void relinkAllRequested();
    void relinkSelectedRequested();
    // The batch has ended and the strip shows its end text: recount now.
    void batchEnded();

private:
    void pressed(bool all);
    void batchStarted();
    void batchFinished(const QString& text);
    void keepTextsWhole();

    ToolsBatchControl& control_;
    ToolsBatchButton* relinkAll_ = nullptr;
    ToolsBatchButton* relinkSelected_ = nullptr;
    QLabel* allCount_ = nullptr;
    QLabel* selectedCount_ = nullptr;
    QWidget* legends_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    bool lastPressedAll_ = true;
};
