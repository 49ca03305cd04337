#pragma once

// A pop-up button that, while it holds one item, neither shows its arrow
// nor opens: the row's single found file is a label, several are a choice.

#include <QComboBox>

class SingleItemPopUpButton : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
    // The chosen item's title does not fit and is drawn shortened.
    bool isTitleCut() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
