/*
 * Clicks through the swap panel and checks that its controls reach the preferences and that its
 * signals go out at the right moments. Changes to where the swap pictures come from ask for a new
 * pre-scan, while changes to the name rules are stored silently. The scan button emits a scan or a
 * cancel request depending on the state last given to setScanning. The remaining tests cover how
 * the status and the dimmed titles are drawn. The fixture builds the panel at the end of its
 * setup, on default preferences.
 */
#include "RootSettings.h"
#include "tools/link/SwapPanel.h"

#include "PluginFixture.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/look/ToolsGlyphLabel.h"
#include "tools/look/ToolsSymbols.h"
#include "ui/PluginServices.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SwapPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(root.isValid());
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        chooser = std::make_shared<platform::CannedFileChooser>();
        services.fileChooser = chooser;
        // Built last because the constructor needs a running application, the default preferences
        // and a services object that already holds the chooser.
        panelOwner = std::make_unique<SwapPanel>(access, services);
    }

    template <class T>
    T* find(const char* name) {
        T* widget = panel().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTemporaryDir root;
    std::shared_ptr<platform::CannedFileChooser> chooser;
    PluginServices services;
    PreferenceAccess access{lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges};
    // A pointer, since a plain member would be constructed before SetUp has run. It stands after
    // access and services, so the panel is destroyed before the objects it was given.
    std::unique_ptr<SwapPanel> panelOwner;
    SwapPanel& panel() { return *panelOwner; }
};

TEST_F(SwapPanelTest, FolderChoicesReRunThePreScanAndRulesDoNot) {
    QSignalSpy reruns(&panel(), &SwapPanel::rerunRequested);
    EXPECT_EQ(find<QLabel>("documentFolderName")->text(), "Unsaved document");
    const QString project = root.filePath("layout.qxp");
    QFile(project).open(QIODevice::WriteOnly);
    // The spy is already listening here, so the later count of 3 also shows that loading a project
    // asks for no rerun.
    panel().loadControls(project);
    EXPECT_EQ(find<QLabel>("documentFolderName")->text(), QDir(root.path()).dirName());

    // Selecting the custom folder type changes the source even though no folder has been chosen
    // yet, so it already counts as the first rerun.
    QTest::mouseClick(find<QPushButton>("customFolderButton"), Qt::LeftButton);
    EXPECT_EQ(access.get(SettingsKey::swapFolderType), 1);
    EXPECT_EQ(find<QLabel>("customFolderName")->text(), "<No folder selected>");
    chooser->queueAnswer(root.path());
    QTest::mouseClick(find<QPushButton>("chooseCustomFolderButton"), Qt::LeftButton);
    EXPECT_TRUE(access.get(SettingsKey::swapCustomFolderChosen));
    EXPECT_TRUE(find<QPushButton>("removeSwapFolderButton")->isEnabled());
    // Subfolders are included by default, so one click turns them off.
    QTest::mouseClick(find<QCheckBox>("swapIncludeSubfoldersInCustomFolderButton"), Qt::LeftButton);
    EXPECT_FALSE(access.get(SettingsKey::swapIncludeSubfoldersInCustomFolder));
    // One rerun each for the folder type, the chosen folder and the subfolder switch.
    EXPECT_EQ(reruns.count(), 3);

    QTest::mouseClick(find<QCheckBox>("swapToNameSuffixButton"), Qt::LeftButton);
    auto* suffix = find<QLineEdit>("swapToNameSuffixTextField");
    EXPECT_TRUE(suffix->isEnabled());
    QTest::keyClicks(suffix, "_hi");
    EXPECT_EQ(access.get(SettingsKey::swapToNameSuffixText), "_hi");
    // Ignoring extensions makes an extension filter pointless, so its checkbox is disabled.
    QTest::mouseClick(find<QCheckBox>("swapIgnoreFileExtensionsButton"), Qt::LeftButton);
    EXPECT_FALSE(find<QCheckBox>("swapToFileExtensionButton")->isEnabled());
    // The suffix switch, three typed letters and the extension switch added nothing to the count.
    EXPECT_EQ(reruns.count(), 3);
    for (const auto& call : reruns) EXPECT_EQ(call.at(0).value<PanelRerun>(), PanelRerun::SwapPreScan);
}

TEST_F(SwapPanelTest, TheScanButtonTurnsIntoCancelWhileScanning) {
    QSignalSpy scans(&panel(), &SwapPanel::scanRequested);
    QSignalSpy cancels(&panel(), &SwapPanel::cancelRequested);
    auto* button = find<QPushButton>("scanSwapFolderButton");
    QTest::mouseClick(button, Qt::LeftButton);
    // The same button is clicked in both states; the single scan and single cancel counted at the
    // end show that neither click emitted both signals.
    panel().setScanning(true);
    EXPECT_EQ(button->text(), "Cancel");
    QTest::mouseClick(button, Qt::LeftButton);
    panel().setScanning(false);
    EXPECT_EQ(button->text(), "Scan Folder");
    EXPECT_EQ(scans.count(), 1);
    EXPECT_EQ(cancels.count(), 1);
}

// The scan's end status keeps its symbol character and is drawn by the
// label that draws such characters as their symbols, never as empty boxes.
TEST_F(SwapPanelTest, TheScanStatusDrawsItsSymbol) {
    panel().setScanStatusText(QStringLiteral("\U00100185 Completed"));
    // Searching by this class matters: a plain QLabel with the same object name would not be
    // found.
    auto* status = find<ToolsGlyphLabel>("scanStatusText");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("\U00100185 Completed"));
    // The character lies in a Unicode private use plane, where ordinary fonts need not have a
    // glyph, so a symbol name must be known for it.
    EXPECT_FALSE(SymbolNameForGlyph(0x100185).isEmpty());
}

}  // namespace

namespace {

// An "instead of" title is dimmed while its prefix or suffix option is off,
// drawn in the label colour while it is on.
TEST_F(SwapPanelTest, InsteadOfTitlesFollowTheirOption) {
    QLabel* prefix = find<QLabel>("swapToNameInsteadOfPrefixTextTitle");
    QLabel* suffix = find<QLabel>("swapToNameInsteadOfSuffixTextTitle");
    const QColor dimmed = panel().palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor label = panel().palette().color(QPalette::WindowText);
    // If the palette gave both colours the same value, the comparisons below would prove nothing.
    ASSERT_NE(dimmed, label);
    EXPECT_EQ(prefix->palette().color(QPalette::WindowText), dimmed);
    EXPECT_EQ(suffix->palette().color(QPalette::WindowText), dimmed);
    QTest::mouseClick(find<QCheckBox>("swapToNamePrefixButton"), Qt::LeftButton);
    EXPECT_TRUE(access.get(SettingsKey::swapToNamePrefix));
    EXPECT_EQ(prefix->palette().color(QPalette::WindowText), label);
    // Turning on the prefix option must leave the suffix title dimmed, as the two are independent.
    EXPECT_EQ(suffix->palette().color(QPalette::WindowText), dimmed);
}

}  // namespace
