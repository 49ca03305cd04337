// The user guide the options panel opens is built and staged where the host
// keeps its resources, next to each staged copy of the host, and names the
// tools and the export formats as the window shows them.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler/qt6/poppler-qt6.h>

#include <memory>

#include "HostRun.h"

namespace {

TEST(UserGuide, IsStagedAmongTheHostsResourcesAsAReadablePdf) {
    for (const char* folder : {LUMORA_STAGE_DIR "/Resources",
                               LUMORA_STAGE_DIR "/Applications/QuarkXPress 2027.app/Contents/Linux/Resources"}) {
        const QString path = QString::fromUtf8(folder) + "/Lumora2027UserGuide.pdf";
        std::unique_ptr<Poppler::Document> guide = Poppler::Document::load(path);
        ASSERT_TRUE(guide && !guide->isLocked()) << path.toStdString();
        QString text;
        for (int i = 0; i < guide->numPages(); ++i) text += guide->page(i)->text(QRectF());
        // Each part of the window, and the driving table for scripted use.
        for (const char* words :
             {"Lumora User Guide", "Browsing", "Gallery", "Info panel", "Rename", "invoke TITLE", "print-view VIEW"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << " in " << path.toStdString();
    }
}

TEST(UserGuide, NamesTheToolsAndExportFormatsAsTheWindowShowsThem) {
    QFile source(QStringLiteral(LUMORA_SOURCE_DIR "/resources/guide/UserGuide.md"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(source.readAll()).simplified();

    QTemporaryDir home;
    QStringList arguments{"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--click", "toolsModeButton"};
    for (const char* segment : {"toolsSearchSegment", "toolsSwapSegment", "toolsLinkSegment", "toolsRenameSegment"})
        arguments << "--print-text" << segment;
    arguments << "--click"
              << "browsingModeButton"
              << "--click"
              << "exportSettingsButton";
    for (const char* format : {"0", "1", "2"})
        arguments << "--choose" << QStringLiteral("exportFormatPopUp=%1").arg(format) << "--print-text"
                  << "exportFormatPopUp";
    arguments << "--close"
              << "--click"
              << "doneButton"
              << "--quit";
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Each tool under its title in bold, as the guide names the controls.
    static const QRegularExpression segment(QStringLiteral(R"(^tools\w+Segment: (.+)$)"),
                                            QRegularExpression::MultilineOption);
    int tools = 0;
    for (auto m = segment.globalMatch(run.out); m.hasNext(); ++tools) {
        const QString title = m.next().captured(1);
        EXPECT_TRUE(guide.contains("**" + title + "**")) << title.toStdString();
    }
    EXPECT_EQ(tools, 4) << run.out.toStdString();
    // The export sentence names the formats of the pop-up, and no other.
    static const QRegularExpression format(QStringLiteral(R"(^exportFormatPopUp: .*\((\w+)\)$)"),
                                           QRegularExpression::MultilineOption);
    const qsizetype at = guide.indexOf("**Export** writes the picture list as");
    ASSERT_GE(at, 0);
    const QString sentence = guide.mid(at, guide.indexOf('.', at) - at);
    QStringList named;
    for (auto m = format.globalMatch(run.out); m.hasNext();) named << m.next().captured(1);
    EXPECT_EQ(named.size(), 2) << run.out.toStdString();  // RTF and DOC; the PDF is named in words
    for (const QString& code : named) EXPECT_TRUE(sentence.contains(code)) << code.toStdString();
    EXPECT_TRUE(sentence.contains("PDF"));
    for (const char* other : {"CSV", "HTML", "text,"}) EXPECT_FALSE(sentence.contains(other)) << other;
}

}  // namespace
