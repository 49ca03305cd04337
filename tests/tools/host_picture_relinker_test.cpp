// The shared relink operation against the stand-in host: the result codes
// with their texts, the re-read that shows the truth, and the other boxes
// that share the old file.
#include "WalkFixture.h"

#include "platform/TempFiles.h"
#include "tools/HostPictureRelinker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using lumora_test::DiskPicture;
using lumora_test::OnePageLayout;
using lumora_test::PictureBox;

// Holds the temporary folder the picture paths point into and the relinker under test; opening,
// walking and reading records come from the base class.
class HostRelink : public lumora_test::WalkFixture {
protected:
    // A failed write is reported with EXPECT_TRUE, as gtest's ASSERT macros do not compile in a
    // function that returns a value; the path comes back either way.
    QString MakeFile(const QString& name) {
        const QString path = files.filePath(name);
        EXPECT_TRUE(lumora_test::writeFile(path, QByteArray(64, 'x'))) << path.toStdString();
        return path;
    }
    Result<QString> Relink(long box, const QString& path) { return relinker.relinkPicture(box, path); }

    QTemporaryDir files;
    HostPictureRelinker relinker;
};

TEST_F(HostRelink, ResultCodesAndTexts) {
    struct Case {
        const char* name;
        const char* inject;  // host function made to fail, or null
        // Value the injected call yields. In the status case 0xFFF0 is 65520, which read as a
        // signed 16-bit number is 65520 - 65536 = -16, the code expected there.
        int32_t injected;
        bool pathGiven;
        long box;  // 1: a missing picture, 2: a picture with no disk file
        long code;
        const char* message;
    };
    const Case cases[] = {
        {"success", nullptr, 0, true, 1, 0, ""},
        {"no new path", nullptr, 0, false, 1, kRelinkNoNewPath, "No new path for 'gone.png'."},
        {"no disk file", nullptr, 0, true, 2, kRelinkNoDiskFile, "Cannot relink 'No Disk File'."},
        {"no host string", "strings.fromText", -108, true, 1, kRelinkNoHostString, "Cannot relink 'gone.png'."},
        // The host cannot say the string is not empty: nothing is imported,
        // which is no success.
        {"empty host string", "strings.isEmpty", -50, true, 1, kRelinkNoHostString, "Cannot relink 'gone.png'."},
        {"URI step", "uris.make", -37, true, 1, -37, "Import failed."},
        {"import", "filters.importPicture", -39, true, 1, -39, "Import failed."},
        {"import status", "filters.importPicture.status", 0xFFF0, true, 1, -16, "Import failed."},
    };
    const QString fresh = MakeFile("fresh.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().clearInjections();
        // Opened anew for each case, because the success case relinks box 1. No gone.png is ever
        // made, so that box starts out missing.
        ASSERT_TRUE(Open(
            OnePageLayout({PictureBox(1, 1, DiskPicture(files.filePath("gone.png"))),
                           PictureBox(2, 1, {{"source", "nodisk"}, {"bounds", lumora_test::Rect(0, 0, 40, 30)}})})));
        Walk();
        ASSERT_EQ(Record(1).pictureStatus, PictureStatusMissing);
        // Set only after the walk, so that the fault meets the relink and not the opening or the
        // first read of the boxes.
        if (c.inject) host().injectFailure(c.inject, c.injected);
        const Result<QString> result = Relink(c.box, c.pathGiven ? fresh : QString());
        host().clearInjections();
        EXPECT_EQ(result.code(), c.code);
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
        // Box 1 is read even when box 2 was the one to relink: only success may change its path
        // and status, while a refusal or failed import leaves both.
        EXPECT_EQ(Record(1).filePathString, c.code == 0 ? fresh : files.filePath("gone.png"));
        EXPECT_EQ(Record(1).pictureStatus, c.code == 0 ? PictureStatusOK : PictureStatusMissing);
    }
}

TEST_F(HostRelink, FileGoneBeforeTheImportStaysMissing) {
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(files.filePath("gone.png")))})));
    Walk();
    // No fault is injected: the path lies in the temporary folder but was never written, so the
    // import itself has to fail.
    const Result<QString> result = Relink(1, files.filePath("vanished.png"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message(), QStringLiteral("Import failed."));
    EXPECT_EQ(Record(1).pictureStatus, PictureStatusMissing);
}

TEST_F(HostRelink, OtherInstancesFollowTheFirst) {
    const QString old = files.filePath("shared.png");
    const QString fresh = MakeFile("fresh.png");
    // An ASSERT that fails in here leaves only the lambda, and the test goes on after the call.
    const auto open = [&] {
        ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(old)), PictureBox(2, 1, DiskPicture(old)),
                                        PictureBox(3, 1, DiskPicture(old))})));
        Walk();
        // The first box of a shared file counts the others: three boxes, so 2.
        ASSERT_EQ(Record(1).occurrenciesCount, 2);
    };

    open();
    Result<QString> result = Relink(1, fresh);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), QStringLiteral("2 instance(s) also relinked"));
    for (long box : {1, 2, 3}) EXPECT_EQ(Record(box).filePathString, fresh) << box;

    // A later duplicate relinks its own box only.
    open();
    result = Relink(2, fresh);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), QString());
    EXPECT_EQ(Record(2).filePathString, fresh);
    EXPECT_EQ(Record(3).filePathString, old);

    // The third box's import fails: the note says which box kept the old file.
    open();
    // With 2 as the last argument the imports for boxes 1 and 2 pass and the one for box 3 fails.
    host().injectFailure("filters.importPicture", -39, 2);
    result = Relink(1, fresh);
    // Success follows the box that was asked for; a failure among the others shows in the note
    // alone.
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), QStringLiteral("1 of 2 instances relinked; still linked to the old file: page 1"));
    EXPECT_EQ(Record(2).filePathString, fresh);
    EXPECT_EQ(Record(3).filePathString, old);
}

TEST_F(HostRelink, PictureNoLongerListedFails) {
    ASSERT_TRUE(Open(OnePageLayout({})));
    Walk();
    // Box 7 is on no page, so an existing new file does not help: the answer is the one for a
    // picture without a disk file.
    EXPECT_EQ(Relink(7, MakeFile("a.png")).code(), kRelinkNoDiskFile);
}

}  // namespace
