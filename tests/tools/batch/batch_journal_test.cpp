/*
 * Checks a batch's journal from its writing to the repair it allows. Entries are appended before
 * the file operation they describe, the journal is parsed back, files are located through the
 * identity recorded with each entry, and picture boxes are relinked from that result. The order
 * matters: an identity is read from the file at its old path, so an entry has to be made while the
 * file is still there. The disk tests work in temporary folders and imitate a killed batch by
 * stopping after some steps, while the planner's test feeds in hand-built surveys and touches no
 * disk.
 */
#include "tools/batch/BatchJournal.h"
#include "tools/batch/BatchJournalRestore.h"
#include "tools/batch/JournalRepairPlan.h"

#include "RenameTestDoubles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <fcntl.h>

namespace {

class BatchJournalTest : public ::testing::Test {
protected:
    // The QFile closes when the function returns, which flushes the content. A caller can
    // therefore take the file's size, time and inode straight away.
    QString write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The file must still be at `from`, as its identity is read here and not at append time. If it
    // is missing, the expectation fails but an empty identity is returned, so the test runs on to
    // its other checks.
    BatchJournalEntry entry(long box, const QString& from, const QString& to, bool copies = false) {
        const std::optional<JournalFileIdentity> identity = JournalIdentityOf(from);
        EXPECT_TRUE(identity.has_value()) << from.toStdString();
        return {box, from, to, identity.value_or(JournalFileIdentity{}), copies};
    }

    // No test creates the folder `j` itself, so a successful append also shows that the journal
    // makes its own folder.
    QString journalPath() const { return dir.filePath(QStringLiteral("j/batch.journal")); }

    QTemporaryDir dir;
};

// Gives three distinct outcomes: a file name, an empty string for a box that is listed without a
// found file, and a marker for a box that is not listed at all. Only the first match for a box
// counts.
QString found(const std::vector<JournalRecovery>& boxes, long box) {
    for (const JournalRecovery& recovery : boxes)
        if (recovery.pictureID == box) return QFileInfo(recovery.foundPath).fileName();
    return QStringLiteral("<not listed>");
}

TEST_F(BatchJournalTest, EachProjectHasItsOwnJournalAndAnUnsavedOneNone) {
    const QString a = BatchJournal::pathForProject(QStringLiteral("/p/A.json"), dir.path());
    EXPECT_TRUE(a.startsWith(dir.path()));
    EXPECT_NE(a, BatchJournal::pathForProject(QStringLiteral("/p/B.json"), dir.path()));
    // A project that was never saved has no path to derive a journal from, and the empty result
    // stands for "no journal".
    EXPECT_TRUE(BatchJournal::pathForProject(QString(), dir.path()).isEmpty());
}

// A chain 2→1, 3→2 killed after the first two renames: the box of 2 now
// links a name that holds 3's picture; each box is found at its own file.
TEST_F(BatchJournalTest, EveryBoxIsFoundAtItsOwnFileAfterAnInterruptedChain) {
    // "one" and "two" have the same length, so the size alone cannot tell the first two pictures
    // apart once their names have shifted.
    write("1.png", "one");
    write("2.png", "two");
    write("3.png", "three");
    write("4.png", "four");
    BatchJournal journal(journalPath(), QStringLiteral("/p/A.json"));
    // A null `to` records an empty new path. The ASSERT inside a lambda leaves just the lambda, so
    // after a failed append the test still continues with the rename.
    const auto step = [&](long box, const char* from, const char* to) {
        ASSERT_TRUE(journal.append(entry(box, dir.filePath(from), to ? dir.filePath(to) : QString())).ok());
    };
    step(1, "1.png", "0.png");
    ASSERT_TRUE(QFile::rename(dir.filePath("1.png"), dir.filePath("0.png")));
    step(2, "2.png", "1.png");
    ASSERT_TRUE(QFile::rename(dir.filePath("2.png"), dir.filePath("1.png")));
    step(3, "3.png", "2.png");
    ASSERT_TRUE(QFile::rename(dir.filePath("3.png"), dir.filePath("2.png")));
    // Written, but killed before the step: the file is where it was.
    step(4, "4.png", "3.png");
    // A step whose new name the step chooses (a file parked under a hidden name).
    write("5.png", "five");
    // With no new name in the entry, the file can be found again only by what was recorded about
    // it, not by looking at a path.
    step(5, "5.png", nullptr);
    ASSERT_TRUE(QFile::rename(dir.filePath("5.png"), dir.filePath(".lumora-x-5.png.old")));

    const std::optional<JournalContents> read = ReadBatchJournal(journalPath());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->projectPath, QStringLiteral("/p/A.json"));
    // Five entries for four completed renames: the one for box 4 was written although its step
    // never ran, and it has to be read like the others.
    ASSERT_EQ(read->entries.size(), 5u);
    const std::vector<JournalRecovery> boxes = LocateJournalFiles(read->entries);
    EXPECT_EQ(found(boxes, 1), QStringLiteral("0.png"));
    // The old path 2.png exists at this point but holds "three". Taking an existing old path as
    // proof that nothing moved would give box 2 the wrong picture.
    EXPECT_EQ(found(boxes, 2), QStringLiteral("1.png"));
    EXPECT_EQ(found(boxes, 3), QStringLiteral("2.png"));
    EXPECT_EQ(found(boxes, 4), QStringLiteral("4.png"));
    EXPECT_EQ(found(boxes, 5), QStringLiteral(".lumora-x-5.png.old"));
}

TEST_F(BatchJournalTest, ACopyCountsOnlyForACopyingStepAndAnotherPictureNever) {
    QDir().mkpath(dir.filePath("dest"));
    const QString source = write("a.png", "alpha");
    const QString other = write("b.png", "beta!");
    // The entries are made before the loop below removes the originals. Both describe a file of
    // five bytes that ends up copied to dest, and the copies flag is what separates the two
    // expected results.
    const std::vector<BatchJournalEntry> entries = {entry(1, source, dir.filePath("dest/a.png"), true),
                                                    entry(2, other, dir.filePath("dest/b.png"), false)};
    // Both "moved" as copies across devices: same size and time, new inodes.
    for (const QString& name : {QStringLiteral("a.png"), QStringLiteral("b.png")}) {
        // QFile::copy gives the copy a new inode and a fresh modification time. The time is put
        // back below, so that size and time match the entry and only the inode differs.
        ASSERT_TRUE(QFile::copy(dir.filePath(name), dir.filePath("dest/" + name)));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &info), 0);
        // utimensat takes the access time first and the modification time second. Passing the
        // whole timespec keeps the nanoseconds, without which the times could differ by a fraction
        // of a second.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath("dest/" + name)).constData(), times, 0), 0);
        QFile::remove(dir.filePath(name));
    }
    // A file system gives a freed inode to the next new file: one of another
    // size or time under the journalled inode is another picture.
    const QString reused = write("c.png", "gamma");
    BatchJournalEntry reusedInode = entry(3, reused, dir.filePath("dest/c.png"));
    // "gamma" has 5 bytes and the entry now claims 6, while inode and device still match c.png.
    // This imitates a reused inode without depending on the file system to hand one out.
    reusedInode.identity.size += 1;
    std::vector<BatchJournalEntry> all = entries;
    all.push_back(reusedInode);
    const std::vector<JournalRecovery> boxes = LocateJournalFiles(all);
    // The original a.png was removed in the loop, so this name can only mean the copy in dest.
    EXPECT_EQ(found(boxes, 1), QStringLiteral("a.png"));
    // A file that only looks the same is not taken for a rename's or a
    // same-device move's file.
    EXPECT_EQ(found(boxes, 2), QString());
    // Empty means that the box is listed but no file was accepted for it. The c.png that carries
    // the journalled inode is turned down because of its size.
    EXPECT_EQ(found(boxes, 3), QString());
}

TEST_F(BatchJournalTest, ATornLastLineAndStrangeFilesReadSafely) {
    const QString a = write("a.png", "alpha");
    BatchJournal journal(journalPath(), QStringLiteral("/p/A.json"));
    ASSERT_TRUE(journal.append(entry(7, a, dir.filePath("b.png"))).ok());
    {
        // The inner scope closes the file, so the torn text is on disk before the journal is read.
        QFile file(journalPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Cut off inside a string, with no closing quote, brace or line end, as a write
        // interrupted half-way leaves it. The complete line before it must still count.
        file.write("{\"box\":8,\"old\":\"/x");
    }
    std::optional<JournalContents> read = ReadBatchJournal(journalPath());
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0].pictureID, 7);

    // A journal that does not exist gives no value at all, whereas something unreadable in its
    // place gives a value with no entries. Callers can tell the two apart.
    EXPECT_FALSE(ReadBatchJournal(dir.filePath("none.journal")).has_value());
    // A FIFO in its place is neither waited on nor read.
    const QString fifo = dir.filePath("fifo.journal");
    // Opening a FIFO for reading normally blocks until a writer appears. A reader that did not
    // guard against that would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    read = ReadBatchJournal(fifo);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->entries.empty());

    journal.remove();
    EXPECT_FALSE(QFile::exists(journalPath()));
}

// Each batch's entries are counted under its line, with how it ended;
// lines that are no record (a box beyond any id, a relative path) are
// passed over.
TEST_F(BatchJournalTest, BatchesAndTheirEndsAreReadAndBadLinesPassedOver) {
    const QByteArray entry = R"("device":"1","inode":"2","size":"3","modified":"4","copies":false)";
    // The record for box 1 stands before any batch line, so it belongs to no batch. Boxes 3 and 4
    // are the bad lines within the copy batch, and the swap batch has no end line.
    const QByteArray text = R"({"project":"/p/A.json"})"
                            "\n"
                            R"({"box":1,"old":"/a/1.png","new":"/d/1.png",)" +
                            entry + "}\n" + R"({"batch":"copy","destination":"/d","layout":"Web"})" + "\n" +
                            R"({"box":2,"old":"/a/2.png","new":"/d/2.png","step":"copy",)" + entry + "}\n" +
                            R"({"box":1e300,"old":"/a/3.png","new":"/d/3.png",)" + entry + "}\n" +
                            R"({"box":4,"old":"/a/4.png","new":"d/4.png",)" + entry + "}\n" + R"({"end":"stopped"})" +
                            "\n" + R"({"batch":"swap"})" + "\n" +
                            R"({"box":5,"old":"/a/5.png","new":"/s/5.png","step":"swap",)" + entry + "}\n";
    const JournalContents read = ParseBatchJournal(text);
    EXPECT_EQ(read.projectPath, QStringLiteral("/p/A.json"));
    // Of the five box records, those of 1, 2 and 5 remain: 1e300 fits no id and "d/4.png" is
    // relative.
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries[1].step, JournalStep::Copy);
    ASSERT_EQ(read.batches.size(), 2u);
    EXPECT_EQ(read.batches[0].tool, QStringLiteral("copy"));
    EXPECT_EQ(read.batches[0].layout, QStringLiteral("Web"));
    EXPECT_EQ(read.batches[0].end, JournalBatch::End::Stopped);
    // Index 0 is the record before the first batch line, so the copy batch starts at 1. Its count
    // is 1, since the two rejected lines between its start and its end take up no index.
    EXPECT_EQ(read.batches[0].firstEntry, 1u);
    EXPECT_EQ(read.batches[0].entryCount, 1u);
    // A batch without an end line reads as never ended, which is how an interrupted one is
    // recognised.
    EXPECT_EQ(read.batches[1].end, JournalBatch::End::Never);
    EXPECT_EQ(read.batches[1].entryCount, 1u);
}

// Two layouts whose boxes link the same files, the open one by picture id,
// the other by box id; every relink is recorded.
class LayoutsRelinker : public PictureRelinker {
public:
    // Restoring has to go through relinkProjectBox, which can reach both layouts. A call to this
    // one would come back as a failure.
    Result<QString> relinkPicture(long, const QString&) override { return Failure{-1, QStringLiteral("unused")}; }
    // Builds the links from the maps at the time of the call, so they include relinks already
    // made. The open layout comes first, which the report's order of layouts is checked against.
    ProjectLinks projectLinks() override {
        ProjectLinks links;
        for (const auto& [id, path] : open) links.boxes.push_back({"Pictures", "page 1", id, true, path});
        for (const auto& [id, path] : web) links.boxes.push_back({"Web", "page 2", id, false, path});
        return links;
    }
    // A failing box returns before its path and the counter change, so `relinks` counts successes
    // only and the box keeps the path it had.
    Result<void> relinkProjectBox(const ProjectBoxLink& box, const QString& newPath) override {
        if (failing.contains(box.box)) return Failure{-11000, QStringLiteral("The import failed.")};
        (box.inOpenLayout ? open : web)[box.box] = newPath;
        ++relinks;
        return Success();
    }
    std::map<long, QString> open, web;
    QSet<long> failing;
    int relinks = 0;
};

// A chain a → aa, aa → aaa, aaa → aaaa killed once every file had moved on
// (the rename batch runs the freeing rows first), with both layouts saved as
// before the batch: every box of both layouts ends on its own picture.
TEST_F(BatchJournalTest, RestoreBringsEveryLayoutsBoxesToTheirOwnFiles) {
    struct Case {
        const char* label;
        bool saveFails;
        bool fileGone;
        long importFails;
    };
    // 102 is the second box of the layout "Web", so the import failure hits one layout while the
    // same file's box in the open layout is still repaired.
    for (const Case c : {Case{"all repaired", false, false, 0}, Case{"save fails", true, false, 0},
                         Case{"a file is gone", false, true, 0}, Case{"an import fails", false, false, 102}}) {
        SCOPED_TRACE(c.label);
        QTemporaryDir folder;
        const auto at = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
        // Each case has a folder and a journal of its own, in place of the fixture's, so files and
        // entries of one case cannot reach the next.
        const QString journalPath = folder.filePath(QStringLiteral("j/batch.journal"));
        for (const char* name : {"a.png", "aa.png", "aaa.png"}) {
            QFile file(at(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        BatchJournal journal(journalPath, QStringLiteral("/p/A.json"), QStringLiteral("rename"));
        // Appends before renaming, as the identity is read from the file under its old name.
        // Reversed, `entry` would find no file at `from`.
        const auto step = [&](long box, const char* from, const char* to) {
            ASSERT_TRUE(journal.append(entry(box, at(from), at(to))).ok());
            ASSERT_TRUE(QFile::rename(at(from), at(to)));
        };
        // The last file of the chain moves first, because QFile::rename refuses a name that is
        // taken: aa.png could not become aaa.png while that file was still there.
        step(3, "aaa.png", "aaaa.png");
        step(2, "aa.png", "aaa.png");
        step(1, "a.png", "aa.png");
        if (c.fileGone) {
            ASSERT_TRUE(QFile::remove(at("aaaa.png")));
        }

        LayoutsRelinker relinker;
        // Both layouts still link the names from before the batch. aa.png and aaa.png exist again
        // but hold the previous file of the chain, so a repair that looked for missing files only
        // would leave boxes 2 and 3 on wrong pictures.
        relinker.open = {{1, at("a.png")}, {2, at("aa.png")}, {3, at("aaa.png")}};
        relinker.web = {{101, at("a.png")}, {102, at("aa.png")}, {103, at("aaa.png")}};
        if (c.importFails) relinker.failing.insert(c.importFails);
        FakeSaver saver;
        saver.fail = c.saveFails;
        const BatchJournalRestoreReport report =
            RestoreFromJournalSurvey(SurveyBatchJournal(*ReadBatchJournal(journalPath)), journalPath, relinker, saver);

        EXPECT_EQ(relinker.open.at(1), at("aa.png"));
        EXPECT_EQ(relinker.web.at(101), at("aa.png"));
        EXPECT_EQ(relinker.open.at(2), at("aaa.png"));
        EXPECT_EQ(relinker.web.at(102), c.importFails == 102 ? at("aa.png") : at("aaa.png"));
        // A file gone: its boxes stay and are named; the others are repaired.
        EXPECT_EQ(relinker.open.at(3), c.fileGone ? at("aaa.png") : at("aaaa.png"));
        EXPECT_EQ(report.relinkedCount(), relinker.relinks);
        // Three boxes in each of two layouts: whatever goes wrong, all 6 are accounted for as
        // relinked or not. With the file gone the split is 4 and 2, with the failed import 5 and
        // 1.
        EXPECT_EQ(report.relinkedCount() + report.notRelinkedCount(), 6);
        ASSERT_EQ(report.layouts.size(), 2u);
        EXPECT_EQ(report.layouts[0].layout, QStringLiteral("Pictures"));
        // A missing aaaa.png costs this layout box 103, a failed import box 102, so either leaves
        // 2 of 3. A failed save does not change the count.
        EXPECT_EQ(report.layouts[1].relinked, c.fileGone || c.importFails ? 2 : 3);
        // One save for the whole repair, made even when some boxes could not be relinked.
        EXPECT_EQ(saver.saves, 1);
        EXPECT_TRUE(report.interrupted);
        const QString shown = report.message() + QLatin1Char('\n') + report.informative();
        EXPECT_TRUE(shown.contains(QStringLiteral("relinked %1 picture boxes").arg(relinker.relinks)))
            << shown.toStdString();
        // Each file's line names its folder, not "a.png → a.png".
        EXPECT_TRUE(shown.contains(QStringLiteral("a.png → aa.png in %1").arg(folder.path()))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("“Web”: %1 relinked").arg(report.layouts[1].relinked)));
        if (c.fileGone) {
            EXPECT_TRUE(shown.contains(QStringLiteral("aaa.png in %1: its file is gone").arg(folder.path())));
        }
        // The journal stays until the saved layout has every box right.
        EXPECT_EQ(QFile::exists(journalPath), c.saveFails || c.fileGone || c.importFails);
        EXPECT_EQ(report.journalRemoved, !QFile::exists(journalPath));
    }
}

// Boxes the journal does not explain are left alone, and a journal whose
// boxes are all right already goes without a word.
TEST(JournalRepairPlanTest, OnlyABoxOnAFileTheJournalTookAwayIsMoved) {
    // Builds a survey in memory. `present` holds the paths that are taken to exist, so the cases
    // need no files.
    const auto survey = [](std::vector<BatchJournalEntry> entries, std::vector<JournalRecovery> located,
                           QSet<QString> present) {
        JournalSurvey s;
        s.journal.entries = std::move(entries);
        s.located = std::move(located);
        s.present = std::move(present);
        return s;
    };
    const auto entry = [](long box, const char* from, const char* to, JournalStep step) {
        return BatchJournalEntry{box, QLatin1String(from), QLatin1String(to), {}, step != JournalStep::Move, step};
    };
    const auto box = [](long id, const char* path) {
        return ProjectBoxLink{QStringLiteral("Pictures"), QStringLiteral("page 1"), id, true, QLatin1String(path)};
    };
    struct Case {
        const char* label;
        JournalSurvey survey;
        const char* boxPath;
        const char* movedTo;  // nullptr: the box stays; "" : named as lost
    };
    // The cases pair what the journal says with the path a box links now. For a move the box
    // follows the file. For a copy or a collect the original is still in place, so a box on either
    // path stays.
    const Case cases[] = {
        {"moved file", survey({entry(1, "/l/a", "/d/a", JournalStep::Move)}, {{1, "a", "/d/a"}}, {"/d/a"}), "/l/a",
         "/d/a"},
        {"the saved layout already right",
         survey({entry(1, "/l/a", "/d/a", JournalStep::Move)}, {{1, "a", "/d/a"}}, {"/d/a"}), "/d/a", nullptr},
        {"a copy replaced the destination's file: its box keeps it",
         survey({entry(1, "/l/a", "/d/a", JournalStep::Copy)}, {{1, "a", "/l/a"}}, {"/l/a", "/d/a"}), "/d/a", nullptr},
        {"a swapped-in file gone: the box keeps its own",
         survey({entry(1, "/l/a.tif", "/s/a.jpg", JournalStep::Swap)}, {{1, "a.tif", ""}}, {"/l/a.tif"}), "/l/a.tif",
         nullptr},
        {"a collect never moves a box", survey({entry(1, "/l/a", "/d/a", JournalStep::Collect)}, {}, {"/l/a", "/d/a"}),
         "/l/a", nullptr},
        {"a file that is gone", survey({entry(1, "/l/a", "/d/a", JournalStep::Move)}, {{1, "a", ""}}, {}), "/l/a", ""},
        {"a path of no step", survey({entry(1, "/l/a", "/d/a", JournalStep::Move)}, {{1, "a", "/d/a"}}, {"/d/a"}),
         "/l/b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The box has id 7 while the entries speak of picture 1, so a relink here can only come
        // from matching the path, as it must for boxes of a layout that is not open.
        const JournalRepairPlan plan = PlanJournalRepair(c.survey, {box(7, c.boxPath)});
        if (!c.movedTo) {
            EXPECT_TRUE(plan.relinks.empty());
            EXPECT_TRUE(plan.lost.empty());
        } else if (QLatin1String(c.movedTo).isEmpty()) {
            // A lost file is reported but never relinked, so the box keeps its old path.
            EXPECT_TRUE(plan.relinks.empty());
            ASSERT_EQ(plan.lost.size(), 1u);
        } else {
            ASSERT_EQ(plan.relinks.size(), 1u);
            EXPECT_EQ(plan.relinks[0].newPath, QLatin1String(c.movedTo));
        }
    }
}

}  // namespace
