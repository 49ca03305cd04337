// The shared relink operation against the stand-in host: the result codes
// with their texts, the re-read that shows the truth, and the other boxes
// that share the old file.
#include "WalkFixture.h"

#include "platform/TempFiles.h"
#include "tools/relink/HostPictureRelinker.h"
#include "tools/relink/OtherLayoutLinks.h"
#include "ui/PluginServices.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using lumora_test::DiskPicture;
using lumora_test::OnePageLayout;
using lumora_test::PictureBox;

class HostRelink : public lumora_test::WalkFixture {
protected:
    QString MakeFile(const QString& name) {
        const QString path = files.filePath(name);
        EXPECT_TRUE(lumora_test::writeFile(path, QByteArray(64, 'x'))) << path.toStdString();
        return path;
    }
    Result<QString> Relink(long box, const QString& path) { return relinker.relinkPicture(box, path); }

    QTemporaryDir files;
    HostPictureRelinker relinker{pluginInventory(), HostFunctions(), LumoraPlugin::instance().parts().tables};
};

TEST_F(HostRelink, ResultCodesAndTexts) {
    struct Case {
        const char* name;
        const char* inject;  // host function made to fail, or null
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
        ASSERT_TRUE(Open(
            OnePageLayout({PictureBox(1, 1, DiskPicture(files.filePath("gone.png"))),
                           PictureBox(2, 1, {{"source", "nodisk"}, {"bounds", lumora_test::Rect(0, 0, 40, 30)}})})));
        Walk();
        ASSERT_EQ(Record(1).pictureStatus, PictureStatusMissing);
        if (c.inject) host().injectFailure(c.inject, c.injected);
        const Result<QString> result = Relink(c.box, c.pathGiven ? fresh : QString());
        host().clearInjections();
        EXPECT_EQ(result.code(), c.code);
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(Record(1).filePathString, c.code == 0 ? fresh : files.filePath("gone.png"));
        EXPECT_EQ(Record(1).pictureStatus, c.code == 0 ? PictureStatusOK : PictureStatusMissing);
    }
}

TEST_F(HostRelink, FileGoneBeforeTheImportStaysMissing) {
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(files.filePath("gone.png")))})));
    Walk();
    const Result<QString> result = Relink(1, files.filePath("vanished.png"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message(), QStringLiteral("The file \u201Cvanished.png\u201D is gone: it was moved or deleted."));
    EXPECT_EQ(Record(1).pictureStatus, PictureStatusMissing);
}

TEST_F(HostRelink, OtherInstancesFollowTheFirst) {
    const QString old = files.filePath("shared.png");
    const QString fresh = MakeFile("fresh.png");
    const auto open = [&] {
        ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(old)), PictureBox(2, 1, DiskPicture(old)),
                                        PictureBox(3, 1, DiskPicture(old))})));
        Walk();
        ASSERT_EQ(Record(1).occurrenciesCount, 2);
    };

    open();
    Result<QString> result = Relink(1, fresh);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), QStringLiteral("2 instance(s) also relinked"));
    for (long box : {1, 2, 3}) EXPECT_EQ(Record(box).filePathString, fresh) << box;

    // A later duplicate stands for the file when a filter hides the first
    // box: every box follows it just the same.
    open();
    result = Relink(2, fresh);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), QStringLiteral("2 instance(s) also relinked"));
    for (long box : {1, 2, 3}) EXPECT_EQ(Record(box).filePathString, fresh) << box;

    // The third box's import fails: the note says which box kept the old file.
    open();
    host().injectFailure("filters.importPicture", -39, 2);
    result = Relink(1, fresh);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), QStringLiteral("1 of 2 instances relinked; still linked to the old file: page 1"));
    EXPECT_EQ(Record(2).filePathString, fresh);
    EXPECT_EQ(Record(3).filePathString, old);
}

// The open layout "Print" and the layout "Web", which links the same file
// on its master page and on its page (with a drop-shadow copy), and another
// file; its view shows the master page.
class OtherLayoutsRelink : public HostRelink {
protected:
    void OpenTwoLayouts(const QString& moving, const QString& other) {
        QJsonObject master = PictureBox(21, 1, DiskPicture(moving));
        master.remove(QStringLiteral("page"));
        QJsonObject shadow = PictureBox(24, 1, DiskPicture(moving));
        shadow.insert(QStringLiteral("shadowOf"), 22);
        QJsonObject print = OnePageLayout({PictureBox(1, 1, DiskPicture(moving))});
        print.insert(QStringLiteral("name"), QStringLiteral("Print"));
        const QJsonObject web{
            {"name", "Web"},
            {"masterDisplay", true},
            {"masterSpreads", QJsonArray{QJsonObject{{"boxes", QJsonArray{master}}}}},
            {"spreads", QJsonArray{lumora_test::Spread(1, {PictureBox(22, 1, DiskPicture(moving)),
                                                           PictureBox(23, 1, DiskPicture(other)), shadow})}}};
        const QJsonObject project{{"format", "xthost-project"}, {"version", 1}, {"layouts", QJsonArray{print, web}}};
        QString error;
        ASSERT_TRUE(host().openProjectFromJson(QJsonDocument(project).toJson(), QString(), &error))
            << error.toStdString();
        Walk();
    }
    QString LinkOf(xtboxid box) { return host().model().box(box)->picture->path; }
};

TEST_F(OtherLayoutsRelink, AMovedFileTakesTheirBoxesAlong) {
    const QString moving = MakeFile("moving.png");
    const QString other = MakeFile("other.png");
    const QString fresh = MakeFile("moved.png");

    // A copy: the old file stays, and so do the other layout's links.
    OpenTwoLayouts(moving, other);
    ASSERT_TRUE(relinker.relinkPicture(1, fresh).ok());
    EXPECT_EQ(Record(1).filePathString, fresh);
    for (xtboxid box : {21, 22, 24}) EXPECT_EQ(LinkOf(box), moving) << box;

    // A move: every box of the old file follows, the other file's does not,
    // and the layout's view still shows its master page.
    OpenTwoLayouts(moving, other);
    Result<QString> result = relinker.relinkMovedPicture(1, fresh);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(result.value(), QStringLiteral("2 box(es) in other layouts also relinked"));
    for (xtboxid box : {1, 21, 22, 24}) EXPECT_EQ(LinkOf(box), fresh) << box;
    EXPECT_EQ(LinkOf(23), other);
    EXPECT_TRUE(host().model().layout(1)->masterDisplay);
    // And again (a rename through a hidden name moves twice).
    const QString again = MakeFile("again.png");
    result = relinker.relinkMovedPicture(1, again);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    for (xtboxid box : {1, 21, 22, 24}) EXPECT_EQ(LinkOf(box), again) << box;

    // Boxes that do not follow are named (every import after the first fails).
    OpenTwoLayouts(moving, other);
    host().injectFailure("filters.importPicture", -39, 1);
    result = relinker.relinkMovedPicture(1, fresh);
    host().clearInjections();
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(result.value(), QStringLiteral("0 of 2 boxes in other layouts relinked; still linked to the old file: "
                                             "layout Web, page A-Master A, layout Web, page 1"));
    EXPECT_EQ(LinkOf(1), fresh);
    for (xtboxid box : {21, 22, 24}) EXPECT_EQ(LinkOf(box), moving) << box;

    // A failed relink of the listed box leaves every other layout alone.
    OpenTwoLayouts(moving, other);
    EXPECT_FALSE(relinker.relinkMovedPicture(1, files.filePath("nowhere.png")).ok());
    for (xtboxid box : {1, 21, 22, 24}) EXPECT_EQ(LinkOf(box), moving) << box;
}

TEST_F(OtherLayoutsRelink, ALayoutTheHostWillNotWalkIsNamedBeforeAndAfter) {
    const QString moving = MakeFile("moving.png");
    const QString fresh = MakeFile("moved.png");
    OpenTwoLayouts(moving, MakeFile("other.png"));
    host().injectFailure("documents.viewOfLayout", -43);
    QStringList asked;
    PluginServices services;
    services.alertHandler = [&](const AlertRequest& request) {
        asked << request.message << request.informative;
        return kAlertSecondButton;
    };
    EXPECT_FALSE(ConfirmMovingWithUnreachableLayouts(HostFunctions(), services));
    EXPECT_EQ(asked, (QStringList{"Some layouts of this project cannot be checked. Move the files anyway?",
                                  "The pictures in Web may keep links to the old places and show as missing."}));

    const Result<QString> result = relinker.relinkMovedPicture(1, fresh);
    host().clearInjections();
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(result.value(), QStringLiteral("boxes in layouts Web could not be checked"));
    EXPECT_EQ(LinkOf(1), fresh);
    EXPECT_EQ(LinkOf(22), moving);
}

TEST_F(HostRelink, PictureNoLongerListedFails) {
    ASSERT_TRUE(Open(OnePageLayout({})));
    Walk();
    EXPECT_EQ(Relink(7, MakeFile("a.png")).code(), kRelinkNoDiskFile);
}

}  // namespace
