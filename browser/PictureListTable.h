// A plain table view of the display list (name, status, page, format and
// path of each picture), until the list, grid and gallery views exist. It
// shows the shared picture list model and keeps the model's selection and
// its own in step.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTableView>

class PictureInventory;
class PictureListModel;
class QDialog;
class QItemSelection;

class PictureListTable : public QObject {
    Q_OBJECT
public:
    // Puts a table into the window's browsing area, showing `model`.
    PictureListTable(QDialog* window, PictureListModel& model, PictureInventory& inventory);

    QTableView* table() const { return table_; }

private:
    void showModelSelection();
    void takeViewSelection();

    PictureListModel& model_;
    QPointer<QTableView> table_;
    bool showingModelSelection_ = false;
};
