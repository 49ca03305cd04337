/*
 * Checks the list of applications offered for opening pictures, and the plans and launches that
 * follow from it. The list works directly on a vector of path and flag entries, while the
 * open-with type and the entry count live in the settings, so tests prepare both, run one
 * operation and compare both. Opening is tested in two stages: a plan picks the files and notes
 * whether any were left out, then an action runs the plan and reports trouble at most once.
 */
#include "RootSettings.h"
#include "browser/model/OpenWithList.h"
#include "browser/model/PictureOpening.h"
#include "core/settings/SettingsKeys.h"
#include "platform/Applications.h"

#include "DefaultSettingsScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Uses the keys of the stored form, so a test can fill the list without calling the operations it
// is about to check.
QVariantMap entry(const QString& path, bool flagged) {
    return {{kOpenWithPathKey, path}, {kOpenWithSelectedKey, flagged}};
}

// Numbers the paths from 0, so a path tells the original index of its entry even after others were
// dropped.
QVariantList numberedEntries(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i) list.append(entry(QString("/apps/%1.desktop").arg(i), false));
    return list;
}

// list_ works on entries_ itself: tests assign entries_ after construction and list_ reports the
// new content. Both entries_ and settings_ must therefore be declared before it.
class OpenWithListTest : public ::testing::Test {
protected:
    DefaultSettingsScope scope_;
    PreferenceAccess settings_{lumora_test::RootSettings()};
    QVariantList entries_;
    OpenWithList list_{entries_, settings_};

    // Reads through list_ with indices from 0, whereas rows passed to its operations count from 1.
    QStringList paths() const {
        QStringList result;
        for (int i = 0; i < list_.count(); ++i) result << list_.path(i);
        return result;
    }
    QList<bool> flags() const {
        QList<bool> result;
        for (int i = 0; i < list_.count(); ++i) result << list_.isFlagged(i);
        return result;
    }
};

TEST_F(OpenWithListTest, ListOperations) {
    struct Case {
        const char* name;
        QVariantList before;
        long typeBefore;
        std::function<void(OpenWithList&)> operation;
        QStringList pathsAfter;
        QList<bool> flagsAfter;
        long typeAfter;
        // With type 0 the row is 0. With type 1 it is the flagged entry's index plus one, or -1 if
        // no entry is flagged.
        int rowAfter;
    };
    const QString a = "/apps/a.desktop", b = "/apps/b.desktop", c = "/apps/c.desktop";
    // Rows are one above the index, so remove(2) takes the entry at index 1. Row 0 removes nothing
    // but still clears the flags and sets the type to 0, while row -1 clears the flags and keeps
    // the type.
    const QList<Case> cases = {
        {"seed once",
         {},
         0,
         [&](OpenWithList& l) {
             // Seeding flags the last entry, yet the type stays 0, so row 0 is still the one to
             // select.
             l.seedOnce({a, b, c});
         },
         {a, b, c},
         {false, false, true},
         0,
         0},
        {"seed again changes nothing",
         {},
         0,
         [&](OpenWithList& l) {
             l.seedOnce({a});
             // Empties the list before the second seeding. The list must stay empty, so it is not
             // emptiness that decides whether to seed.
             l.remove(1);
             l.seedOnce({a, b});
         },
         {},
         {},
         0,
         0},
        {"add existing path flags it, adds nothing",
         {entry(a, false), entry(b, true)},
         0,
         [&](OpenWithList& l) { l.add(a); },
         {a, b},
         {true, false},
         1,
         1},
        {"add new path appends flagged",
         {entry(a, true)},
         0,
         [&](OpenWithList& l) { l.add(b); },
         {a, b},
         {false, true},
         1,
         2},
        {"remove flagged entry returns to default",
         {entry(a, false), entry(b, true), entry(c, false)},
         1,
         [&](OpenWithList& l) { l.remove(2); },
         {a, c},
         {false, false},
         0,
         0},
        {"remove with row 0 removes nothing",
         {entry(a, true)},
         1,
         [&](OpenWithList& l) { l.remove(0); },
         {a},
         {false},
         0,
         0},
        {"choose row 2",
         {entry(a, true), entry(b, false)},
         0,
         [&](OpenWithList& l) { l.choose(2); },
         {a, b},
         {false, true},
         1,
         2},
        {"choose no row flags nothing",
         {entry(a, true)},
         1,
         [&](OpenWithList& l) { l.choose(-1); },
         {a},
         {false},
         1,
         -1},
        {"validation drops vanished flagged entry; type stays",
         {entry(a, false), entry(b, true), entry(c, false), entry(b, true)},
         1,
         [&](OpenWithList& l) { l.validate([&](const QString& p) { return p != b; }); },
         {a, c},
         {false, false},
         1,
         -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        entries_ = test.before;
        // All cases share one settings store, so each value an operation may have changed is set
        // again; otherwise one case would affect the next.
        settings_.set(SettingsKey::openWithIsDefaultPreferences, true);
        settings_.set(SettingsKey::openWithType, test.typeBefore);
        settings_.set(SettingsKey::postAppCount, test.before.size());
        test.operation(list_);
        EXPECT_EQ(paths(), test.pathsAfter);
        EXPECT_EQ(flags(), test.flagsAfter);
        EXPECT_EQ(list_.openWithType(), test.typeAfter);
        EXPECT_EQ(list_.rowToSelect(), test.rowAfter);
        // The stored count must follow the list after every operation, including those that add or
        // remove nothing.
        EXPECT_EQ(settings_.get(SettingsKey::postAppCount), list_.count());
    }
}

TEST_F(OpenWithListTest, TheThousandAndFirstDropsTheOldest) {
    entries_ = numberedEntries(OpenWithList::kMaximumEntries);
    list_.add("/apps/new.desktop");
    // Fatal on failure, because the index 999 read below needs a full list.
    ASSERT_EQ(list_.count(), OpenWithList::kMaximumEntries);
    EXPECT_EQ(list_.path(0), "/apps/1.desktop");
    EXPECT_EQ(list_.path(999), "/apps/new.desktop");
    // The new entry sits at index 999, which is row 1000.
    EXPECT_EQ(list_.rowToSelect(), 1000);

    list_.add("/apps/500.desktop");  // already listed: nothing dropped
    EXPECT_EQ(list_.count(), OpenWithList::kMaximumEntries);
    EXPECT_EQ(list_.path(0), "/apps/1.desktop");
    // Dropping entry 0 moved 500.desktop from index 500 to 499, so its row is now 500.
    EXPECT_EQ(list_.rowToSelect(), 500);
}

TEST_F(OpenWithListTest, PanelState) {
    // The caller supplies the display name. Upper case makes the result "A" for /a.desktop, which
    // shows that the summary came from this function and not from the path.
    const auto nameOf = [](const QString& path) { return QFileInfo(path).completeBaseName().toUpper(); };
    struct Case {
        const char* name;
        QVariantList entries;
        long type;
        int selectedRow;
        bool pictures;
        OpenWithPanelState expected;
    };
    // The expected values are Open enabled, Remove enabled and the summary. Open needs selected
    // pictures and, for type 1, a flagged entry as well.
    const QList<Case> cases = {
        {"default app", {entry("/a.desktop", false)}, 0, 0, true, {true, false, "Default App"}},
        {"nothing selected in the browser", {}, 0, 0, false, {false, false, "Default App"}},
        {"listed application", {entry("/a.desktop", true)}, 1, 1, true, {true, true, "A"}},
        // The flagged application was removed: Open would do nothing.
        {"listed type, nothing flagged", {entry("/a.desktop", false)}, 1, -1, true, {false, false, ""}},
        {"listed type, empty list", {}, 1, -1, true, {false, false, ""}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        entries_ = test.entries;
        settings_.set(SettingsKey::openWithType, test.type);
        const OpenWithPanelState state = list_.panelState(test.selectedRow, test.pictures, nameOf);
        EXPECT_EQ(state.openEnabled, test.expected.openEnabled);
        EXPECT_EQ(state.removeEnabled, test.expected.removeEnabled);
        EXPECT_EQ(state.summary, test.expected.summary);
    }
}

TEST_F(OpenWithListTest, ValidationOverDesktopEntriesDropsGoneAndTrashed) {
    QTemporaryDir dir;
    const QString trash = dir.path() + "/Trash";
    QDir().mkpath(trash + "/files");
    // Both files get the same valid content, so only their location can tell them apart.
    const QByteArray body = "[Desktop Entry]\nType=Application\nName=X\nExec=true %f\n";
    const QString kept = dir.path() + "/kept.desktop", gone = dir.path() + "/gone.desktop",
                  trashed = trash + "/files/trashed.desktop";
    // Each file is closed when it leaves the loop body, so its content is on disk before
    // validation. The gone path is never written.
    for (const QString& path : {kept, trashed}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    // Names the temporary folder as the home trash, so the result does not depend on the trash of
    // the user running the test.
    platform::TrashLocations where;
    where.homeTrash = trash;
    where.volumeTopDir = [](const QString&) { return QString(); };
    entries_ = {entry(gone, false), entry(trashed, true), entry(kept, false)};
    // The result is the number of entries dropped: two of three.
    EXPECT_EQ(list_.validate([&](const QString& p) { return platform::isApplicationReferenceValid(p, where); }), 2);
    EXPECT_EQ(paths(), QStringList{kept});
}

// Derives the flag for a default application from the path, so passing an empty path is enough to
// make a picture without one.
PicInfo picture(long status, long internalType, const QString& path, const QString& defaultApp = "/apps/v.desktop") {
    PicInfo info;
    info.pictureStatus = status;
    info.pictureInternalType = internalType;
    info.filePathString = path;
    info.hasDefaultApplication = !defaultApp.isEmpty();
    info.defaultApplicationFullPath = defaultApp;
    return info;
}

TEST(PictureOpeningTest, PlansSkipWhatCannotBeOpened) {
    const QList<PicInfo> selected = {
        picture(PictureStatusOK, 1, "/p/ok.jpg"),        picture(PictureStatusMissing, 1, "/p/missing.jpg"),
        picture(PictureStatusEmbedded, 1, "/p/emb.jpg"), picture(PictureStatusNoDiskFile, 0, ""),
        picture(PictureStatusModified, 1, "/p/mod.jpg"), picture(PictureStatusOK, 1, "/p/noapp.jpg", ""),
    };
    // Only ok.jpg and mod.jpg pass. The others are missing, embedded, without a disk file or
    // without a default application.
    const OpenPlan defaults = planOpenWithDefaultApplications(selected);
    EXPECT_TRUE(defaults.someNotOpened);
    ASSERT_EQ(defaults.requests.size(), 2);
    EXPECT_EQ(defaults.requests[0].file, "/p/ok.jpg");
    EXPECT_EQ(defaults.requests[1].file, "/p/mod.jpg");

    // One application opens embedded-status files that still have a path and
    // those without a default application.
    const OpenPlan listed = planOpenWithApplication(selected, "/apps/e.desktop");
    // Still true, because the missing picture and the one without a disk file are left out here
    // too.
    EXPECT_TRUE(listed.someNotOpened);
    QStringList files;
    for (const OpenRequest& request : listed.requests) {
        EXPECT_EQ(request.application, "/apps/e.desktop");
        files << request.file;
    }
    EXPECT_EQ(files, QStringList({"/p/ok.jpg", "/p/emb.jpg", "/p/mod.jpg", "/p/noapp.jpg"}));

    EXPECT_FALSE(planOpenWithApplication({selected[0]}, "/apps/e.desktop").someNotOpened);
}

TEST(PictureOpeningTest, FailureBubbleShowsOncePerAction) {
    struct Case {
        const char* name;
        bool skipped;
        QList<bool> launchResults;
        int lateFailures;
        int bubbles;
        QString text;  // the bubble's launch failure text
    };
    // Several failures in one action still make one bubble, and its text comes from the first
    // refused launch: with requests 1 and 2 refused it is "no 1". Skipped pictures and late
    // failures add no text.
    const QList<Case> cases = {
        {"all open", false, {true, true}, 0, 0, {}},
        {"skipped picture", true, {true}, 0, 1, {}},
        {"two refused launches", false, {true, false, false}, 0, 1, "no 1"},
        {"skipped, refused and late failures", true, {false}, 2, 1, "no 0"},
        {"late failure only", false, {true}, 3, 1, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        int bubbles = 0;
        QString text;
        // Counts the calls as well as keeping the text, since a second bubble with the same text
        // would otherwise go unnoticed.
        OpenAction action([&](const QString& launchFailure) {
            ++bubbles;
            text = launchFailure;
        });
        OpenPlan plan;
        plan.someNotOpened = test.skipped;
        // The file name is the request's index, which lets the launcher below look up its result
        // and name the failed request.
        for (int i = 0; i < test.launchResults.size(); ++i) plan.requests.append({"/a.desktop", QString::number(i)});
        action.run(plan, [&](const OpenRequest& r) -> Result<void> {
            if (test.launchResults[r.file.toInt()]) return Success();
            return Failure{-1, "no " + r.file};
        });
        // Stands for failures that arrive after run has returned, so the action must remember
        // whether its bubble was already shown.
        for (int i = 0; i < test.lateFailures; ++i) action.reportFailure();
        EXPECT_EQ(bubbles, test.bubbles);
        // A refused launch says what the launch said, never that pictures are missing.
        EXPECT_EQ(text, test.text);
    }
}

}  // namespace
