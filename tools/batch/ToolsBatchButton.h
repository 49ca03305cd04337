#pragma once

// A batch button whose title may carry a symbol character (the mark at the
// end of "Relink Selected"): the rounded button draws the text, and this one
// draws the symbol in the title's colour where the character stands.

#include "ui/CustomButtons.h"

class ToolsBatchButton : public CustomRoundedButton {
    Q_OBJECT

public:
    explicit ToolsBatchButton(const QString& title = QString(), QWidget* parent = nullptr);

    // The title as given, symbol characters included.
    QString title() const { return title_; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};
