/*
 * Runs one edit of a file name in the tools table, from opening the editor to showing the outcome.
 * F2 reaches `eventFilter`, which calls `beginEditing`; this checks the row and opens an editor
 * over its name. The delegate then hands the typed text to `commit`, and its `editingEnded` signal
 * leads to `end`, which closes the editor. `editing_` ties these together: it is valid from just
 * before the editor opens until `end` clears it, and a second edit is refused meanwhile.
 */
#include "tools/rename/InPlaceRenameEditing.h"

#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "tools/match/NameTextMatch.h"
#include "tools/relink/OtherLayoutLinks.h"
#include "tools/rename/RenameToolWiring.h"
#include "tools/table/ToolsFileNameDelegate.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/tool/ToolsTabAccess.h"
#include "ui/MessageOverlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace {

bool AskWithAlert(QWidget* parent, const ExtensionChangeQuestion& question) {
    QMessageBox alert(QMessageBox::Warning, question.message, question.message, QMessageBox::NoButton, parent);
    alert.setInformativeText(question.informativeText);
    QAbstractButton* confirm = alert.addButton(question.confirmButton, QMessageBox::AcceptRole);
    alert.addButton(question.cancelButton, QMessageBox::RejectRole);
    alert.exec();
    return alert.clickedButton() == confirm;
}

}  // namespace

InPlaceRenameEditing::InPlaceRenameEditing(ToolsTabAccess& tab, ToolsFileNameDelegate& delegate,
                                           RenameToolWiring& rename)
    : QObject(tab.owner()), tab_(tab), host_(tab.host()), delegate_(delegate), rename_(rename) {
    // The table is fetched when the question is asked, not now. `setConfirm` replaces this
    // default.
    confirm_ = [this](const ExtensionChangeQuestion& question) { return AskWithAlert(tab_.table(), question); };
    delegate_.setCommit([this](const QModelIndex& index, const QString& name) { return commit(index, name); });
    connect(&delegate_, &ToolsFileNameDelegate::editingEnded, this,
            [this](const QModelIndex& index, bool) { end(index); });
    if (tab_.table()) tab_.table()->installEventFilter(this);
}

// Every refusal comes before `editing_` is set, so a false return leaves no edit behind and the
// batch buttons untouched.
bool InPlaceRenameEditing::beginEditing(int row) {
    QTableView* table = tab_.table();
    if (!table || isEditing()) return false;
    const ToolsListModel& model = tab_.model();
    const QModelIndex index = model.index(row, 0);
    // Also guards the direct access to `rows()` below, which has no range check of its own.
    if (!index.isValid()) return false;
    QList<long> selected;
    for (const QModelIndex& chosen : table->selectionModel()->selectedRows()) selected << chosen.row();
    const PicInfo& record = model.rows()[static_cast<size_t>(row)];
    if (!CanRenamePictureInPlace(tab_.controller().toolsType(), row, model.rowCount(), record.pictureStatus, selected))
        return false;
    // Asked last, so the caution appears only for a row that could otherwise be edited.
    if (!tab_.panelSettings().get(SettingsKey::renameConsentAgreed)) {
        QApplication::beep();
        if (rename_.overlay()) rename_.overlay()->displayCautionMessage(InPlaceRenameConsentCaution());
        return false;
    }
    editing_ = index;
    // No batch may start under an edit.
    tab_.disableBatchButtons();
    // The view does not close a persistent editor by itself when editing finishes; the queued call
    // in `end` has to.
    table->openPersistentEditor(index);
    if (auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(index))) {
        editor->setFocus(Qt::OtherFocusReason);
        // The view selects all of a new editor's text; the name alone is meant.
        editor->setSelection(0, static_cast<int>(InPlaceNameSelectionLength(record.fileNameString)));
    }
    return true;
}

// False means the user declined the extension change and goes on editing the typed text. Every
// other outcome returns true, refusals and failed renames included.
bool InPlaceRenameEditing::commit(const QModelIndex& index, const QString& typedName) {
    const PicInfo* record = tab_.model().recordForPictureID(index.data(ToolsListModel::PictureIDRole).toLongLong());
    if (!record) return true;
    // A name that cannot be used is refused before anything is asked about it.
    if (const Result<void> named = CheckFileName(typedName.trimmed()); !named) {
        QApplication::beep();
        if (rename_.overlay()) rename_.overlay()->displayCautionMessage(named.message());
        return true;
    }
    if (const auto question = ExtensionChangeQuestionFor(record->fileNameString, typedName))
        if (!confirm_ || !confirm_(*question)) return false;
    // The blanks are dropped first, so typing "a.jpg " over "a.jpg" asks nothing here. Declining
    // ends the edit with the file untouched.
    if (typedName.trimmed() != record->fileNameString && !ConfirmMovingWithUnreachableLayouts(host_, tab_.services()))
        return true;
    // A copy, because relinking and saving run before the picture's ID is used again below, and
    // `record` points at data this method does not own.
    const PicInfo row = *record;
    const Result<InPlaceRenameDone> outcome =
        RenameOnePictureInPlace(row, typedName, rename_.relinker(), rename_.saver());
    if (!outcome) {
        QApplication::beep();
        if (rename_.overlay()) rename_.overlay()->displayCautionMessage(outcome.message());
    } else if (const auto& attempt = outcome->attempt) {
        // The save is reported even when the file kept its name, since it follows either way.
        rename_.applyRowResult({row.pictureID, attempt->file}, false);
        rename_.reportSave(attempt->save);
    }
    return true;
}

void InPlaceRenameEditing::end(const QModelIndex& index) {
    // A signal for another cell, or a second one for the same edit, stops here.
    if (!editing_.isValid() || QModelIndex(editing_) != index) return;
    QTableView* table = tab_.table();
    const QPersistentModelIndex edited = editing_;
    editing_ = QPersistentModelIndex();
    // Closed after the editor's own event handling has returned.
    QMetaObject::invokeMethod(
        this,
        [this, table, edited] {
            // Rows may have gone between the queuing and this call; the persistent index is then
            // invalid and there is nothing to close.
            if (table && edited.isValid()) table->closePersistentEditor(edited);
            if (table) table->setFocus(Qt::OtherFocusReason);
            tab_.updateReadyToRelinkControls();
        },
        Qt::QueuedConnection);
}

bool InPlaceRenameEditing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tab_.table() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && !isEditing()) {
        const QModelIndexList selected = tab_.table()->selectionModel()->selectedRows();
        // The key is swallowed only when an edit really started; otherwise the table handles F2 as
        // usual.
        if (selected.size() == 1 && beginEditing(selected.first().row())) return true;
    }
    return QObject::eventFilter(watched, event);
}
