/*
 * Edits a file name in place over a tools row. createEditor ties the field to its row,
 * setEditorData fills it from the model's record, and eventFilter turns keys and focus loss into a
 * commit or a cancel. The outcome leaves through editingEnded, since nothing here closes the
 * editor or writes to the model.
 */
#include "tools/table/ToolsFileNameDelegate.h"

#include "core/PicInfo.h"
#include "tools/match/NameTextMatch.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsTableCellView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace {

const char* const kIndexProperty = "lumoraEditedIndex";

// The persistent index follows its row when rows move and becomes invalid when the row is removed,
// so listeners may receive an invalid index.
QModelIndex EditedIndex(const QObject* editor) {
    return editor->property(kIndexProperty).value<QPersistentModelIndex>();
}

}  // namespace

ToolsFileNameDelegate::ToolsFileNameDelegate(QObject* parent) : ToolsRowDelegate(parent) {}

QWidget* ToolsFileNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("toolsFileNameEditor"));
    field->setFrame(true);
    field->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return field;
}

void ToolsFileNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* field = static_cast<QLineEdit*>(editor);
    const auto* model = qobject_cast<const ToolsListModel*>(index.model());
    const PicInfo* record =
        model ? model->recordForPictureID(index.data(ToolsListModel::PictureIDRole).toLongLong()) : nullptr;
    // The view may ask for the data again while the field is open; text the user has already
    // changed must not be overwritten. setText clears the modified flag, so the first fill does
    // not count as a change.
    if (!record || field->isModified()) return;
    field->setText(record->fileNameString);
    // The name is what people change; the extension stays unless they mean it.
    field->setSelection(0, static_cast<int>(InPlaceNameSelectionLength(record->fileNameString)));
}

void ToolsFileNameDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex&) const {
    // Over the name, right of the thumbnail, in the row's upper half.
    const int left = ToolsTableCellView::kRowHeight;
    const int height = editor->sizeHint().height();
    editor->setGeometry(option.rect.left() + left, option.rect.top() + 4, qMax(80, option.rect.width() - left - 8),
                        height);
}

bool ToolsFileNameDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return ToolsRowDelegate::eventFilter(watched, event);
    // Read before the commit runs, so the signal can name the row without asking the field again.
    const QModelIndex index = EditedIndex(field);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Guard against the focus loss an alert causes.
            field->setProperty("lumoraCommitting", true);
            // Without a commit callback Return simply ends the edit. A callback that returns false
            // keeps the field open with its typed text.
            const bool ended = !commit_ || commit_(index, field->text());
            field->setProperty("lumoraCommitting", false);
            if (ended) {
                emit editingEnded(index, true);
            } else {
                // Editing goes on after the alert: the keys come back here,
                // whatever window the alert left active.
                field->window()->activateWindow();
                field->setFocus(Qt::OtherFocusReason);
            }
            // The key is consumed, so neither the field nor the base delegate handles Return a
            // second time.
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit editingEnded(index, false);
            return true;
        }
    }
    // Focus lost while the commit runs, for example to its alert, does not cancel the edit; at
    // other times leaving the field does.
    if (event->type() == QEvent::FocusOut && !field->property("lumoraCommitting").toBool()) {
        emit editingEnded(index, false);
        // The field still gets the event, but the base delegate's own handling of focus loss is
        // passed over.
        return false;
    }
    return ToolsRowDelegate::eventFilter(watched, event);
}
