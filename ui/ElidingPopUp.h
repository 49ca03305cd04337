// A pop-up whose closed face shortens a title too long for it with an
// ellipsis, as a narrow pop-up does on the desktop, instead of cutting the
// title off mid-letter.
#pragma once

#include <QComboBox>

class ElidingPopUp : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};
