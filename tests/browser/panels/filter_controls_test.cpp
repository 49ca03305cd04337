// The filter controls, driven through the window's interface definition with
// a fake host page count, recording the inventory's notices.
#include "BrowserTestSupport.h"
#include "DefaultSettingsScope.h"
#include "browser/panels/FilterControls.h"
#include "core/DisplayFilter.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "core/host/HostAccess.h"
#include "core/host/HostGroups.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "ui/Appearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QUiLoader>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The host's current layout and its page count.
namespace fakehost {
// The fake accepts no other layout, so the controls must pass on the one they got from
// LayoutOfDoc.
constexpr XTLayoutRef kLayout = 7;
// Shared by all tests in the process, which is why SetUp sets it again through usePageCount.
int16_t pageCount = 1;
// When false, PageCount reports success but leaves the output untouched, so the caller's own
// starting value decides the result.
bool writesPageCount = true;

XTDocId CurrentDocId() {
    return 0;
}
// Document 0 is the one CurrentDocId returns; another ID is refused with the output left alone.
XTError LayoutOfDoc(XTDocId doc, XTLayoutRef* out) {
    if (doc != 0) return XT_ERR_PARAM;
    *out = kLayout;
    return 0;
}
XTError PageCount(XTLayoutRef layout, int16_t* out) {
    if (layout != kLayout) return XT_ERR_PARAM;
    if (writesPageCount) *out = pageCount;
    return 0;
}
// The host's function tables, filled by position. Entries the fake does not serve are null.
const XTDocumentsGroup documents = {{XT_GROUP_DOCUMENTS}, CurrentDocId, LayoutOfDoc, nullptr, nullptr, nullptr};
const XTPagesGroup pages = {{XT_GROUP_PAGES}, PageCount, nullptr};
}  // namespace fakehost

// The window's interface definition as checked in.
QString InterfaceDefinitionInSourceTree() {
    // The macro has to expand to a string literal, as it is joined to the path at compile time.
    return QStringLiteral(LUMORA_SOURCE_DIR "/resources/plugin/Lumora.ui");
}

QStringList Items(const QComboBox* popUp) {
    QStringList items;
    for (int i = 0; i < popUp->count(); ++i) items << popUp->itemText(i);
    return items;
}

// Runs the real window definition against the fake host and notes each inventory notice by name in
// calls, so tests can check both the number and the order of notices.
class FilterControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        browser_test::App();
        listener = std::make_unique<QObject>();
        QObject::connect(&inventory, &PictureInventory::selectionChanged, listener.get(),
                         [this] { calls << "deselect"; });
        QObject::connect(&inventory, &PictureInventory::rebuilt, listener.get(), [this] { calls << "rebuilt"; });
        // Has to come before the controls are loaded, because loading asks the host for its page
        // count. Six pages give the pop-ups the indexes 0 to 5.
        usePageCount(6);

        QFile file(InterfaceDefinitionInSourceTree());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        window.reset(QUiLoader().load(&file));
        ASSERT_TRUE(window);
        filters = std::make_unique<FilterControls>(window.get(), inventory, host);
        controls().loadFilterControls();
        // Each test starts with an empty record, whatever the setup itself caused.
        calls.clear();
    }
    // The popover is hidden while its controls still exist, and the controls go before the window
    // whose widgets they work on.
    void TearDown() override {
        if (controls().pagesPopover()) controls().pagesPopover()->hide();
        filters.reset();
        window.reset();
        listener.reset();
    }

    FilterControls& controls() const { return *filters; }
    // Sets the fake's answer and also connects the host tables, so a call here gives the controls
    // a host to ask.
    void usePageCount(int16_t count, bool written = true) {
        fakehost::pageCount = count;
        fakehost::writesPageCount = written;
        host.xtdoc_funchndl = &fakehost::documents;
        host.xtpage_funchndl = &fakehost::pages;
    }
    // Looks in the window first and then in the popover, whose widgets may no longer be below the
    // window. A name found in neither place is reported as a failure with that name.
    template <typename T>
    T* widget(const char* name) const {
        QWidget* popover = controls().pagesPopover();
        T* found = window->findChild<T*>(name);
        if (!found && popover) found = popover->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    QComboBox* fromPopUp() const { return widget<QComboBox>("fromPagePopUp"); }
    QComboBox* toPopUp() const { return widget<QComboBox>("toPagePopUp"); }
    QString summary() const { return widget<QLabel>("pagesShortSummaryField")->text(); }
    // The symbol's name is kept as a property on the button, which lets the tests compare names
    // instead of pixels.
    static QString symbolOf(const QAbstractButton* button) { return button->property("symbolName").toString(); }
    static QColor textColorOf(const QWidget* w) { return w->palette().color(QPalette::ButtonText); }

    // Declared first, so the default settings are in place before the other members are built and
    // last until they are gone.
    DefaultSettingsScope settings;
    PictureInventory inventory;
    HostGroups host;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<FilterControls> filters;
    QStringList calls;
    // The notices one filter change must cause, in this order. Tests add up one copy for each
    // change they make.
    const QStringList kFollowUps = {"deselect", "rebuilt"};
    std::unique_ptr<QObject> listener;  // the inventory's notices reach `calls` while it lives
};

// From and to are page indexes counted from zero, while the text counts from one: 2 and 4 read "3
// – 5". With all pages chosen they are ignored. The master suffix goes with either choice.
TEST(PagesShortSummary, TextsForEachChoice) {
    struct Case {
        long type, from, to;
        bool master;
        QString text;
    };
    const Case cases[] = {
        {PageFilterAllPages, 2, 4, false, "All pages"},
        {PageFilterAllPages, 0, 0, true, "All pages; master"},
        {PageFilterRange, 2, 4, false, "3 \u2013 5"},
        {PageFilterRange, 0, 0, true, "1 \u2013 1; master"},
    };
    for (const Case& c : cases) EXPECT_EQ(PagesShortSummaryText(c.type, c.from, c.to, c.master), c.text);
}

TEST_F(FilterControlsTest, LoadPagePopUpsListsTheHostPagesAndStartsAtPageOne) {
    struct Case {
        int16_t hostCount;
        bool written;
        QStringList items;
    };
    const Case cases[] = {
        {3, true, {"1", "2", "3"}},
        {9, false, {"1"}},  // the host leaves the count as it found it
        {0, true, {}},
        {-2, true, {}},
    };
    for (const Case& c : cases) {
        usePageCount(c.hostCount, c.written);
        // Old values that loading must overwrite with 0, even when the pop-ups end up empty.
        inventory.showFromPage = 2;
        inventory.showToPage = 4;
        controls().loadPagePopUps();
        EXPECT_EQ(Items(fromPopUp()), c.items) << c.hostCount;
        EXPECT_EQ(Items(toPopUp()), c.items) << c.hostCount;
        // A combo box without items has the current index -1, so zero and negative page counts
        // leave nothing chosen.
        EXPECT_EQ(fromPopUp()->currentIndex(), c.items.isEmpty() ? -1 : 0);
        EXPECT_EQ(toPopUp()->currentIndex(), c.items.isEmpty() ? -1 : 0);
        EXPECT_EQ(inventory.showFromPage, 0);
        EXPECT_EQ(inventory.showToPage, 0);
    }

    // The fake is still set to -2 pages, so the single item shows that its count was not used.
    ClearHostHandles(host);  // no host to ask: one page
    controls().loadPagePopUps();
    EXPECT_EQ(Items(fromPopUp()), QStringList{"1"});
}

// The two ends may never cross: the end just chosen wins and the other one follows it.
TEST_F(FilterControlsTest, FromBeyondToMovesToAndToBelowFromMovesFrom) {
    // Switches to the range so that the summary shows it; the notices this causes are then
    // dropped.
    widget<QAbstractButton>("fromPagesButton")->click();
    calls.clear();

    toPopUp()->setCurrentIndex(2);
    // Setting the index from code does not send activated, which stands for a choice by the user,
    // so the tests send it themselves.
    emit toPopUp()->activated(2);
    EXPECT_EQ(inventory.showToPage, 2);
    EXPECT_EQ(inventory.showFromPage, 0);

    fromPopUp()->setCurrentIndex(4);
    // From moves to 4 while To is at 2, so To follows to 4 and the summary reads "5 – 5".
    emit fromPopUp()->activated(4);
    EXPECT_EQ(inventory.showFromPage, 4);
    EXPECT_EQ(inventory.showToPage, 4);
    EXPECT_EQ(toPopUp()->currentIndex(), 4);
    EXPECT_EQ(summary(), "5 \u2013 5; master");

    toPopUp()->setCurrentIndex(1);
    // The opposite case: To drops to 1 below From at 4, and From comes down with it.
    emit toPopUp()->activated(1);
    EXPECT_EQ(inventory.showToPage, 1);
    EXPECT_EQ(inventory.showFromPage, 1);
    EXPECT_EQ(fromPopUp()->currentIndex(), 1);
    EXPECT_EQ(summary(), "2 \u2013 2; master");

    // A From page at or below To leaves To alone.
    fromPopUp()->setCurrentIndex(0);
    emit fromPopUp()->activated(0);
    EXPECT_EQ(inventory.showToPage, 1);
    // Four choices give four pairs of notices; moving the other end along adds none.
    EXPECT_EQ(calls, kFollowUps + kFollowUps + kFollowUps + kFollowUps);
}

TEST_F(FilterControlsTest, PageChoiceButtonsSwitchTheRangeOnAndOff) {
    // With master pages off the summaries carry no suffix.
    LumoraGlobals::getPreferencesValue().insert(SettingsKey::showMasterPagePictures, false);
    // Each choice has a text button and a check mark button. One of each kind is clicked below,
    // and both kinds must show the result.
    auto* all = widget<QAbstractButton>("allPagesButton");
    auto* from = widget<QAbstractButton>("fromPagesButton");
    auto* allCheck = widget<QAbstractButton>("allPagesCheckedButton");
    auto* fromCheck = widget<QAbstractButton>("fromPagesCheckedButton");
    // Taken from the window's own palette, so the comparison holds in light and dark appearance.
    const QColor accent = colorForButton(window->palette());
    const QColor label = labelColor(window->palette());

    fromCheck->click();
    EXPECT_EQ(inventory.showPagesType, PageFilterRange);
    EXPECT_TRUE(fromPopUp()->isEnabled());
    EXPECT_TRUE(toPopUp()->isEnabled());
    EXPECT_EQ(symbolOf(fromCheck), "checkmark.circle.fill");
    EXPECT_EQ(symbolOf(allCheck), "circle");
    EXPECT_EQ(textColorOf(from), accent);
    EXPECT_EQ(textColorOf(all), label);
    EXPECT_EQ(summary(), "1 \u2013 1");

    // Going back to all pages disables both pop-ups and swaps the marks and colours.
    all->click();
    EXPECT_EQ(inventory.showPagesType, PageFilterAllPages);
    EXPECT_FALSE(fromPopUp()->isEnabled());
    EXPECT_FALSE(toPopUp()->isEnabled());
    EXPECT_EQ(symbolOf(allCheck), "checkmark.circle.fill");
    EXPECT_EQ(symbolOf(fromCheck), "circle");
    EXPECT_EQ(textColorOf(all), accent);
    EXPECT_EQ(textColorOf(from), label);
    EXPECT_EQ(summary(), "All pages");
    EXPECT_EQ(calls, kFollowUps + kFollowUps);
}

// The pop-up has seven rows: a title, "All Pictures", a separator and four more choices. The
// filter values equal the row numbers, so one constant serves as index and as filter.
TEST_F(FilterControlsTest, StatusPopUpSetsTheFilterAndOffersOnlyRealChoices) {
    auto* popUp = widget<QComboBox>("filterByStatusPopUp");
    // Whether a single row can be chosen is known to the item model, not to the combo box.
    auto* model = qobject_cast<QStandardItemModel*>(popUp->model());
    ASSERT_TRUE(model);
    ASSERT_EQ(popUp->count(), 7);
    EXPECT_FALSE(model->item(0)->isEnabled());  // title
    EXPECT_FALSE(model->item(2)->isEnabled());  // separator
    EXPECT_EQ(popUp->itemText(1), "All Pictures");
    for (int i : {1, 3, 4, 5, 6}) EXPECT_TRUE(model->item(i)->isEnabled()) << i;

    popUp->setCurrentIndex(StatusFilterMissingOnly);
    emit popUp->activated(StatusFilterMissingOnly);
    EXPECT_EQ(inventory.filterByStatusType, StatusFilterMissingOnly);
    EXPECT_EQ(popUp->currentText(), "Missing only");
    EXPECT_EQ(calls, kFollowUps);

    // A re-attach to the same window neither adds items nor doubles the actions.
    controls().attach(window.get());
    EXPECT_EQ(popUp->count(), 7);
    calls.clear();
    emit popUp->activated(StatusFilterMissingOnly);
    // A second connection to the same pop-up would make this four notices.
    EXPECT_EQ(calls, kFollowUps);
}

TEST_F(FilterControlsTest, TypingInTheFindFieldFiltersTheDisplayList) {
    inventory.fullPicList.resize(3);
    const char* names[] = {"Alpha.tif", "beta.tif", "ALPHABET.eps"};
    // IDs start at 1, so the checks below can tell which records were kept.
    for (long i = 0; i < 3; ++i) {
        inventory.fullPicList[size_t(i)].pictureID = i + 1;
        inventory.fullPicList[size_t(i)].fileNameString = names[i];
    }
    inventory.fullPicCount = 3;

    auto* field = widget<QLineEdit>("findInListTextField");
    field->setText("alpha");
    // As with the pop-ups, setText does not send the signal for typing. "alpha" must match
    // "Alpha.tif" and "ALPHABET.eps" whatever the case, and their order must stay the same.
    emit field->textEdited(field->text());
    ASSERT_EQ(inventory.displayPicCount, 2);
    EXPECT_EQ(inventory.displayPicList[0].pictureID, 1);
    EXPECT_EQ(inventory.displayPicList[1].pictureID, 3);
    EXPECT_EQ(calls, kFollowUps);

    // Clearing the field from code filters nothing by itself; the next build shows all.
    calls.clear();
    // Has to clear the search text that the build uses as well as the visible field, or the build
    // below would still find two pictures.
    controls().resetFindInListField();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    buildDisplayPictureList(inventory);
    EXPECT_EQ(inventory.displayPicCount, 3);
}

TEST_F(FilterControlsTest, LoadFilterControlsReturnsEveryFilterToAll) {
    auto* status = widget<QComboBox>("filterByStatusPopUp");
    status->setCurrentIndex(StatusFilterOKOnly);
    emit status->activated(StatusFilterOKOnly);
    widget<QAbstractButton>("fromPagesButton")->click();
    toPopUp()->setCurrentIndex(3);
    emit toPopUp()->activated(3);
    // The chosen To page has index 3, which no longer exists once the host has two pages.
    usePageCount(2);
    calls.clear();

    controls().loadFilterControls();
    EXPECT_EQ(inventory.filterByStatusType, StatusFilterAll);
    EXPECT_EQ(status->currentIndex(), StatusFilterAll);
    EXPECT_EQ(inventory.showPagesType, PageFilterAllPages);
    EXPECT_EQ(inventory.showToPage, 0);
    EXPECT_EQ(Items(toPopUp()), (QStringList{"1", "2"}));
    EXPECT_FALSE(fromPopUp()->isEnabled());
    EXPECT_EQ(summary(), "All pages; master");
    // Loading changes the filters silently, so it neither deselects nor rebuilds the list.
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FilterControlsTest, PagesButtonTogglesThePopoverBelowIt) {
    // A widget counts as visible only while its parents are shown, and the position check needs
    // the window on screen.
    window->show();
    QFrame* popover = controls().pagesPopover();
    ASSERT_TRUE(popover);
    auto* button = widget<QAbstractButton>("pagesSettingsButton");

    button->click();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_TRUE(widget<QAbstractButton>("pagesPopoverCloseButton")->isVisible());
    // Below the button; the platform may add a frame margin of a few pixels.
    const int buttonBottom = button->mapToGlobal(QPoint(0, button->height())).y();
    EXPECT_NEAR(popover->geometry().top(), buttonBottom, 4);

    // Called directly, it must close a popover that the button opened.
    controls().togglePagesPopover();
    EXPECT_FALSE(popover->isVisible());

    button->click();
    widget<QAbstractButton>("pagesPopoverCloseButton")->click();
    EXPECT_FALSE(popover->isVisible());
    // Opening and closing the popover leaves the filters alone, so the inventory sends no notices.
    EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
