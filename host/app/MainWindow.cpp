/*
 * Shows the project that Host::instance() holds and passes menu commands on to it. The window
 * keeps no project data beyond the text it last showed: after a change, refresh() takes a new
 * summary and sets the title, text, layout tabs and command states from it. Opening, closing,
 * quitting and the window's close box first go through settleUnsavedChanges(), which can stop
 * them. A driven run uses the same paths through the ScriptHost methods, with the answer to the
 * unsaved changes question set beforehand.
 */
#include "MainWindow.h"

#include "Host.h"
#include "MenuTree.h"
#include "Model.h"
#include "ProjectSummary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstdio>

namespace xthost::shell {

// buildMenus() has to run before refresh(), which sets the state of the Undo, Save and Close
// actions made there; until then those pointers are null. The view and the tabs must exist by then
// for the same reason.
MainWindow::MainWindow() {
    setObjectName(QStringLiteral("hostMainWindow"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layoutTabs_ = new QTabBar(central);
    layoutTabs_->setObjectName(QStringLiteral("layoutTabs"));
    layoutTabs_->setShape(QTabBar::RoundedSouth);
    layoutTabs_->setExpanding(false);
    layoutTabs_->setDrawBase(false);
    connect(layoutTabs_, &QTabBar::currentChanged, this, &MainWindow::showLayout);
    view_ = new QPlainTextEdit(central);
    view_->setObjectName(QStringLiteral("projectView"));
    view_->setReadOnly(true);
    column->addWidget(view_);
    column->addWidget(layoutTabs_);
    setCentralWidget(central);
    buildMenus();
    resize(900, 640);
    refresh();
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open…"), QKeySequence::Open, this, &MainWindow::chooseProject);
    saveAction_ = file->addAction(tr("&Save"), QKeySequence::Save, this, &MainWindow::saveProject);
    closeAction_ = file->addAction(tr("&Close"), QKeySequence::Close, this, &MainWindow::closeProject);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &MainWindow::quitHost);

    // The host's own editing is not modelled; the items are there so the menu
    // bar looks like the host's.
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    for (const QString& title : {tr("Undo"), tr("Cut"), tr("Copy"), tr("Paste")})
        edit->addAction(title)->setEnabled(false);
    // Relies on Undo being the first title in the list above; another order would tie the host's
    // undo to a different item.
    undoAction_ = edit->actions().constFirst();
    // The undo changes the host's model, not this window, so the view has to be read again
    // afterwards.
    connect(undoAction_, &QAction::triggered, this, [this] {
        Host::instance().undoLastStep();
        refresh();
    });

    utilities_ = menuBar()->addMenu(tr("&Utilities"));
    utilities_->setObjectName(QStringLiteral("utilitiesMenu"));
    QMenu* tools = utilities_->addMenu(tr("XTensions Tools"));
    tools->setObjectName(QStringLiteral("xtensionsToolsMenu"));
    // The tag is set on the action that stands for the submenu in Utilities, not on the submenu
    // itself.
    tools->menuAction()->setProperty("xtTag", kXTensionsToolsTag);

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    window->addAction(tr("Minimize"), this, &QWidget::showMinimized);
}

// Covers the menus and items that exist at the time of the call. The unique connections make a
// repeated call harmless: an item already connected does not get a second refresh, while newly
// added ones are picked up.
void MainWindow::watchMenus() {
    for (QMenu* menu : allMenus(menuBar())) {
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateMenus, Qt::UniqueConnection);
        // A command (a plug-in's window) may have changed the layout: show it.
        for (QAction* action : menu->actions())
            connect(action, &QAction::triggered, this, &MainWindow::refresh, Qt::UniqueConnection);
    }
}

// Runs just before a menu shows. The host updates its command states first, then refresh() sets
// this window's own Undo, Save and Close.
void MainWindow::updateMenus() {
    Host::instance().menuUpdate();
    refresh();
}

// Settling comes before the host is asked, so a Cancel or a failed save leaves the open project
// alone and returns false with a reason. The refresh follows a failed opening too, as the window
// shows whatever the host holds then.
bool MainWindow::openProject(const QString& path, QString* error) {
    if (!settleUnsavedChanges()) {
        if (error) *error = tr("the open project's unsaved changes were kept");
        return false;
    }
    const bool opened = Host::instance().openProject(path, error);
    refresh();
    return opened;
}

// Nothing is shown here, so aboutToShow does not fire and the states must be updated by hand
// before they are listed.
QStringList MainWindow::menuLines() {
    Host::instance().menuUpdate();
    return menuTreeLines(menuBar());
}

QAction* MainWindow::menuItem(const QString& title) {
    Host::instance().menuUpdate();
    // Undo belongs to this window and normally gets its state in refresh(); setting it here counts
    // steps made since the last one.
    undoAction_->setEnabled(Host::instance().undoStepCount() > 0);
    return findMenuItem(menuBar(), title);
}

void MainWindow::refresh() {
    const ProjectSummary summary = summarizeCurrentProject();
    setWindowTitle(summary.title);
    // Laying out thousands of lines again is the most of a refresh; after a
    // command that changed nothing the text is the same.
    if (summary.text != shownText_) {
        // Setting the text also puts the view back to its top, another reason to leave it alone
        // when nothing changed.
        view_->setPlainText(summary.text);
        shownText_ = summary.text;
    }
    {
        // Rebuilding the tabs must not read back as a layout choice.
        const QSignalBlocker quiet(layoutTabs_);
        while (layoutTabs_->count() > 0) layoutTabs_->removeTab(0);
        // The first tab added to an empty bar becomes current. Without the blocker that would call
        // showLayout(0), switch the model to the first layout and enter refresh() again.
        for (const QString& name : summary.layouts) layoutTabs_->addTab(name);
        layoutTabs_->setCurrentIndex(summary.currentLayout);
    }
    layoutTabs_->setVisible(!summary.layouts.isEmpty());
    const bool open = Host::instance().hasProject();
    undoAction_->setEnabled(Host::instance().undoStepCount() > 0);
    saveAction_->setEnabled(open);
    closeAction_->setEnabled(open);
}

void MainWindow::chooseProject() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Project"), QString(), tr("Projects (*.json);;All files (*)"));
    // The file dialog returns an empty path when it is cancelled.
    if (path.isEmpty()) return;
    QString error;
    if (!openProject(path, &error))
        QMessageBox::warning(this, tr("Open Project"), tr("The project could not be opened.\n\n%1").arg(error));
}

void MainWindow::saveProject() {
    QString error;
    if (!Host::instance().saveProject(&error))
        QMessageBox::warning(this, tr("Save"), tr("The project could not be saved.\n\n%1").arg(error));
}

void MainWindow::closeProject() {
    if (!settleUnsavedChanges()) return;
    Host::instance().closeProject();
    refresh();
}

void MainWindow::quitHost() {
    if (!settleUnsavedChanges()) return;
    // The quit closes every window, this one too: asked once is enough.
    quitting_ = true;
    QCoreApplication::quit();
}

// Returns true when the project may go: nothing is open, nothing is unsaved, the changes are
// discarded, or they were saved. Cancel and a failed save both return false, so callers must stop
// there. A preset answer skips the dialog.
bool MainWindow::settleUnsavedChanges() {
    Host& host = Host::instance();
    if (!host.hasProject() || !host.hasUnsavedChanges()) return true;
    const QString name = summarizeCurrentProject().projectName;
    UnsavedChangesAnswer answer = unsavedAnswer_;
    if (answer == UnsavedChangesAnswer::Ask) {
        QMessageBox box(QMessageBox::Warning, tr("Unsaved Changes"),
                        tr("Do you want to save the changes made to the project “%1”?").arg(name),
                        QMessageBox::NoButton, this);
        // The object names let a driven run find and click these buttons.
        box.setObjectName(QStringLiteral("unsavedChangesAlert"));
        box.setInformativeText(tr("Your changes will be lost if you don’t save them."));
        QPushButton* save = box.addButton(tr("Save"), QMessageBox::AcceptRole);
        QPushButton* dontSave = box.addButton(tr("Don’t Save"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        save->setObjectName(QStringLiteral("saveButton"));
        dontSave->setObjectName(QStringLiteral("dontSaveButton"));
        cancel->setObjectName(QStringLiteral("cancelButton"));
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        // This is a nested event loop, in which a script's timer goes on firing and can answer the
        // box.
        box.exec();
        // Whatever is neither Save nor Don't Save counts as Cancel, so closing the box in another
        // way keeps the project.
        answer = box.clickedButton() == save       ? UnsavedChangesAnswer::Save
                 : box.clickedButton() == dontSave ? UnsavedChangesAnswer::Discard
                                                   : UnsavedChangesAnswer::Cancel;
    } else {
        // A driven run says what it answered, so a script can tell it was asked.
        const char* said = answer == UnsavedChangesAnswer::Save      ? "save"
                           : answer == UnsavedChangesAnswer::Discard ? "discard"
                                                                     : "cancel";
        std::printf("unsaved changes in \"%s\": %s\n", name.toUtf8().constData(), said);
        std::fflush(stdout);
    }
    if (answer == UnsavedChangesAnswer::Cancel) return false;
    if (answer == UnsavedChangesAnswer::Discard) return true;
    // Only Save is left at this point.
    QString error;
    if (host.saveProject(&error)) {
        refresh();
        return true;
    }
    QMessageBox::warning(this, tr("Save"), tr("The project could not be saved.\n\n%1").arg(error));
    return false;
}

void MainWindow::showLayout(int index) {
    // The tab bar reports -1 when it has no current tab, which is no layout to switch to.
    if (index < 0) return;
    Host::instance().model().setCurrentLayout(index);
    refresh();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the host's window ends the host, whatever plug-in windows
    // remain, once its unsaved changes are settled.
    if (!quitting_ && !settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    // Set before quit(), which closes the windows and can bring this event again; the question is
    // then not asked twice.
    quitting_ = true;
    event->accept();
    QCoreApplication::quit();
}

}  // namespace xthost::shell
