#pragma once

// The tool category control: one segment per registered tool panel (search,
// swap, move/copy/collect, rename) over a stack of the panels: choosing a
// segment shows its panel. Which tool a segment means also depends on the
// panel's own sub-setting; that choice and what a switch resets are the
// caller's, told through segmentChosen (ToolChosenBySegment gives the tool).

#include <QList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class QPushButton;

class ToolsCategoryControl : public QWidget {
    Q_OBJECT

public:
    struct Segment {
        QString title;
        QString name;              // the segment button's object name
        QWidget* panel = nullptr;  // null: an empty frame stands in
    };

    // The segments in their order; the first is chosen.
    explicit ToolsCategoryControl(const QList<Segment>& segments, QWidget* parent = nullptr);

    int segmentCount() const { return static_cast<int>(segments_.size()); }
    int selectedSegment() const;
    // Selects the segment and shows its panel without telling anyone.
    void setSelectedSegment(int segment);
    // No segment looks chosen; the shown panel stays.
    void clearSelectedSegment();
    QPushButton* segmentButton(int segment) const { return segments_.value(segment); }
    QStackedWidget* panels() const { return stack_; }
    QWidget* panel(int segment) const;
    // Puts `widget` at the end of the segments' row.
    void addToSegmentRow(QWidget* widget);

signals:
    void segmentChosen(int segment);

private:
    void fitToShownPanel();

    QButtonGroup* group_ = nullptr;
    QHBoxLayout* segmentRow_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QList<QPushButton*> segments_;
};
