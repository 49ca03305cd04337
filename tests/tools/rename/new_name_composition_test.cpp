/*
 * Checks how a new picture name is put together and how rename rules then change it. The first
 * tests cover the text helpers for serial numbers and zero filling; later ones compare strings and
 * run NewNameComposer, which joins the components chosen for five slots. Most inputs stand in
 * tables next to the expected text. setComposedNewName writes the joined name into a record's
 * renamedName, and applyNameRules then reads that field, may replace it and sets renameType, so
 * composing has to come before the rules. One test writes a file to a temporary folder, because
 * the standard extension comes from file content.
 */
#include "QtTextPrinters.h"
#include "core/settings/SettingsKeys.h"
#include "tools/rename/NewNameComposition.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Keys missing from the settings take their default values, so composer() with no argument tests
// the default composition and the default rules.
NewNameComposer composer(const QVariantMap& settings = {}) {
    // The layout name comes first and the project name second; the project carries an extension so
    // that its removal can be tested.
    return NewNameComposer(PreferencesSnapshot(settings), {QStringLiteral("L"), QStringLiteral("Proj.qxp")});
}

// Settings where only slot 1 holds a component.
QVariantMap onlySlot1(qint64 type, QVariantMap more = {}) {
    // insert() replaces a value already stored under the key, so a slot type passed in "more" is
    // overridden.
    more.insert(SettingsKey::renameNewNameType(1), type);
    // Slots 2 to 5 need an explicit 0. Left out, they would take their defaults and add a custom
    // text, a serial and an extension to the slot under test.
    for (int slot = 2; slot <= 5; ++slot) more.insert(SettingsKey::renameNewNameType(slot), 0);
    return more;
}

TEST(SerialNumberFormat, DecimalAndBijectiveLetters) {
    struct Case {
        qint64 n;
        qint64 format;
        const char* expected;
    };
    // Letters count without a zero digit: 26 is Z, 27 = 1*26 + 1 is AA, 702 = 26*26 + 26 is ZZ and
    // 703 is AAA. Numbers below 1 have no letters and give an empty text, as does the unknown
    // format 9. Decimal keeps the sign.
    const Case cases[] = {
        {1, SerialFormatDecimal, "1"},
        {-5, SerialFormatDecimal, "-5"},
        {1, SerialFormatCapitalLetters, "A"},
        {26, SerialFormatCapitalLetters, "Z"},
        {27, SerialFormatCapitalLetters, "AA"},
        {52, SerialFormatCapitalLetters, "AZ"},
        {53, SerialFormatCapitalLetters, "BA"},
        {702, SerialFormatCapitalLetters, "ZZ"},
        {703, SerialFormatCapitalLetters, "AAA"},
        {27, SerialFormatSmallLetters, "aa"},
        {0, SerialFormatCapitalLetters, ""},
        {-3, SerialFormatSmallLetters, ""},
        {5, 9, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serialNumberWithFormat(c.n, c.format), QString::fromLatin1(c.expected))
            << c.n << " format " << c.format;
    // The lowest qint64 has no positive counterpart, so code that formats a negative number by
    // negating it first would overflow here.
    EXPECT_EQ(serialNumberWithFormat(std::numeric_limits<qint64>::min(), SerialFormatDecimal),
              QStringLiteral("-9223372036854775808"));
    // Texts of up to 13 letters cover about 2.6e18 numbers, fewer than the 9.2e18 of the largest
    // qint64, so it needs a 14th letter. The case also runs the conversion at the upper end, where
    // adding to the number would overflow.
    EXPECT_EQ(serialNumberWithFormat(std::numeric_limits<qint64>::max(), SerialFormatCapitalLetters).size(), 14);
}

TEST(LeadingZeros, FillsToDigitCountAndHoldsDigitsInRange) {
    struct Case {
        QString text;
        qint64 digits;
        QString expected;
    };
    // The digit count is a minimum length: longer texts such as "1234" stay whole, and letters are
    // filled like digits. Counts below 1 act as 1, which is why a null text with -4 still becomes
    // "0".
    const Case cases[] = {
        {QStringLiteral("7"), 3, QStringLiteral("007")},
        {QStringLiteral(""), 3, QStringLiteral("000")},
        {QString(), 3, QStringLiteral("000")},
        {QStringLiteral("A"), 3, QStringLiteral("00A")},
        {QStringLiteral("1234"), 3, QStringLiteral("1234")},
        {QStringLiteral("5"), 0, QStringLiteral("5")},
        {QString(), -4, QStringLiteral("0")},
    };
    for (const Case& c : cases) EXPECT_EQ(stringAddingLeadingZeros(c.text, c.digits), c.expected) << c.digits;
    // A damaged setting must not ask for billions of zeros.
    EXPECT_EQ(stringAddingLeadingZeros(QStringLiteral("1"), 1'000'000'000'000).size(), 999);
}

TEST(NameComponent, EachKindForAPicture) {
    struct Case {
        const char* what;
        QVariantMap settings;
        nameComponentRec record;
        QString expected;
    };
    nameComponentRec picture;
    picture.fileName = QStringLiteral("photo.tif");
    // The path leads to no file, so the standard extension has no content to go by and shrinks to
    // a bare dot.
    picture.filePath = QStringLiteral("/nowhere/photo.tif");
    // Serial 5, page 7 and label iv differ from each other, so a component that reads the wrong
    // field shows up in the result.
    picture.serial = 5;
    picture.pageNumber = 7;
    picture.pageLabel = QStringLiteral("iv");
    nameComponentRec master = picture;
    // With page number 0 the page component falls back to the label, which gets no zeros even
    // though filling is on.
    master.pageNumber = 0;
    master.pageLabel = QStringLiteral("A-Master");
    nameComponentRec noExtension = picture;
    noExtension.fileName = QStringLiteral("README");
    nameComponentRec letterSerial = picture;
    // 27 becomes AA as a capital letter serial, and filling to the default three digits makes it
    // 0AA.
    letterSerial.serial = 27;
    nameComponentRec zeroSerial = picture;
    // 0 has no letter form, so the serial text is empty before filling and "000" after it.
    zeroSerial.serial = 0;
    const QVariantMap noZeros{{SettingsKey::renameLeadingZeros, false}};

    const Case cases[] = {
        {"layout", onlySlot1(NameComponentLayout), picture, QStringLiteral("L")},
        {"project without extension", onlySlot1(NameComponentProject), picture, QStringLiteral("Proj")},
        {"project with extension",
         onlySlot1(NameComponentProject, {{SettingsKey::renameRemoveDocumentExtension, false}}), picture,
         QStringLiteral("Proj.qxp")},
        {"old name", onlySlot1(NameComponentOldNameNoExtension), picture, QStringLiteral("photo")},
        {"old extension", onlySlot1(NameComponentOldExtension), picture, QStringLiteral(".tif")},
        {"old extension of a bare name", onlySlot1(NameComponentOldExtension), noExtension, QStringLiteral(".")},
        {"old name and extension", onlySlot1(NameComponentOldNameWithExtension), picture, QStringLiteral("photo.tif")},
        {"standard extension of no file", onlySlot1(NameComponentStandardExtension), picture, QStringLiteral(".")},
        {"page filled", onlySlot1(NameComponentPageNumber), picture, QStringLiteral("007")},
        {"page unfilled", onlySlot1(NameComponentPageNumber, noZeros), picture, QStringLiteral("7")},
        {"master page label, never filled", onlySlot1(NameComponentPageNumber), master, QStringLiteral("A-Master")},
        {"section", onlySlot1(NameComponentSection), picture, QStringLiteral("iv")},
        {"serial filled", onlySlot1(NameComponentSerial), picture, QStringLiteral("005")},
        {"serial unfilled", onlySlot1(NameComponentSerial, noZeros), picture, QStringLiteral("5")},
        {"serial digits below 1", onlySlot1(NameComponentSerial, {{SettingsKey::renameLeadingZerosDigits, 0}}), picture,
         QStringLiteral("5")},
        {"letter serial filled", onlySlot1(NameComponentSerial, {{SettingsKey::renameSerialFormat, 1}}), letterSerial,
         QStringLiteral("0AA")},
        {"letter serial 0 filled", onlySlot1(NameComponentSerial, {{SettingsKey::renameSerialFormat, 2}}), zeroSerial,
         QStringLiteral("000")},
        {"custom", onlySlot1(NameComponentCustom, {{SettingsKey::renameCustomString(1), QStringLiteral("X-")}}),
         picture, QStringLiteral("X-")},
        {"no component", onlySlot1(4), picture, QStringLiteral("")},
    };
    for (const Case& c : cases) {
        const QString value = composer(c.settings).newNameComponentString(c.record);
        EXPECT_EQ(value, c.expected) << c.what;
        // QString treats a null and an empty text as equal, so the comparison above would let a
        // null through. A component without a value must give an empty text, not a null one.
        EXPECT_FALSE(value.isNull()) << c.what;
    }
}

TEST(NameComponent, ExampleLineUsesStandInValues) {
    nameComponentRec example;
    // The record names no file. The flag makes the composer use OldName, .jpg and .jpeg in place
    // of values from a real picture, while the serial still comes from the record.
    example.isExample = 1;
    example.pageNumber = 1;
    example.serial = 4;
    const std::pair<qint64, const char*> cases[] = {
        {NameComponentOldNameNoExtension, "OldName"},
        {NameComponentOldExtension, ".jpg"},
        {NameComponentOldNameWithExtension, "OldName.jpg"},
        {NameComponentStandardExtension, ".jpeg"},
        {NameComponentPageNumber, "001"},
        {NameComponentSection, "1"},
        {NameComponentSerial, "004"},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(composer(onlySlot1(type)).newNameComponentString(example), QString::fromLatin1(expected)) << type;
    // The default slots give layout L, custom text "_", serial 001 and the standard extension
    // .jpeg.
    EXPECT_EQ(composer().composedExampleName(), QStringLiteral("L_001.jpeg"));
}

TEST(StandardExtension, FromTheFileContentNotItsName) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("picture"));
    // The file name has no extension, so "png" can come from nowhere but the bytes.
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    // Closing flushes the buffered bytes; the check below opens the file by its path and could
    // otherwise find it empty.
    file.close();

    EXPECT_EQ(standardFileExtensionForFileAtPath(png), QStringLiteral("png"));
    // A missing file, a folder and a null path give no extension. The .png in the missing file's
    // name does not count.
    EXPECT_EQ(standardFileExtensionForFileAtPath(dir.filePath(QStringLiteral("absent.png"))), QString());
    EXPECT_EQ(standardFileExtensionForFileAtPath(dir.path()), QString());
    EXPECT_EQ(standardFileExtensionForFileAtPath(QString()), QString());

    // The default composition of a picture on layout L.
    PicInfo record;
    record.fileNameString = QStringLiteral("picture");
    record.filePathString = png;
    // The list holds one serial for each slot. The default composition has its serial in slot 3,
    // so the third 1 becomes 001.
    composer().setComposedNewName(record, {1, 1, 1, 1, 1});
    EXPECT_EQ(record.renamedName, QStringLiteral("L_001.png"));
}

TEST(ComposedName, SlotsInOrderWithTheirOwnSerials) {
    const QVariantMap settings{
        {SettingsKey::renameNewNameType(1), NameComponentSerial},
        {SettingsKey::renameNewNameType(2), NameComponentCustom},
        {SettingsKey::renameNewNameType(3), NameComponentPageNumber},
        {SettingsKey::renameNewNameType(4), NameComponentCustom},
        {SettingsKey::renameNewNameType(5), NameComponentSerial},
        {SettingsKey::renameCustomString(2), QStringLiteral("-p")},
        {SettingsKey::renameCustomString(4), QStringLiteral("-")},
        {SettingsKey::renameLeadingZeros, false},
    };
    PicInfo onPage;
    onPage.pageNumber = 3;
    // Slots 1 and 5 print their own serials, 10 and 50. The zeros belong to slots that show no
    // serial and leave no trace in the name.
    composer(settings).setComposedNewName(onPage, {10, 0, 0, 0, 50});
    EXPECT_EQ(onPage.renamedName, QStringLiteral("10-p3-50"));

    // A master-page picture has no page number: its label stands in.
    PicInfo onMaster;
    onMaster.isInMasterPage = true;
    // The number must not reach the name: for a master page the label is used whatever pageNumber
    // holds.
    onMaster.pageNumber = -997;
    onMaster.pageNumberString = QStringLiteral("B-Master");
    composer(settings).setComposedNewName(onMaster, {1, 0, 0, 0, 2});
    EXPECT_EQ(onMaster.renamedName, QStringLiteral("1-pB-Master-2"));
}

TEST(CompareStrings, ConditionsWithOptions) {
    struct Case {
        const char* phrase;
        const char* name;
        qint64 condition;
        bool ignoreCase, ignoreDiacriticals, ignoreExtensions;
        bool expected;
        // Index of the phrase in the name, counted from 0. It is 0 as well when nothing is found,
        // so the return value has to tell a match at the start from no match. "Does not contain"
        // returns false but still reports where the phrase was: 2 for "nan" in "banana".
        qint64 location;
    };
    const Case cases[] = {
        {"photo", "photo.jpg", NameConditionIs, true, true, true, true, 0},
        {"photo", "photo.jpg", NameConditionIs, true, true, false, false, 0},
        {"photo", "photo.jpg", NameConditionIsNot, true, true, false, true, 0},
        {"ana", "banana.jpg", NameConditionContains, false, false, false, true, 1},
        {"jpg", "banana.jpg", NameConditionContains, false, false, true, false, 0},
        {"", "banana.jpg", NameConditionContains, false, false, false, false, 0},
        {"", "banana.jpg", NameConditionDoesNotContain, false, false, false, true, 0},
        {"nan", "banana.jpg", NameConditionDoesNotContain, false, false, false, false, 2},
        {"img", "IMG_1.jpg", NameConditionStartsWith, true, false, false, true, 0},
        {"img", "IMG_1.jpg", NameConditionStartsWith, false, false, false, false, 0},
        {"_1", "IMG_1.jpg", NameConditionEndsWith, false, false, true, true, 3},
        {"_1", "IMG_1.jpg", NameConditionEndsWith, false, false, false, false, 0},
        {"cafe", "Caf\u00e9.jpg", NameConditionContains, true, true, false, true, 0},
        {"cafe", "Caf\u00e9.jpg", NameConditionContains, true, false, false, false, 0},
        // Precomposed and decomposed accents are the same text; a match never
        // takes a letter without its accent.
        {"\u00e9", "cafe\u0301.jpg", NameConditionContains, false, false, false, true, 3},
        {"fe", "cafe\u0301.jpg", NameConditionContains, false, false, false, false, 0},
        {"photo", "photo.jpg", 6, true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1, which no case expects, proves that the function writes the location even
        // when the comparison fails.
        qint64 location = -1;
        EXPECT_EQ(CompareStrings(QString::fromUtf8(c.phrase), QString::fromUtf8(c.name), c.condition, c.ignoreCase,
                                 c.ignoreDiacriticals, c.ignoreExtensions, &location),
                  c.expected)
            << c.phrase << " / " << c.name << " condition " << c.condition;
        EXPECT_EQ(location, c.location) << c.phrase << " / " << c.name << " condition " << c.condition;
    }
    // A null phrase makes even "does not contain" false, while the empty phrase in the table makes
    // it true. The call also shows that the location pointer may be left out.
    EXPECT_FALSE(CompareStrings(QString(), QStringLiteral("a"), NameConditionDoesNotContain, false, false, false));
}

TEST(NameRules, ThenActions) {
    struct Case {
        qint64 thenType;
        const char* oldName;
        const char* phrase;
        // With extensions ignored, a phrase is not looked for in the extension and a suffix goes
        // in front of it: photoN.tif. Otherwise the extension is ordinary text, giving photo.tifN,
        // and removing "jpg" from "jpg_photo.jpg" leaves "_photo.".
        bool ignoreExtensions;
        // Inserting keeps the old name's own spelling of the phrase: IMG finds img, and the result
        // is a_Nimg_b.jpg. Removing takes out each occurrence, so banana without "a" is bnn.
        const char* expectedName;
        // 1 after an action that was carried out, 0 for the unknown actions 2 and 11, and 5 when
        // the condition is false. In the last two cases renamedName keeps the composed N.
        long expectedType;
    };
    // N, the composed name, is "N" throughout; the condition is "contains"
    // and ignore case is on.
    const Case cases[] = {
        {ThenReplacePhraseByNewName, "a_img_b.jpg", "IMG", true, "a_N_b.jpg", 1},
        {ThenNewName, "a_img_b.jpg", "img", true, "N", 1},
        {2, "a_img_b.jpg", "img", true, "N", 0},
        {ThenInsertNewNameBeforePhrase, "a_img_b.jpg", "IMG", true, "a_Nimg_b.jpg", 1},
        {ThenInsertNewNameAfterPhrase, "a_img_b.jpg", "IMG", true, "a_imgN_b.jpg", 1},
        {ThenNewNameAsPrefix, "photo.tif", "photo", true, "Nphoto.tif", 1},
        {ThenNewNameAsSuffix, "photo.tif", "photo", true, "photoN.tif", 1},
        {ThenNewNameAsSuffix, "photo.tif", "photo", false, "photo.tifN", 1},
        {ThenRemovePhrase, "banana.jpg", "a", true, "bnn.jpg", 1},
        {ThenRemovePhrase, "jpg_photo.jpg", "jpg", true, "_photo.jpg", 1},
        {ThenRemovePhrase, "jpg_photo.jpg", "jpg", false, "_photo.", 1},
        {ThenRemovePhraseNewNameAsPrefix, "banana.jpg", "a", true, "Nbnn.jpg", 1},
        {ThenRemovePhraseNewNameAsSuffix, "banana.jpg", "a", true, "bnnN.jpg", 1},
        {ThenRemovePhraseNewNameAsSuffix, "banana.jpg", "a", false, "bnn.jpgN", 1},
        {11, "banana.jpg", "a", true, "N", 0},
        {ThenNewName, "photo.tif", "xyz", true, "N", 5},  // condition false: ruled out
    };
    for (const Case& c : cases) {
        PicInfo record;
        // The composed name has to be in the record beforehand, because the rules take it from
        // there as the text to insert.
        record.renamedName = QStringLiteral("N");
        composer({{SettingsKey::renameIgnoreFileExtensions, c.ignoreExtensions}})
            .applyNameRules(record, QString::fromUtf8(c.phrase), NameConditionContains, c.thenType,
                            QString::fromUtf8(c.oldName));
        EXPECT_EQ(record.renamedName, QString::fromUtf8(c.expectedName)) << c.thenType << " " << c.oldName;
        EXPECT_EQ(record.renameType, c.expectedType) << c.thenType << " " << c.oldName;
    }
}

TEST(NameRules, NothingHappensWithoutInputsOrForAnUnknownCondition) {
    PicInfo noName;  // renamedName is null
    // "a" is not "x", so the condition would hold; the missing composed name alone stops the rule.
    composer().applyNameRules(noName, QStringLiteral("x"), NameConditionIsNot, ThenNewName, QStringLiteral("a"));
    EXPECT_EQ(noName.renameType, 0);
    EXPECT_TRUE(noName.renamedName.isNull());

    PicInfo record;
    record.renamedName = QStringLiteral("N");
    composer().applyNameRules(record, QStringLiteral("a"), 6, ThenNewName, QStringLiteral("a"));
    // The null phrase stops the rule before a result is set.
    composer().applyNameRules(record, QString(), NameConditionIsNot, ThenNewName, QStringLiteral("a"));
    // 0 means that no rule was decided, unlike the 5 a record gets when a known condition turns
    // out false.
    EXPECT_EQ(record.renameType, 0);
}

TEST(DisplayTexts, TemplateAndRuleSummary) {
    EXPECT_EQ(composer().composedTemplateForDisplay(),
              QStringLiteral("[Layout] + [Custom] + [Serial] + [Standard ext.]"));
    // Empty slots are dropped from the display, and when none is left a single empty pair of
    // brackets remains.
    EXPECT_EQ(composer(onlySlot1(0)).composedTemplateForDisplay(), QStringLiteral("[]"));

    EXPECT_EQ(composer().ruleAppliedSummary(), QStringLiteral("Rename all images with new name"));
    EXPECT_EQ(composer({{SettingsKey::renameApplyRulesType, 1},
                        {SettingsKey::renameIfConditional2Type, NameConditionDoesNotContain},
                        {SettingsKey::renameConditionalPhraseString, QStringLiteral("draft")}})
                  .ruleAppliedSummary(),
              QStringLiteral("Rename if image old name doesn't contain 'draft'"));
    // A rules type other than the two above has no summary, and the caller gets nullopt instead of
    // an empty text.
    EXPECT_EQ(composer({{SettingsKey::renameApplyRulesType, 2}}).ruleAppliedSummary(), std::nullopt);
}

}  // namespace
