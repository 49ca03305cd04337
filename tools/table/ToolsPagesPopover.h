#pragma once

// The page range pop-up of the tools list: "from" and "to" page pop-ups
// (item i is page i + 1) and the master-pages check box, opened by the
// pages button beside the page filter and shown under it. The controls
// only show and report; the range rule (from ≤ to), the setting and the
// rebuild are the caller's.

#include "tools/table/ToolsPictureList.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QToolButton;

class ToolsPagesPopover : public QFrame {
    Q_OBJECT

public:
    explicit ToolsPagesPopover(QWidget* parent = nullptr);

    // One item per page of the layout ("1" … "count", none for a count of
    // 0 or less), both on the first item.
    void loadPages(long pageCount);
    // Shows the range and the master-page choice without telling anyone.
    void showRange(PageRange range);
    void showIncludeMasterPages(bool include);
    // Opens under `button`, or closes when open.
    void toggleBelow(QWidget* button);

    QComboBox* fromPagePopUp() const { return from_; }
    QComboBox* toPagePopUp() const { return to_; }
    QCheckBox* includeMasterPagesButton() const { return masters_; }
    QToolButton* closeButton() const { return close_; }

signals:
    void fromPageChosen(long index);
    void toPageChosen(long index);
    void includeMasterPagesToggled();

private:
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QCheckBox* masters_ = nullptr;
    QToolButton* close_ = nullptr;
};
