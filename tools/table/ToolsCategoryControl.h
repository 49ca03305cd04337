#pragma once

// The four-segment tool category control (search, swap, move/copy/collect,
// rename) over a stack of the four tool panels: choosing a segment shows
// its panel. Which tool a segment means also depends on the panel's own
// sub-setting; that choice and what a switch resets are the caller's,
// told through segmentChosen (ToolTypeForCategory gives the tool).

#include <QWidget>

#include <array>

class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class QPushButton;

class ToolsCategoryControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSegments = 4;

    // `panels` holds the four panels in segment order (any may be null:
    // an empty frame stands in until the panel exists).
    explicit ToolsCategoryControl(const std::array<QWidget*, kSegments>& panels = {}, QWidget* parent = nullptr);

    int selectedSegment() const;
    // Selects the segment and shows its panel without telling anyone.
    void setSelectedSegment(int segment);
    // No segment looks chosen; the shown panel stays.
    void clearSelectedSegment();
    QPushButton* segmentButton(int segment) const { return segments_[static_cast<size_t>(segment)]; }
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
    std::array<QPushButton*, kSegments> segments_{};
};
