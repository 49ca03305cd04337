/*
 * Checks how a picture's info rows become export text, then RTF, then a file on disk. The text is
 * compared literally; the RTF is turned back into text by a small reader and compared with its
 * source, so an escaping error shows up as a difference. The sample name holds braces, a backslash
 * and non-ASCII letters, which exercise that escaping.
 */
#include "browser/info/ImageInfoExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>

namespace {

// The text of an RTF document as a reader sees it: the header groups
// skipped, \par as "\r", \tab as "\t", \uN? as its character (surrogates
// joined), \\ \{ \} as themselves; raw line breaks are no text in RTF.
QString plainTextOfRtf(const QByteArray& rtf) {
    QString text;
    // Depth of the header group being skipped, or -1 while text is being collected.
    int skipDepth = -1;
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            if (skipDepth < 0 && (rtf.mid(i, 9) == "{\\fonttbl" || rtf.mid(i, 10) == "{\\colortbl")) skipDepth = depth;
            continue;
        }
        if (c == '}') {
            // Compared before the decrement, because skipDepth was recorded after the opening
            // brace had been counted.
            if (depth == skipDepth) skipDepth = -1;
            --depth;
            continue;
        }
        if (c == '\n' || c == '\r') continue;
        if (c != '\\') {
            if (skipDepth < 0) text += QLatin1Char(c);
            continue;
        }
        const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (next == '\\' || next == '{' || next == '}') {
            if (skipDepth < 0) text += QLatin1Char(next);
            ++i;
            continue;
        }
        // A control word is a run of letters, then an optional signed number, then at most one
        // blank that belongs to the word and is no text.
        qsizetype end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const QByteArray word = rtf.mid(i + 1, end - i - 1);
        qsizetype numberEnd = end;
        while (numberEnd < rtf.size() &&
               (rtf[numberEnd] == '-' || std::isdigit(static_cast<unsigned char>(rtf[numberEnd]))))
            ++numberEnd;
        const int number = rtf.mid(end, numberEnd - end).toInt();
        if (numberEnd < rtf.size() && rtf[numberEnd] == ' ') ++numberEnd;  // the delimiter
        // The loop's own ++i then lands on the first character after the control word.
        i = numberEnd - 1;
        if (skipDepth >= 0) continue;
        if (word == "par")
            text += QLatin1Char('\r');
        else if (word == "tab")
            text += QLatin1Char('\t');
        else if (word == "u") {
            text += QChar(char16_t(number < 0 ? number + 0x10000 : number));
            if (i + 1 < rtf.size() && rtf[i + 1] == '?') ++i;  // the fallback character
        }
    }
    return text;
}

// Embedded fonts and custom colours stay unset, which gives the "n/a" rows in the expected text.
PicInfo epsPicture() {
    PicInfo p;
    p.fileNameString = "Logo {v2}\\final – Ærø.eps";
    p.filePathString = "/data/Art/Logo {v2}\\final – Ærø.eps";
    p.pictureStatusString = "OK";
    p.hasPostScriptFonts = true;
    p.postScriptFontsArray = {"A", "B"};
    p.defaultApplicationString = "Viewer";
    return p;
}

TEST(ImageInfoExport, TextHasOpenGroupsAndFontNames) {
    const PicInfo picture = epsPicture();
    // The flags stand for General, Default App, EPS and Metadata. The two closed groups leave no
    // trace in the text, not even their titles, although the row list keeps those.
    const InfoGroupsOpen open{false, true, true, false};
    const QString text =
        imageInfoExportText(picture, buildPictureInfoList({&picture, {}, {}}, open), "15.03.2024 09:30");
    const QString expected =
        "Image info for \"Logo {v2}\\final – Ærø.eps\"\r"
        "Norvel Lumora, https://www.norvelsoftware.com\r\r"
        "Date: 15.03.2024 09:30\r\r"
        "Full path: /data/Art/Logo {v2}\\final – Ærø.eps\r\r"
        "\rDefault App\r\r"
        "\tName \tViewer\r\r"
        "\tVersion \t\r\r"
        "\rEPS Fonts & Colors\r\r"
        "\tPS fonts \t2 \"A\", \"B\"\r\r"
        "\tEmbedded \tn/a\r\r"
        "\tColors \tn/a\r\r";
    EXPECT_EQ(text, expected);
}

TEST(ImageInfoExport, RtfReadsBackAsTheTextAndIsWrittenWhole) {
    const PicInfo picture = epsPicture();
    const QString text =
        imageInfoExportText(picture, buildPictureInfoList({&picture, {}, QStringList(23, "😀 {x}")}, {}), "now");
    const QByteArray rtf = imageInfoRtf(text);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(plainTextOfRtf(rtf), text);
    EXPECT_TRUE(rtf.contains("\\{v2\\}\\\\final"));

    QTemporaryDir dir;
    const QString path = dir.filePath(kImageInfoFileName);
    ASSERT_TRUE(writeImageInfoFile(path, rtf).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), rtf);

    // The parent folder does not exist, so the file can't be created and the call must return a
    // failure.
    const Result<void> failed = writeImageInfoFile(dir.filePath("no such folder/Image Info.rtf"), rtf);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), "Error saving the image info.");
}

}  // namespace
