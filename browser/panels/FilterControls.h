// The filter controls of the browser: the find field, the status pop-up and
// the page-range popover with its From and To pop-ups and summary line, one
// per window. Each action sets the session's filter state and has the
// inventory filter and sort the display list again, which the views follow.
// The window's rebuild resets them through its signals (see
// BrowserControllers). Main thread only.
#pragma once

#include <QFrame>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class PictureInventory;
struct HostGroups;

// The summary beside the pages button: "All pages" or "from – to" (1-based),
// with "; master" when master-page pictures are shown.
QString PagesShortSummaryText(long showPagesType, long fromPage, long toPage, bool showMasterPages);

class FilterControls : public QObject {
    Q_OBJECT
public:
    // Attaches to `window` (see attach); the find field becomes the
    // inventory's find text. The host gives the layout's page count.
    FilterControls(QWidget* window, PictureInventory& inventory, const HostGroups& host, QObject* parent = nullptr);
    ~FilterControls() override;

    // Finds the controls in `window` by object name, builds the pages popover
    // and wires the actions; the find field becomes the display filter's find
    // text. A later call replaces the earlier window's wiring.
    void attach(QWidget* window);

    // Loading the controls at every rebuild: status back to all, page range
    // back to all pages, fresh page pop-ups and summary. Runs no follow-ups.
    void loadFilterControls();
    // Empties the find field without filtering again.
    void resetFindInListField();

    // Actions.
    void findInListTextFieldAction();
    void filterByStatusPopUpAction();
    void loadPagePopUps();
    void fromPagePopUpAction();
    void toPageAction();
    void allPagesButtonAction();
    void fromPagesButtonAction();
    void togglePagesPopover();
    void setPagesShortSummaryField();

    QFrame* pagesPopover() const { return pagesPopover_; }

private:
    void buildPagesPopover(QWidget* window);
    void connectActions();
    // Colours and symbols of the two page choices, and the pop-ups' state.
    void showPagesChoice(long showPagesType);
    void rebuildAfterFilterChange();

    PictureInventory& inventory_;
    const HostGroups& host_;
    QPointer<QWidget> window_;
    QPointer<QLineEdit> findInListTextField_;
    QPointer<QComboBox> filterByStatusPopUp_;
    QPointer<QAbstractButton> pagesSettingsButton_;
    QPointer<QLabel> pagesShortSummaryField_;
    QPointer<QFrame> pagesPopover_;
    QPointer<QAbstractButton> pagesPopoverCloseButton_;
    QPointer<QAbstractButton> allPagesButton_;
    QPointer<QAbstractButton> fromPagesButton_;
    QPointer<QAbstractButton> allPagesCheckedButton_;
    QPointer<QAbstractButton> fromPagesCheckedButton_;
    QPointer<QComboBox> fromPagePopUp_;
    QPointer<QComboBox> toPagePopUp_;
    std::vector<QMetaObject::Connection> connections_;
};
