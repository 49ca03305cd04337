// The host's question about a project's unsaved changes, as a user and a
// script meet it: Quit and Close ask only when something changed, the
// answer is carried out (Cancel keeps the host running), and a script
// answers without the question ever blocking it.
#include "HostRun.h"
#include "ScratchProject.h"

#include <gtest/gtest.h>

namespace {

// Opens the window and moves one box to another layer (a change the layout
// has not saved), then closes the window.
QStringList ChangeOneBox(const ScratchProject& scratch) {
    return {"--project", scratch.project, "--invoke",       "Norvel Lumora…",
            "--wait",    "300",           "--context-menu", "listTableView:5=Move to Layer>Default",
            "--click",   "doneButton",    "--wait",         "300"};
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(UnsavedChanges, QuitAndCloseAskAndDoWhatTheAnswerSays) {
    struct Case {
        const char* label;
        bool change;
        QStringList ending;
        const char* printed;  // the answer said, or nullptr for no question
        bool saved;
    };
    const Case cases[] = {
        {"save, then quit", true, {"--unsaved-changes", "save", "--invoke", "Quit"}, "save", true},
        {"don't save", true, {"--unsaved-changes", "discard", "--invoke", "Quit"}, "discard", false},
        {"close, saving", true, {"--unsaved-changes", "save", "--invoke", "Close", "--quit"}, "save", true},
        // Cancel keeps the host open: the script goes on to its end.
        {"cancel", true, {"--unsaved-changes", "cancel", "--invoke", "Quit", "--menus"}, "cancel", false},
        {"nothing changed", false, {"--invoke", "Quit"}, nullptr, false},
        // Without an answer the question shows; the script answers it.
        {"the question itself",
         true,
         {"--invoke", "Quit", "--print-text", "qt_msgbox_label", "--click", "dontSaveButton"},
         nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir home;
        ScratchProject scratch;
        const QByteArray before = Contents(scratch.project);
        const QStringList start =
            c.change ? ChangeOneBox(scratch) : QStringList{"--project", scratch.project, "--wait", "100"};
        const HostRun run = RunHost(home, start + c.ending);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
        const QString said = QStringLiteral("unsaved changes in \"Sample Project\": ");
        if (c.printed)
            EXPECT_TRUE(run.out.contains(said + QLatin1String(c.printed))) << run.out.toStdString();
        else
            EXPECT_FALSE(run.out.contains(said)) << run.out.toStdString();
        if (QLatin1String(c.label) == QLatin1String("the question itself"))
            EXPECT_TRUE(run.out.contains("Do you want to save the changes made to the project “Sample Project”?"))
                << run.out.toStdString();
        if (QLatin1String(c.label) == QLatin1String("cancel"))
            EXPECT_TRUE(run.out.contains("Quit")) << "the script went on past the canceled quit";
        EXPECT_EQ(Contents(scratch.project) != before, c.saved);
    }
}

}  // namespace
