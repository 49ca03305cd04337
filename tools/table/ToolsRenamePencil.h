#pragma once

// The rename pencil of the tools rows, live on the table: once the pointer
// has rested 0.3 s on the file name of a row that may be renamed in place,
// the pencil shows at the right end of the name; leaving the name, the
// row or the table hides it and forgets a pending show. A click on it
// hides it and reports the row's picture. Main thread only.

#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QTableView;
class QTimer;
class ToolsRowDelegate;

class ToolsRenamePencil : public QObject {
    Q_OBJECT

public:
    static constexpr int kDelayMs = 300;
    // Whether the row may be renamed in place (selection not required).
    using RowAllowsRename = std::function<bool(const QModelIndex& index)>;

    ToolsRenamePencil(QTableView* table, ToolsRowDelegate* delegate, RowAllowsRename allows);

    bool pending() const;
    // The picture whose row shows the pencil; 0 for none.
    long shownPictureID() const;
    void hide();

signals:
    void renamePencilClicked(long pictureID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerAt(const QPoint& position);
    void show();
    void redraw(const QModelIndex& index);

    QTableView* table_;
    QObject* viewport_ = nullptr;  // the table's viewport, watched for the pointer
    ToolsRowDelegate* delegate_;
    RowAllowsRename allows_;
    QTimer* timer_;
    QPersistentModelIndex hovered_;
};
