/*
 * Chooses an entry by its index in a combo box or item view, and puts the contents of a view or
 * the state of a control into words. The functions share no state and work on the live widget. An
 * absent value means success from choose, but "not a view with a model" from rowsText.
 */
#include "WidgetChoice.h"
#include "ShownChild.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QStringList>

namespace xthost::shell {

std::optional<QString> WidgetChoice::choose(QWidget& window, const QString& objectName, int index) {
    QWidget* widget = shownChild<QWidget>(window, objectName);
    if (!widget) return QStringLiteral("no widget \"%1\" in window \"%2\"").arg(objectName, window.windowTitle());
    if (!widget->isEnabled()) return QStringLiteral("widget \"%1\" is disabled").arg(objectName);
    if (auto* popUp = qobject_cast<QComboBox*>(widget)) {
        if (index < 0 || index >= popUp->count())
            return QStringLiteral("pop-up \"%1\" has no item %2").arg(objectName).arg(index);
        // As a person's choice: the item is selected, then reported.
        popUp->setCurrentIndex(index);
        // setCurrentIndex() emits no activated signal, which Qt keeps for a person's choice, so it
        // is emitted here, even when the item was already the current one.
        emit popUp->activated(index);
        return std::nullopt;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        QAbstractItemModel* model = view->model();
        // rowCount() without a parent counts top-level rows only: with three of them 0 to 2 pass,
        // and children in a tree cannot be reached.
        if (!model || index < 0 || index >= model->rowCount())
            return QStringLiteral("list \"%1\" has no row %2").arg(objectName).arg(index);
        const QModelIndex row = model->index(index, 0);
        view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection made just before.
        view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        return std::nullopt;
    }
    return QStringLiteral("widget \"%1\" is neither a pop-up nor a list").arg(objectName);
}

std::optional<QString> WidgetChoice::rowsText(QWidget& widget) {
    auto* view = qobject_cast<QAbstractItemView*>(&widget);
    // A view whose model has no rows passes this check and gives an empty text, not an absent
    // value.
    if (!view || !view->model()) return std::nullopt;
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 0).data(Qt::DisplayRole).toString();
    return rows.join(QStringLiteral(", "));
}

QString WidgetChoice::stateText(QWidget& widget) {
    QString text = widget.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
    text += widget.isEnabled() ? QStringLiteral(", enabled") : QStringLiteral(", disabled");
    // Only a checkable button gets the third part; a plain push button stops at "shown, enabled".
    if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && button->isCheckable())
        text += button->isChecked() ? QStringLiteral(", checked") : QStringLiteral(", unchecked");
    return text;
}

}  // namespace xthost::shell
