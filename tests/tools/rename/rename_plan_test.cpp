/*
 * Checks how RenamePlan gives each picture row a state and a new name before anything is renamed.
 * The helpers build a settings map, create small files in a temporary folder and run the plan over
 * a copy of the rows, so one set of rows can be planned several times. Rows are handled in list
 * order, and that order matters: an earlier row can claim a name, free one or use up a serial
 * number. The tests go from the text replacement and the reasons to stop a row, through refused
 * names and clashes on disk, to serials and the row count. Several need real links or a particular
 * case behaviour of the volume.
 */
#include "CannotRunHere.h"
#include "QtTextPrinters.h"
#include "ScopedHome.h"
#include "core/settings/SettingsKeys.h"
#include "tools/rename/RenamePlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>
#include <limits>

namespace {

// The pairs are numbered from 1 in the order given, and that order is also the order in which they
// are applied. For {{"b", "c"}, {"a", "b"}} the first pair goes to slot 1 and the second to slot
// 2. Further settings come in through more.
QVariantMap replaceText(std::initializer_list<std::pair<QString, QString>> pairs, QVariantMap more = {}) {
    more.insert(SettingsKey::renameKind, RenameKindReplaceText);
    int n = 1;
    for (const auto& [find, with] : pairs) {
        more.insert(SettingsKey::renameReplaceText(n), find);
        more.insert(SettingsKey::renameReplaceWithText(n), with);
        ++n;
    }
    return more;
}

// Apply rules with the new name made of slot 1 alone.
QVariantMap composeOnly(qint64 type, QVariantMap more = {}) {
    more.insert(SettingsKey::renameKind, RenameKindApplyRules);
    more.insert(SettingsKey::renameNewNameType(1), type);
    // Unused slots are written out as 0, so the name does not depend on what a missing key stands
    // for. A slot that the caller has put into more is kept.
    for (int slot = 2; slot <= 5; ++slot) {
        const QString key = SettingsKey::renameNewNameType(slot);
        if (!more.contains(key)) more.insert(key, 0);
    }
    return more;
}

// The planned name is exactly this string. No extension is added, so a test that wants one has to
// include it.
QVariantMap customName(const QString& name) {
    return composeOnly(NameComponentCustom, {{SettingsKey::renameCustomString(1), name}});
}

class RenamePlanTest : public ::testing::Test {
protected:
    // Creates the file, or empties and rewrites one that exists. The folder must be there already,
    // which is why tests with subfolders make them first.
    QString touch(const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
        file.write("\x89PNG\r\n\x1a\n");  // a picture by its content, whatever its name
        return file.fileName();
    }

    // A linked picture whose file exists in the test folder.
    PicInfo picture(const QString& name, long page = 1) {
        // The file is created even for rows that a test later marks as missing, so for those the
        // status alone stops the row.
        touch(name);
        PicInfo row;
        // The name is the last part only, while the path keeps the folder: "sub/x.jpg" gives the
        // name "x.jpg" and a path inside sub.
        row.fileNameString = QFileInfo(name).fileName();
        row.filePathString = dir.filePath(name);
        row.pictureInternalType = PictureInternalTypeExternalFile;
        row.pageNumber = page;
        return row;
    }

    // Takes the rows by value and returns the planned copy, so the caller's rows stay unplanned.
    // An empty folderCase leaves it to RenamePlan to find out how the folder treats case.
    static std::vector<PicInfo> plan(std::vector<PicInfo> rows, const QVariantMap& settings,
                                     FolderCaseLookup folderCase = {}) {
        const NewNameComposer composer(PreferencesSnapshot(settings), {QStringLiteral("L"), QStringLiteral("P")});
        RenamePlan(composer, std::move(folderCase)).buildRenamePictureList(rows, static_cast<long>(rows.size()));
        return rows;
    }

    // Joins the state number and the planned name, as in "1 c.jpg" for a row that is ready. In the
    // expectations below 0 means no change, 4 a missing picture, 5 a row ruled out by the
    // condition, 10 a name already taken, 13 the name the file already has and 15 a name that ends
    // with a dot. A stopped row without a name shows "-".
    static QStringList states(const std::vector<PicInfo>& rows) {
        QStringList out;
        for (const PicInfo& row : rows) out << QStringLiteral("%1 %2").arg(row.renameType).arg(row.renamedName);
        return out;
    }

    // A new folder for each test, so names such as a.jpg can be used again without clashing.
    QTemporaryDir dir;
};

TEST(ReplaceText, EachOccurrenceOnceWithOptions) {
    struct Case {
        const char* find;
        const char* with;
        const char* original;
        bool ignoreCase, ignoreDiacriticals, ignoreExtensions;
        const char* expected;
        bool changed;
    };
    // Text that was put in is not searched again: "a" to "aa" turns banana into baanaanaa and
    // stops there. With extensions ignored, only the first jpg of jpg_photo.jpg is replaced. With
    // diacriticals ignored, "e" also finds the accented letter of the sample word; otherwise only
    // the last one changes. An empty search text changes nothing.
    const Case cases[] = {
        {"a", "aa", "banana.jpg", false, false, false, "baanaanaa.jpg", true},
        {"jpg", "png", "jpg_photo.jpg", false, false, true, "png_photo.jpg", true},
        {"jpg", "png", "jpg_photo.jpg", false, false, false, "png_photo.png", true},
        {"IMG", "pic", "img_1.jpg", false, false, false, "img_1.jpg", false},
        {"IMG", "pic", "img_1.jpg", true, false, false, "pic_1.jpg", true},
        {"e", "E", "cr\u00e8me.jpg", false, true, false, "crEmE.jpg", true},
        {"e", "E", "cr\u00e8me.jpg", false, false, false, "cr\u00e8mE.jpg", true},
        {"", "x", "a.jpg", true, true, true, "a.jpg", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that never writes the flag
        // fails.
        bool changed = !c.changed;
        EXPECT_EQ(stringByReplacingOccurrencesOfString(QString::fromUtf8(c.find), QString::fromUtf8(c.with),
                                                       QString::fromUtf8(c.original), c.ignoreCase,
                                                       c.ignoreDiacriticals, c.ignoreExtensions, &changed),
                  QString::fromUtf8(c.expected))
            << c.find << " in " << c.original;
        EXPECT_EQ(changed, c.changed) << c.find << " in " << c.original;
    }
    // A null replacement leaves the name alone instead of deleting the matches. The call also
    // shows that the changed pointer may be left out.
    EXPECT_EQ(stringByReplacingOccurrencesOfString(QStringLiteral("a"), QString(), QStringLiteral("a.jpg"), false,
                                                   false, false),
              QStringLiteral("a.jpg"));
}

TEST_F(RenamePlanTest, RowsWithoutADiskFileAreStoppedFirst) {
    struct Case {
        long pictureStatus;
        long internalType;
        long expected;
    };
    // The file is on disk in every case, so the outcome depends on the status and the internal
    // type alone. A status of OK is not enough: with internal type 0 the row still ends as a read
    // error, while a modified picture of type 1 is ready.
    const Case cases[] = {
        {PictureStatusNoDiskFile, 0, RenameRowNoDiskFile}, {PictureStatusEmbedded, 0, RenameRowEmbeddedLink},
        {PictureStatusMissing, 1, RenameRowMissingLink},   {PictureStatusOK, 0, RenameRowFileReadError},
        {PictureStatusModified, 1, RenameRowReady},
    };
    for (const Case& c : cases) {
        PicInfo row = picture(QStringLiteral("old.jpg"));
        row.pictureStatus = c.pictureStatus;
        row.pictureInternalType = c.internalType;
        const PicInfo planned = plan({row}, customName(QStringLiteral("new.jpg")))[0];
        EXPECT_EQ(planned.renameType, c.expected) << c.pictureStatus;
        // A stopped row counts as planned too. Only rows that the plan never reached keep
        // RenameRunNotPlanned.
        EXPECT_EQ(planned.rename_relinkStatus, RenameRunPlanned);
        if (c.expected != RenameRowReady) {
            EXPECT_EQ(planned.renamedName, QStringLiteral("-"));
        }
    }
}

TEST_F(RenamePlanTest, KindsOfRenaming) {
    const PicInfo cab = picture(QStringLiteral("cab.jpg"));
    EXPECT_EQ(states(plan({cab}, replaceText({}))), QStringList{"0 -"});
    // The pairs work on each other's results: cab becomes sab, the pair with nothing to find is
    // skipped, and "sa" is then found in sab, which gives SAb.
    EXPECT_EQ(states(plan({cab}, replaceText({{"c", "s"}, {"", "x"}, {"sa", "SA"}}))), QStringList{"1 SAb.jpg"});
    // The string is a set of single characters, not a phrase. From cab.jpg the a and the b go, and
    // the x matches nothing.
    const QVariantMap removeAB{{SettingsKey::renameKind, RenameKindRemoveCharacters},
                               {SettingsKey::removeCharsString, QStringLiteral("xab")}};
    EXPECT_EQ(states(plan({cab}, removeAB)), QStringList{"1 c.jpg"});
    const QVariantMap removeX{{SettingsKey::renameKind, RenameKindRemoveCharacters},
                              {SettingsKey::removeCharsString, QStringLiteral("x")}};
    EXPECT_EQ(states(plan({cab}, removeX)), QStringList{"0 -"});
    // Kind 3 lies past RenameKindApplyRules, which is 2, and leaves the name unchanged.
    EXPECT_EQ(states(plan({cab}, {{SettingsKey::renameKind, 3}})), QStringList{"0 -"});

    // Rules that apply only where the condition holds.
    const QVariantMap onlyDrafts = customName(QStringLiteral("final_"));
    // "Draft1.jpg" starts with "draft" once case is ignored, which is what happens when the
    // setting is absent. The phrase gives way to "final_", so final_1.jpg comes out, while cab.jpg
    // fails the condition and gets no name.
    QVariantMap conditional = onlyDrafts;
    conditional.insert(SettingsKey::renameApplyRulesType, 1);
    conditional.insert(SettingsKey::renameIfConditional2Type, NameConditionStartsWith);
    conditional.insert(SettingsKey::renameConditionalPhraseString, QStringLiteral("draft"));
    conditional.insert(SettingsKey::renameThenType, ThenReplacePhraseByNewName);
    EXPECT_EQ(states(plan({picture(QStringLiteral("Draft1.jpg")), cab}, conditional)),
              (QStringList{"1 final_1.jpg", "5 -"}));
}

TEST_F(RenamePlanTest, UnsafeOrPointlessNamesAreRefused) {
    struct Case {
        QString name;
        long expected;
    };
    // Where several reasons fit, one of them wins: "." and ".." also end with a dot but are
    // reported for starting with one. A null character shares the state of the slash. The length
    // limit counts bytes, not characters: 251 letters and ".jpg" make 255 and pass, 252 make 256
    // and fail, and 128 accented letters of two bytes each also make 256.
    const Case cases[] = {
        {QStringLiteral(""), RenameRowEmptyName},
        {QStringLiteral("."), RenameRowStartsWithDot},
        {QStringLiteral(".."), RenameRowStartsWithDot},
        {QStringLiteral(".hidden.jpg"), RenameRowStartsWithDot},
        {QStringLiteral("photo."), RenameRowEndsWithDot},
        {QStringLiteral("a:b.jpg"), RenameRowContainsColon},
        {QStringLiteral("sub/b.jpg"), RenameRowContainsSlash},
        {QStringLiteral("x/../../escape.jpg"), RenameRowContainsSlash},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.jpg"), RenameRowContainsSlash},
        {QStringLiteral("bax\nya.jpg"), RenameRowControlCharacter},
        {QStringLiteral("tab\t.jpg"), RenameRowControlCharacter},
        {QStringLiteral("del\x7f.jpg"), RenameRowControlCharacter},
        {QStringLiteral("c1\u0085.jpg"), RenameRowControlCharacter},
        {QString(252, u'a') + QStringLiteral(".jpg"), RenameRowNameTooLong},
        {QString(128, u'\u00e9'), RenameRowNameTooLong},  // 256 bytes of UTF-8
        {QStringLiteral("old.jpg"), RenameRowSameName},
        {QStringLiteral("new.jpg"), RenameRowReady},
        {QString(251, u'a') + QStringLiteral(".jpg"), RenameRowReady},  // 255 bytes
    };
    const PicInfo row = picture(QStringLiteral("old.jpg"));
    for (const Case& c : cases) {
        // Planning leaves the disk as it is, so old.jpg is there for every case and the same row
        // can be used again.
        const PicInfo planned = plan({row}, customName(c.name))[0];
        EXPECT_EQ(planned.renameType, c.expected) << qPrintable(c.name);
    }
    // The old extension of a bare name is ".", so the name ends in ".".
    QVariantMap nameAndExtension = composeOnly(NameComponentOldNameNoExtension);
    nameAndExtension.insert(SettingsKey::renameNewNameType(2), NameComponentOldExtension);
    EXPECT_EQ(states(plan({picture(QStringLiteral("README"))}, nameAndExtension)), QStringList{"15 README."});
}

// A row whose file the tools leave alone says why, takes no serial number
// and claims no name.
TEST_F(RenamePlanTest, FilesTheToolsLeaveAloneAreStopped) {
    // Makes the test folder the home folder while the plan runs, so the .ssh folder created below
    // is the one in the user's home.
    const ScopedHome home(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral(".ssh")));
    PicInfo notes = picture(QStringLiteral("notes.txt"));
    {
        // Replaces the picture signature that picture() wrote with plain text, so the content no
        // longer fits a picture. The inner block closes the file, which makes sure the text is on
        // disk before the plan reads it.
        QFile text(notes.filePathString);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("a shopping list\n");
    }
    const std::vector<PicInfo> rows{picture(QStringLiteral(".ssh/key.jpg")), notes, picture(QStringLiteral("a.jpg"))};
    // The third row gets 001, which shows that the two stopped rows before it used no serial.
    EXPECT_EQ(states(plan(rows, composeOnly(NameComponentSerial))), (QStringList{"20 -", "18 -", "1 001"}));
}

TEST_F(RenamePlanTest, CaseOnlyRenameOnACaseSensitiveVolume) {
    const PicInfo row = picture(QStringLiteral("Photo.jpg"));
    // Only Photo.jpg has been created at this point. If the lower-case name is found as well, the
    // volume ignores case, and the second file needed below could not exist beside the first.
    if (QFileInfo::exists(dir.filePath(QStringLiteral("photo.jpg"))))
        CANNOT_RUN_HERE() << "the temporary folder is on a case-insensitive volume";
    const QVariantMap lower = replaceText({{"P", "p"}}, {{SettingsKey::renameIgnoreCase, false}});
    EXPECT_EQ(states(plan({row}, lower)), QStringList{"1 photo.jpg"});

    // Once photo.jpg exists as a file of its own, the rename would replace it.
    touch(QStringLiteral("photo.jpg"));
    EXPECT_EQ(plan({row}, lower)[0].renameType, RenameRowDuplicateName);
}

TEST_F(RenamePlanTest, CaseOnlyRenameOnACaseInsensitiveVolumeIsTheSameName) {
    const PicInfo row = picture(QStringLiteral("Photo.jpg"));
    // The other name finds the file itself, as such a volume does.
    touch(QStringLiteral("photo.jpg"));
    const QVariantMap lower = replaceText({{"P", "p"}}, {{SettingsKey::renameIgnoreCase, false}});
    // Answers for the folder in place of a look at the real volume, so both kinds of volume can be
    // tested on one machine.
    const auto insensitive = [](const QString&) { return FolderCase::Insensitive; };
    EXPECT_EQ(states(plan({row}, lower, insensitive)), QStringList{"13 photo.jpg"});
    // Where the folder tells case apart, that is another file.
    EXPECT_EQ(plan({row}, lower, [](const QString&) { return FolderCase::Sensitive; })[0].renameType,
              RenameRowDuplicateName);
}

TEST_F(RenamePlanTest, NameTakenByAnotherFile) {
    const PicInfo a = picture(QStringLiteral("a.jpg"));
    touch(QStringLiteral("b.jpg"));
    const QVariantMap aToB = replaceText({{"a", "b"}});
    PicInfo missing = picture(QStringLiteral("gone.jpg"));
    // The status stops this row, so it claims and frees nothing, yet it puts a.jpg second in the
    // list for the check below.
    missing.pictureStatus = PictureStatusMissing;
    // First row or later, an existing file is never renamed over.
    EXPECT_EQ(plan({a}, aToB)[0].renameType, RenameRowDuplicateName);
    EXPECT_EQ(plan({missing, a}, aToB)[1].renameType, RenameRowDuplicateName);

    // A dangling symbolic link is an item too.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dir.filePath(QStringLiteral("c.jpg"))).constData()), 0);
    EXPECT_EQ(plan({a}, replaceText({{"a", "c"}}))[0].renameType, RenameRowDuplicateName);
}

TEST_F(RenamePlanTest, ExistingNameFreedByAnEarlierReadyRow) {
    const PicInfo a = picture(QStringLiteral("a.jpg"));
    const PicInfo b = picture(QStringLiteral("b.jpg"));
    // b.jpg becomes c.jpg, then a.jpg may become b.jpg.
    const QVariantMap shift = replaceText({{"b", "c"}, {"a", "b"}});
    // Rows are expected to be renamed in list order, so a name is free only if the row that gives
    // it up is ready and stands earlier.
    EXPECT_EQ(states(plan({b, a}, shift)), (QStringList{"1 c.jpg", "1 b.jpg"}));
    // In the other order b.jpg is still there when a.jpg would take its name.
    EXPECT_EQ(states(plan({a, b}, shift)), (QStringList{"10 b.jpg", "1 c.jpg"}));
}

TEST_F(RenamePlanTest, OtherNamesOfTheSameFileDoNotFreeIt) {
    const PicInfo a = picture(QStringLiteral("a.jpg"));
    const QString b = touch(QStringLiteral("b.jpg"));
    const QByteArray hardLink = QFile::encodeName(dir.filePath(QStringLiteral("hard.jpg")));
    const QByteArray softLink = QFile::encodeName(dir.filePath(QStringLiteral("soft.jpg")));
    // A hard link shares the file's identity and a symbolic link resolves to its path, so either
    // could be mistaken for b.jpg itself. Renaming the link gives up only the link's own name.
    ASSERT_EQ(::link(QFile::encodeName(b).constData(), hardLink.constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(b).constData(), softLink.constData()), 0);

    // For "hard.jpg" the first pair replaces "hard", which gives moved.jpg, and the second finds
    // no "a" left in it. For a.jpg only the second pair matches, and it asks for b.jpg.
    for (const QString& alias : {QStringLiteral("hard.jpg"), QStringLiteral("soft.jpg")}) {
        // Filled in by hand because picture() would open the alias for writing and so write
        // through the link into b.jpg.
        PicInfo other;
        other.fileNameString = alias;
        other.filePathString = dir.filePath(alias);
        other.pictureInternalType = PictureInternalTypeExternalFile;
        other.pageNumber = 1;
        // The alias is renamed away, but b.jpg stays where it is.
        const auto rows = plan({other, a}, replaceText({{alias.left(4), "moved"}, {"a", "b"}}));
        EXPECT_EQ(rows[0].renameType, RenameRowReady) << qPrintable(alias);
        EXPECT_EQ(rows[1].renameType, RenameRowDuplicateName) << qPrintable(alias);
    }
}

TEST_F(RenamePlanTest, TwoPicturesNeverGetOneName) {
    // The folder has to exist before picture() creates files in it, and the link gives it a second
    // path.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_EQ(::symlink("sub", QFile::encodeName(dir.filePath(QStringLiteral("alias"))).constData()), 0);
    const PicInfo x = picture(QStringLiteral("sub/x.jpg"));
    PicInfo y = picture(QStringLiteral("sub/y.jpg"));
    PicInfo z = picture(QStringLiteral("z.jpg"));

    // x.jpg is to become Out.jpg, and both y.jpg and z.jpg are to become out.jpg. Since z.jpg lies
    // in the parent folder, it may have the name that is refused to y.jpg in sub.
    const QVariantMap sameName =
        replaceText({{"x", "Out"}, {"y", "out"}, {"z", "out"}}, {{SettingsKey::renameIgnoreCase, false}});
    // Same folder, names that differ only in case: the second waits.
    EXPECT_EQ(states(plan({x, y, z}, sameName)), (QStringList{"1 Out.jpg", "10 out.jpg", "1 out.jpg"}));

    // The same folder reached through a symbolic link is still the same folder.
    y.filePathString = dir.filePath(QStringLiteral("alias/y.jpg"));
    EXPECT_EQ(plan({x, y}, sameName)[1].renameType, RenameRowDuplicateName);

    // Two rows of one file (a picture placed twice) planned to one name.
    EXPECT_EQ(states(plan({z, z}, sameName)), (QStringList{"1 out.jpg", "10 out.jpg"}));
}

TEST_F(RenamePlanTest, SerialsFollowTheListAndMayResetPerPage) {
    struct Case {
        const char* what;
        std::vector<long> pages;
        bool reset;
        QStringList expected;
    };
    // The old name at the end shows which row got which serial. In the last case page 1 comes back
    // after the master page and starts at 1 again, so the reset follows each change of page from
    // one row to the next. A separate counter for each page would give 2 there.
    const Case cases[] = {
        {"no reset", {1, 1, 2}, false, {"1 1-p0.jpg", "1 2-p1.jpg", "1 3-p2.jpg"}},
        {"reset on each new page", {1, 1, 2}, true, {"1 1-p0.jpg", "1 2-p1.jpg", "1 1-p2.jpg"}},
        {"master pages are pages of their own", {1, -997, 1}, true, {"1 1-p0.jpg", "1 1-p1.jpg", "1 1-p2.jpg"}},
    };
    // serial + "-" + old name
    QVariantMap settings =
        composeOnly(NameComponentSerial, {{SettingsKey::renameLeadingZeros, false},
                                          {SettingsKey::renameNewNameType(2), NameComponentCustom},
                                          {SettingsKey::renameCustomString(2), QStringLiteral("-")}});
    // Replaces the 0 that composeOnly wrote for slot 3.
    settings.insert(SettingsKey::renameNewNameType(3), NameComponentOldNameWithExtension);
    for (const Case& c : cases) {
        std::vector<PicInfo> rows;
        for (size_t i = 0; i < c.pages.size(); ++i)
            rows.push_back(picture(QStringLiteral("p%1.jpg").arg(i), c.pages[i]));
        settings.insert(SettingsKey::renameSerialReset, c.reset);
        EXPECT_EQ(states(plan(rows, settings)), c.expected) << c.what;
    }
    // The same serial twice in one folder is a duplicate name, not a second file.
    EXPECT_EQ(states(plan({picture(QStringLiteral("a.jpg"), 1), picture(QStringLiteral("b.jpg"), 2)},
                          composeOnly(NameComponentSerial, {{SettingsKey::renameSerialReset, true}}))),
              (QStringList{"1 001", "10 001"}));
}

TEST_F(RenamePlanTest, WhichRowsUseASerialNumber) {
    PicInfo missing = picture(QStringLiteral("gone.jpg"));
    missing.pictureStatus = PictureStatusMissing;
    // Serials begin at 10 and go up by 5. The start and step belong to slot 1, where the serial
    // stands. With the missing picture in the middle, the two others get 10 and 15.
    const QVariantMap serial = composeOnly(NameComponentSerial, {{SettingsKey::renameLeadingZeros, false},
                                                                 {SettingsKey::renameSerialStart(1), 10},
                                                                 {SettingsKey::renameSerialStep(1), 5}});
    // A missing picture uses none.
    EXPECT_EQ(states(plan({picture(QStringLiteral("a.jpg")), missing, picture(QStringLiteral("b.jpg"))}, serial)),
              (QStringList{"1 10", "4 -", "1 15"}));

    // A ruled-out row uses one.
    QVariantMap onlyKeep = serial;
    // keep1.jpg takes 10 and keep2.jpg takes 20, so 15 went to other.jpg although the condition
    // rules that row out. As a prefix the serial is put in front of the whole old name, which
    // gives 10keep1.jpg.
    onlyKeep.insert(SettingsKey::renameApplyRulesType, 1);
    onlyKeep.insert(SettingsKey::renameIfConditional2Type, NameConditionContains);
    onlyKeep.insert(SettingsKey::renameConditionalPhraseString, QStringLiteral("keep"));
    onlyKeep.insert(SettingsKey::renameThenType, ThenNewNameAsPrefix);
    EXPECT_EQ(states(plan({picture(QStringLiteral("keep1.jpg")), picture(QStringLiteral("other.jpg")),
                           picture(QStringLiteral("keep2.jpg"))},
                          onlyKeep)),
              (QStringList{"1 10keep1.jpg", "5 -", "1 20keep2.jpg"}));

    // Serials stop at the end of their range instead of wrapping negative.
    QVariantMap huge = serial;
    // Adding the step of 5 to the largest 64-bit value would overflow. The serial stays at that
    // value instead, so both rows ask for the same name and the second is refused as a duplicate.
    huge.insert(SettingsKey::renameSerialStart(1), std::numeric_limits<qint64>::max());
    const auto rows = plan({picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg"))}, huge);
    EXPECT_EQ(rows[1].renamedName, QString::number(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(rows[1].renameType, RenameRowDuplicateName);
}

TEST_F(RenamePlanTest, OnlyRowsInUseArePlanned) {
    std::vector<PicInfo> rows{picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg"))};
    // The layout and project names can stay empty because replacing text uses neither.
    const NewNameComposer composer(PreferencesSnapshot(replaceText({{"a", "c"}, {"b", "d"}})), {});
    // The count covers the first row only, so the second must keep its unplanned state although it
    // is in the list.
    RenamePlan(composer).buildRenamePictureList(rows, 1);
    EXPECT_EQ(rows[0].renameType, RenameRowReady);
    EXPECT_EQ(rows[1].rename_relinkStatus, RenameRunNotPlanned);
    // A count past the end is held to the list.
    RenamePlan(composer).buildRenamePictureList(rows, 5);
    EXPECT_EQ(rows[1].renamedName, QStringLiteral("d.jpg"));
    std::vector<PicInfo> none;
    // The count is held to the size here as well, so no row is read from an empty list.
    RenamePlan(composer).buildRenamePictureList(none, 3);
    EXPECT_TRUE(none.empty());
}

}  // namespace
