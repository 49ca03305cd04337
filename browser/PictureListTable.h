// A plain table of the display list: name, status, page, format and path of
// each picture, with the picture count above it.
#pragma once

#include <QObject>
#include <QPointer>

#include <QLabel>
#include <QTableWidget>

class QDialog;

class PictureListTable : public QObject {
    Q_OBJECT
public:
    static PictureListTable& shared();
    // Puts the table into the window's browsing area and takes over the view
    // hooks of the inventory.
    void attach(QDialog* window);
    void reload();
    void setPictureCountText();
    QTableWidget* table() const { return table_; }

private:
    PictureListTable() = default;
    void syncSelectionFromTable();

    QPointer<QTableWidget> table_;
    QPointer<QLabel> count_;
};
