// The user guide the options panel opens is built and staged where the host
// keeps its resources, next to each staged copy of the host.
#include <QString>

#include <gtest/gtest.h>
#include <poppler/qt6/poppler-qt6.h>

#include <memory>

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

}  // namespace
