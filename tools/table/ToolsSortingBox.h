#pragma once

// The tools list's sort controls: the key pull-down (document order,
// folder, format, file name, colour model, page, status, volume; the item
// index is `toolsSortingType`) and the order button, an arrow pointing
// down for ascending and up for descending. The controls only show and
// report; storing the choice and the rebuild are the caller's.

#include <QWidget>

class QComboBox;
class QToolButton;

class ToolsSortingBox : public QWidget {
    Q_OBJECT

public:
    explicit ToolsSortingBox(QWidget* parent = nullptr);

    // Shows the stored choice without telling anyone.
    void load(long sortingType, long sortingOrder);
    QToolButton* sortOrderButton() const { return order_; }

signals:
    void sortingTypeChosen(long sortingType);
    void sortOrderToggled();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showOrder();

    QComboBox* pullDown_ = nullptr;
    QToolButton* order_ = nullptr;
    long sortingOrder_ = 0;
};
