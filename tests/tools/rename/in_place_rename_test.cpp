/*
 * Checks the renaming of one picture from a typed name, first through its separate parts (name
 * refusal, error codes, row eligibility, extension question) and then as a whole. The whole runs
 * work on real files in a temporary folder, with test doubles for relinking and saving. Their
 * outcome has two layers: the outer result fails when the name or file is refused up front, while
 * an optional attempt inside it holds the file step and the save step separately. Tests therefore
 * assert that the attempt exists before reading either step.
 */
#include "tools/rename/InPlaceRename.h"

#include "CannotRunHere.h"
#include "FatVolume.h"
#include "RenameTestDoubles.h"
#include "ScopedHome.h"
#include "tools/match/NameTextMatch.h"
#include "tools/rename/RenamePlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so recorded calls and save counts don't leak
// between tests. Within one test they add up over all renames, loops included.
class InPlaceRenameTest : public ::testing::Test {
protected:
    // Writes a real file and points box 7 at it. Every call uses the same ID, so a second call
    // moves the box to the newer file. A name with a folder part needs that folder to exist, and
    // the part also lands in fileNameString.
    PicInfo picture(const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        PicInfo row;
        row.pictureID = 7;
        row.fileNameString = name;
        row.filePathString = file.fileName();
        relinker.boxes[row.pictureID] = row.filePathString;
        return row;
    }

    // Hidden files are listed too, so an intermediate hidden name left behind by a rename would
    // break the comparisons. Folders are left out.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
    FakeRelinker relinker;
    FakeSaver saver;
};

TEST(FileNameRefusal, NamesThatCannotBeFileNames) {
    // An empty refusal means the name is accepted. The NUL row is joined from pieces because a
    // plain C string would end at the NUL. The two dots need no message of their own: the leading
    // dot already refuses them.
    const struct {
        QString name;
        QString refusal;
    } cases[] = {
        {"", "Name cannot be empty"},
        {"a/b.jpg", "Name cannot contain '/'"},
        {".hidden.jpg", "Name cannot start with '.'"},
        {"..", "Name cannot start with '.'"},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.jpg"), "Name cannot contain a NUL character"},
        {"bax\nya.jpg", "Name cannot contain a line feed, a tab or another control character"},
        {"a\tb.jpg", "Name cannot contain a line feed, a tab or another control character"},
        {"photo.", "Name cannot end with '.'"},
        {"photo ", "Name cannot end with a space"},
        {QString(256, QLatin1Char('a')), "Name is too long: a file name can have at most 255 bytes"},
        // 128 characters, but 256 bytes on disk.
        {QString(128, QChar(u'é')), "Name is too long: a file name can have at most 255 bytes"},
        {QString(255, QLatin1Char('a')), ""},
        {"photo:1.jpg", ""},
        {"ein Bild.jpg", ""},
    };
    for (const auto& c : cases) {
        const Result<void> named = CheckFileName(c.name);
        // Both sides of the result are checked, so an accepted name must also carry no message.
        // The failure output is cut to 20 characters because some rows are hundreds long.
        EXPECT_EQ(named.ok(), c.refusal.isEmpty()) << qPrintable(c.name.left(20));
        EXPECT_EQ(named.message(), c.refusal) << qPrintable(c.name.left(20));
    }
}

// Two permission errors share the code 513 and an existing target gives 516, while ENOENT shows
// that an errno without such a mapping comes through unchanged.
TEST(RenameFailure, FileSystemErrorsToTheCodesTheRowShows) {
    EXPECT_EQ(RenameFailure(EEXIST, "a.jpg", "b.jpg").code, 516);
    EXPECT_EQ(RenameFailure(EACCES, "a.jpg", "b.jpg").code, 513);
    const Failure locked = RenameFailure(EPERM, "a.jpg", "b.jpg");
    EXPECT_EQ(locked.code, 513);
    EXPECT_EQ(locked.message, QStringLiteral("Could not rename “a.jpg”. The file may be locked or you may not have "
                                             "permission to modify it."));
    EXPECT_EQ(RenameFailure(ENOENT, "a.jpg", "b.jpg").code, ENOENT);
}

TEST(InPlaceEditing, WhichRowsAndWhatIsPreselected) {
    const long ok = PictureStatusOK;
    // This accepted call is the baseline: each refused call below differs from it in exactly one
    // argument, so a failure points at one condition.
    EXPECT_TRUE(CanRenamePictureInPlace(8, 2, 3, ok, std::nullopt));
    EXPECT_TRUE(CanRenamePictureInPlace(8, 2, 3, PictureStatusModified, QList<long>{2}));
    EXPECT_FALSE(CanRenamePictureInPlace(8, 2, 3, PictureStatusMissing, std::nullopt));
    EXPECT_FALSE(CanRenamePictureInPlace(8, 2, 3, PictureStatusEmbedded, std::nullopt));
    EXPECT_FALSE(CanRenamePictureInPlace(4, 2, 3, ok, std::nullopt));
    EXPECT_FALSE(CanRenamePictureInPlace(8, 3, 3, ok, std::nullopt));
    // A list must hold just the row itself: {2} passes above for row 2, but {1, 2} is refused
    // although it contains 2. An empty list is refused as well, unlike nullopt, which sets no such
    // condition.
    EXPECT_FALSE(CanRenamePictureInPlace(8, 2, 3, ok, QList<long>{1, 2}));
    EXPECT_FALSE(CanRenamePictureInPlace(8, 2, 3, ok, QList<long>{}));

    EXPECT_EQ(InPlaceNameSelectionLength("photo.tif"), 5);
    EXPECT_EQ(InPlaceNameSelectionLength("photo"), 5);
    // The selection stops before the last dot only: "archive.tar" is 7 + 1 + 3 = 11 characters. A
    // name without a dot is selected whole.
    EXPECT_EQ(InPlaceNameSelectionLength("archive.tar.gz"), 11);
}

TEST(ExtensionChangeQuestion, AskedOnlyWhenTheExtensionChanges) {
    // Extensions are compared without regard to case, so going from JPG to jpg asks nothing.
    EXPECT_FALSE(ExtensionChangeQuestionFor("photo.JPG", "image.jpg"));
    EXPECT_FALSE(ExtensionChangeQuestionFor("photo", "image"));
    // Blanks typed after the name are dropped by the rename: no new extension.
    EXPECT_FALSE(ExtensionChangeQuestionFor("photo.tif", "photo.tif "));
    EXPECT_FALSE(ExtensionChangeQuestionFor("photo.tif", " image.tif\t"));
    const struct {
        QString before, after, text;
    } asked[] = {
        {"a.tif", "a", "Are you sure you want to change the file extension from “.tif” to “.(none)”?"},
        {"a.tif", "a.png", "Are you sure you want to change the file extension from “.tif” to “.png”?"},
        {"a", "a.tif", "Are you sure you want to change the file extension from “.(none)” to “.tif”?"},
    };
    for (const auto& c : asked) {
        const auto question = ExtensionChangeQuestionFor(c.before, c.after);
        // The question is optional, so it must be present before the lines below read through it.
        ASSERT_TRUE(question) << qPrintable(c.after);
        EXPECT_EQ(question->message, QStringLiteral("Change File Extension?"));
        EXPECT_EQ(question->informativeText, c.text);
        EXPECT_EQ(question->confirmButton, QStringLiteral("Change Extension"));
        EXPECT_EQ(question->cancelButton, QStringLiteral("Cancel"));
    }
}

TEST_F(InPlaceRenameTest, RefusedAndUnchangedNamesTouchNothing) {
    const PicInfo row = picture(QStringLiteral("photo.jpg"));
    // One typed name for each kind of refusal: blank, slash, leading dot, trailing dot and too
    // long.
    for (const QString& typed : {QStringLiteral("   "), QStringLiteral("x/y.jpg"), QStringLiteral(".photo.jpg"),
                                 QStringLiteral("photo."), QString(300, QLatin1Char('n'))}) {
        // A refusal holds no attempt, so no save either.
        const Result<InPlaceRenameDone> outcome = RenameOnePictureInPlace(row, typed, relinker, saver);
        EXPECT_FALSE(outcome.ok()) << qPrintable(typed.left(20));
        EXPECT_FALSE(outcome.message().isEmpty());
    }
    // Surrounding blanks are dropped before the comparison, so this is the old name again. That
    // counts as success, but with no attempt inside.
    const Result<InPlaceRenameDone> unchanged =
        RenameOnePictureInPlace(row, QStringLiteral(" photo.jpg "), relinker, saver);
    ASSERT_TRUE(unchanged.ok());
    EXPECT_FALSE(unchanged->attempt);
    EXPECT_EQ(files(), QStringList{"photo.jpg"});
    // These two checks cover all six calls above: the five refusals and the unchanged name.
    EXPECT_TRUE(relinker.calls.isEmpty());
    EXPECT_EQ(saver.saves, 0);
}

TEST_F(InPlaceRenameTest, FilesTheToolsLeaveAloneAreRefusedUntouched) {
    // The temporary folder becomes the home folder, so the .ssh folder made next is the one
    // directly under home. The object has to stay alive until the renames are done.
    const ScopedHome home(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral(".ssh")));
    // The two rows separate the causes: key.jpg has a picture's extension but lies in .ssh, while
    // notes.txt lies in an ordinary folder but lacks such an extension.
    for (const QString& name : {QStringLiteral(".ssh/key.jpg"), QStringLiteral("notes.txt")}) {
        PicInfo row = picture(name);
        // picture() stored the name with its folder part, whereas a row carries the bare file
        // name.
        row.fileNameString = QFileInfo(name).fileName();
        const Result<InPlaceRenameDone> outcome = RenameOnePictureInPlace(row, "renamed.jpg", relinker, saver);
        EXPECT_EQ(outcome.code(), EPERM) << qPrintable(name);
        EXPECT_TRUE(QFile::exists(row.filePathString));
    }
    // The target is looked for in both folders, since a rename would put it beside its source.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("renamed.jpg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".ssh/renamed.jpg"))));
    EXPECT_TRUE(relinker.calls.isEmpty());
    EXPECT_EQ(saver.saves, 0);
}

TEST_F(InPlaceRenameTest, RenamesRelinksAndSaves) {
    const PicInfo row = picture(QStringLiteral("photo.jpg"));
    // The typed line feed is trimmed off before the name is checked; inside a name it would be
    // refused. The last argument fixes the answer on case sensitivity, so the result doesn't hang
    // on the disk under the temporary folder.
    const Result<InPlaceRenameDone> outcome =
        RenameOnePictureInPlace(row, QStringLiteral("  new.jpg\n"), relinker, saver, answering(FolderCase::Sensitive));
    ASSERT_TRUE(outcome.ok() && outcome->attempt);
    const InPlaceRenameDone::Attempt& attempt = *outcome->attempt;
    ASSERT_TRUE(attempt.file.ok());
    EXPECT_EQ(attempt.file->newPath, dir.filePath(QStringLiteral("new.jpg")));
    EXPECT_EQ(files(), QStringList{"new.jpg"});
    EXPECT_EQ(relinker.boxes[7], attempt.file->newPath);
    EXPECT_TRUE(attempt.save.ok());
}

TEST_F(InPlaceRenameTest, CaseOnlyChangeIsAttemptedOnEitherKindOfFolder) {
    for (const FolderCase folderCase : {FolderCase::Sensitive, FolderCase::Insensitive}) {
        // Each round needs an empty folder. On a case-sensitive disk the Photo.jpg of the first
        // round would otherwise stand in the way of the second.
        dir = QTemporaryDir();
        const PicInfo row = picture(QStringLiteral("photo.jpg"));
        const Result<InPlaceRenameDone> outcome =
            RenameOnePictureInPlace(row, QStringLiteral("Photo.jpg"), relinker, saver, answering(folderCase));
        ASSERT_TRUE(outcome.ok() && outcome->attempt);
        EXPECT_TRUE(outcome->attempt->file.ok());
        EXPECT_EQ(files(), QStringList{"Photo.jpg"});
    }
}

TEST_F(InPlaceRenameTest, FailuresLeaveTheFileAndStillSave) {
    const PicInfo row = picture(QStringLiteral("a.jpg"));
    picture(QStringLiteral("b.jpg"));
    // Creating b.jpg moved box 7 to that file, so the box is pointed back at a.jpg, the picture
    // being renamed.
    relinker.boxes[7] = row.filePathString;

    Result<InPlaceRenameDone> outcome = RenameOnePictureInPlace(row, QStringLiteral("b.jpg"), relinker, saver);
    // The outer result is ok even though the rename fails: the name was acceptable, and the
    // failure sits in the attempt's file step.
    ASSERT_TRUE(outcome.ok() && outcome->attempt);
    RenameRowResult shown{row.pictureID, outcome->attempt->file};
    EXPECT_EQ(shown.runStatus(), RenameRunFailed);
    EXPECT_EQ(shown.step.code(), 516);
    EXPECT_EQ(shown.rowMessage(), QStringLiteral("A file named “b.jpg” already exists in the same folder. (516)"));

    // The box cannot follow: the file gets its old name back.
    relinker.failingNames = {QStringLiteral("c.jpg")};
    // Relinking and saving now fail together, to show that neither hides the other: the row
    // reports -11000 from the relink, and the save step keeps its own -43.
    saver.fail = true;
    outcome = RenameOnePictureInPlace(row, QStringLiteral("c.jpg"), relinker, saver);
    ASSERT_TRUE(outcome.ok() && outcome->attempt);
    shown = RenameRowResult{row.pictureID, outcome->attempt->file};
    EXPECT_EQ(shown.runStatus(), RenameRunFailed);
    EXPECT_EQ(shown.rowMessage(), QStringLiteral("Cannot relink 'c.jpg'. (-11000)"));
    EXPECT_EQ(files(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(relinker.boxes[7], row.filePathString);
    EXPECT_EQ(outcome->attempt->save.code(), -43);
    // One save for each attempt, although neither changed a file name in the end.
    EXPECT_EQ(saver.saves, 2);
}

// The old name is taken while the box is being relinked: the file cannot go
// back, and the row says under which name it stays.
TEST_F(InPlaceRenameTest, AFileThatCannotGoBackSaysWhereItStays) {
    // The system's error text varies by platform and language, so the expected message is built
    // from it at run time.
    const QString exists = QString::fromLocal8Bit(std::strerror(EEXIST));
    const struct {
        QString typed;
        FolderCase folderCase;
        QString rowMessage;
    } cases[] = {
        {"x.jpg", FolderCase::Sensitive,
         QStringLiteral("Cannot relink 'x.jpg'. The file keeps the name “x.jpg” (%1). (-11000)").arg(exists)},
        // Back through a hidden name, which then returns to the new name.
        {"A.jpg", FolderCase::Insensitive,
         QStringLiteral("Cannot relink 'A.jpg'. The file keeps the name “A.jpg” (%1). (-11000)").arg(exists)},
    };
    for (const auto& c : cases) {
        dir = QTemporaryDir();
        const PicInfo row = picture(QStringLiteral("a.jpg"));
        relinker.failingNames = {c.typed};
        // Runs after the file has its new name and before the box is relinked, and puts a new file
        // under the old name. The failing relink then finds the way back blocked. The message ends
        // with the relink's code, with the reason for the blocked return in the inner parentheses.
        relinker.beforeRelink = [this](long) {
            QFile other(dir.filePath(QStringLiteral("a.jpg")));
            EXPECT_TRUE(other.open(QIODevice::WriteOnly));
        };
        const Result<InPlaceRenameDone> outcome =
            RenameOnePictureInPlace(row, c.typed, relinker, saver, answering(c.folderCase));
        ASSERT_TRUE(outcome.ok() && outcome->attempt);
        EXPECT_EQ((RenameRowResult{row.pictureID, outcome->attempt->file}.rowMessage()), c.rowMessage);
        const QStringList after = files();
        // Compared as sets because the order of A.jpg and a.jpg depends on how the listing sorts
        // case. The second row expects both to exist side by side, which takes a case-sensitive
        // disk under the temporary folder.
        EXPECT_EQ(QSet<QString>(after.begin(), after.end()), (QSet<QString>{c.typed, "a.jpg"}));
    }
}

// A real case-insensitive volume: a FAT image mounted through FUSE; skipped
// where none can be mounted.
TEST(CaseInsensitiveVolume, CaseOnlyRenameOnFat) {
    FatVolume volume;
    // Has to come before the path is used, since without a mounted volume there is nothing to
    // test.
    if (!volume.skipReason().isEmpty()) CANNOT_RUN_HERE() << qPrintable(volume.skipReason());
    const QString mountPoint = volume.path();
    {
        // The inner scope closes the file, and so writes out its buffer, before the rename starts.
        QFile file(QDir(mountPoint).filePath(QStringLiteral("photo.jpg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    EXPECT_EQ(ProbeFolderCase(mountPoint), FolderCase::Insensitive);
    PicInfo row;
    row.pictureID = 1;
    row.fileNameString = QStringLiteral("photo.jpg");
    row.filePathString = QDir(mountPoint).filePath(row.fileNameString);
    FakeRelinker relinker;
    FakeSaver saver;
    // No prepared answer on case sensitivity is passed here, unlike in the fixture's case-only
    // test.
    const Result<InPlaceRenameDone> outcome =
        RenameOnePictureInPlace(row, QStringLiteral("Photo.jpg"), relinker, saver);
    ASSERT_TRUE(outcome.ok() && outcome->attempt);
    EXPECT_TRUE(outcome->attempt->file.ok()) << qPrintable(outcome->attempt->file.message());
    // Exactly one entry in the new spelling: neither the old name nor a hidden intermediate one
    // may remain.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList{"Photo.jpg"});
}

}  // namespace
