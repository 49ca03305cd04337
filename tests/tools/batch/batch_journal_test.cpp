#include "tools/batch/BatchJournal.h"
#include "tools/batch/BatchJournalRestore.h"

#include "RenameTestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <fcntl.h>

namespace {

class BatchJournalTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    BatchJournalEntry entry(long box, const QString& from, const QString& to, bool copies = false) {
        const std::optional<JournalFileIdentity> identity = JournalIdentityOf(from);
        EXPECT_TRUE(identity.has_value()) << from.toStdString();
        return {box, from, to, identity.value_or(JournalFileIdentity{}), copies};
    }

    QString journalPath() const { return dir.filePath(QStringLiteral("j/batch.journal")); }

    QTemporaryDir dir;
};

QString found(const std::vector<JournalRecovery>& boxes, long box) {
    for (const JournalRecovery& recovery : boxes)
        if (recovery.pictureID == box) return QFileInfo(recovery.foundPath).fileName();
    return QStringLiteral("<not listed>");
}

TEST_F(BatchJournalTest, EachProjectHasItsOwnJournalAndAnUnsavedOneNone) {
    const QString a = BatchJournal::pathForProject(QStringLiteral("/p/A.json"), dir.path());
    EXPECT_TRUE(a.startsWith(dir.path()));
    EXPECT_NE(a, BatchJournal::pathForProject(QStringLiteral("/p/B.json"), dir.path()));
    EXPECT_TRUE(BatchJournal::pathForProject(QString(), dir.path()).isEmpty());
}

// A chain 2→1, 3→2 killed after the first two renames: the box of 2 now
// links a name that holds 3's picture; each box is found at its own file.
TEST_F(BatchJournalTest, EveryBoxIsFoundAtItsOwnFileAfterAnInterruptedChain) {
    write("1.png", "one");
    write("2.png", "two");
    write("3.png", "three");
    write("4.png", "four");
    BatchJournal journal(journalPath(), QStringLiteral("/p/A.json"));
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
    step(5, "5.png", nullptr);
    ASSERT_TRUE(QFile::rename(dir.filePath("5.png"), dir.filePath(".lumora-x-5.png.old")));

    const std::optional<JournalContents> read = ReadBatchJournal(journalPath());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->projectPath, QStringLiteral("/p/A.json"));
    ASSERT_EQ(read->entries.size(), 5u);
    const std::vector<JournalRecovery> boxes = LocateJournalFiles(read->entries);
    EXPECT_EQ(found(boxes, 1), QStringLiteral("0.png"));
    EXPECT_EQ(found(boxes, 2), QStringLiteral("1.png"));
    EXPECT_EQ(found(boxes, 3), QStringLiteral("2.png"));
    EXPECT_EQ(found(boxes, 4), QStringLiteral("4.png"));
    EXPECT_EQ(found(boxes, 5), QStringLiteral(".lumora-x-5.png.old"));
}

TEST_F(BatchJournalTest, ACopyCountsOnlyForACopyingStepAndAnotherPictureNever) {
    QDir().mkpath(dir.filePath("dest"));
    const QString source = write("a.png", "alpha");
    const QString other = write("b.png", "beta!");
    const std::vector<BatchJournalEntry> entries = {entry(1, source, dir.filePath("dest/a.png"), true),
                                                    entry(2, other, dir.filePath("dest/b.png"), false)};
    // Both "moved" as copies across devices: same size and time, new inodes.
    for (const QString& name : {QStringLiteral("a.png"), QStringLiteral("b.png")}) {
        ASSERT_TRUE(QFile::copy(dir.filePath(name), dir.filePath("dest/" + name)));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &info), 0);
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath("dest/" + name)).constData(), times, 0), 0);
        QFile::remove(dir.filePath(name));
    }
    const std::vector<JournalRecovery> boxes = LocateJournalFiles(entries);
    EXPECT_EQ(found(boxes, 1), QStringLiteral("a.png"));
    // A file that only looks the same is not taken for a rename's or a
    // same-device move's file.
    EXPECT_EQ(found(boxes, 2), QString());
}

TEST_F(BatchJournalTest, ATornLastLineAndStrangeFilesReadSafely) {
    const QString a = write("a.png", "alpha");
    BatchJournal journal(journalPath(), QStringLiteral("/p/A.json"));
    ASSERT_TRUE(journal.append(entry(7, a, dir.filePath("b.png"))).ok());
    {
        QFile file(journalPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("{\"box\":8,\"old\":\"/x");
    }
    std::optional<JournalContents> read = ReadBatchJournal(journalPath());
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0].pictureID, 7);

    EXPECT_FALSE(ReadBatchJournal(dir.filePath("none.journal")).has_value());
    // A FIFO in its place is neither waited on nor read.
    const QString fifo = dir.filePath("fifo.journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    read = ReadBatchJournal(fifo);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->entries.empty());

    journal.remove();
    EXPECT_FALSE(QFile::exists(journalPath()));
}

TEST_F(BatchJournalTest, RestoreRelinksOnlyMisplacedBoxesSavesAndRemovesTheJournal) {
    const QString a = write("a.png", "alpha");
    const QString b = write("b.png", "beta");
    const QString c = write("c.png", "gamma");
    BatchJournal journal(journalPath(), QStringLiteral("/p/A.json"));
    ASSERT_TRUE(journal.append(entry(1, a, dir.filePath("a2.png"))).ok());
    ASSERT_TRUE(journal.append(entry(2, b, dir.filePath("b2.png"))).ok());
    ASSERT_TRUE(journal.append(entry(3, c, dir.filePath("c2.png"))).ok());
    ASSERT_TRUE(QFile::rename(a, dir.filePath("a2.png")));
    ASSERT_TRUE(QFile::remove(c));

    for (const bool saveFails : {true, false}) {
        SCOPED_TRACE(saveFails ? "save fails" : "save works");
        FakeRelinker relinker;
        FakeSaver saver;
        saver.fail = saveFails;
        // The saved layout: every box where it was before the batch.
        const std::map<long, QString> linked = {{1, a}, {2, b}, {3, c}};
        const std::optional<BatchJournalRestoreReport> report =
            RestoreFromBatchJournal(journalPath(), relinker, saver, [&](long id) { return linked.at(id); });
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(relinker.calls, QStringList{QStringLiteral("1>a2.png")});
        EXPECT_EQ(report->restored, QStringList{QStringLiteral("a.png → a2.png")});
        EXPECT_EQ(report->notRestored, QStringList{QStringLiteral("c.png (its file is gone)")});
        EXPECT_EQ(saver.saves, 1);
        EXPECT_FALSE(report->message().isEmpty());
        // Unsaved, the next opening must try again.
        EXPECT_EQ(QFile::exists(journalPath()), saveFails);
    }
    FakeRelinker relinker;
    FakeSaver saver;
    EXPECT_FALSE(RestoreFromBatchJournal(journalPath(), relinker, saver, [](long) { return QString(); }));
}

}  // namespace
