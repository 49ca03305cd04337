#pragma once

// A row of filter buttons of which one is chosen: its title takes the
// accent colour and a line under it shows, the others are in the label
// colour without a line. The status filter (All, OK, Missing, Modified)
// and the page filter (All, range) are both such rows.

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

class ToolsFilterButtons : public QWidget {
    Q_OBJECT

public:
    explicit ToolsFilterButtons(const QStringList& titles, QWidget* parent = nullptr);

    // The status buttons: All, OK, Missing, Modified (values 0-3).
    static ToolsFilterButtons* makeShowWhatButtons(QWidget* parent = nullptr);
    // The page buttons: All and the range (values 0, 1).
    static ToolsFilterButtons* makeShowPagesButtons(QWidget* parent = nullptr);

    int chosen() const { return chosen_; }
    // Shows `index` as chosen without telling anyone (a control load).
    void setChosen(int index);
    QPushButton* button(int index) const { return buttons_.value(index); }
    QWidget* lineHighlight(int index) const { return lines_.value(index); }

signals:
    // The user chose `index`; it already shows as chosen.
    void chosenByUser(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLooks();

    QList<QPushButton*> buttons_;
    QList<QWidget*> lines_;
    int chosen_ = 0;
};
