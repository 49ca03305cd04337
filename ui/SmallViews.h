// Small view helpers of the window: an integer input check and the info
// panel's hover.
#pragma once

#include "platform/Result.h"

#include <QLabel>
#include <QPointer>
#include <QValidator>
#include <QWidget>

// Integer input between a minimum and a maximum; a refused edit beeps.
class NumberFormatterSubclass : public QValidator {
    Q_OBJECT

public:
    NumberFormatterSubclass(qint64 minimum, qint64 maximum, QObject* parent = nullptr);

    qint64 minimum() const { return minimum_; }
    qint64 maximum() const { return maximum_; }

    // One edit from `original` to `partial`: the characters inserted are those
    // from the old selection start to the new one. A refusal is an EINVAL
    // failure saying why.
    Result<void> isPartialStringValid(const QString& partial, int proposedSelectionStart, const QString& original,
                                      int originalSelectionStart) const;

    // For a line edit: the edit that produced `input` from the last accepted text.
    State validate(QString& input, int& pos) const override;

private:
    qint64 minimum_;
    qint64 maximum_;
    mutable QString accepted_;
};

// Clears the full-size thumbnail when the pointer comes back over its button,
// and keeps the full-size window floating above the others.
class ThumbHover : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Call once the outlets are set.
    void awakeFromNib();

    QPointer<QWidget> fullSizeThumbnailButton;
    QPointer<QWidget> fullSizeThumbnailWindow;
    QPointer<QLabel> fullSizeThumbnailView;
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> leftPanelOutlet;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mouseEntered();
};
