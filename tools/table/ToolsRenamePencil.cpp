/*
 * Turns pointer events on the table's viewport into a delayed, clickable mark painted by the
 * delegate. A move is hit-tested against the file name, and either clears the hover or remembers
 * the row and starts a single-shot timer, whose firing hands the row's picture ID to the delegate.
 * The remembered index covers both waiting and showing; the delegate's ID, 0 for none, tells the
 * two apart.
 */
#include "tools/table/ToolsRenamePencil.h"

#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsRowDelegate.h"

#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

ToolsRenamePencil::ToolsRenamePencil(QTableView* table, ToolsRowDelegate* delegate, RowAllowsRename allows)
    : QObject(table), table_(table), delegate_(delegate), allows_(std::move(allows)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kDelayMs);
    connect(timer_, &QTimer::timeout, this, &ToolsRenamePencil::show);
    viewport_ = table_->viewport();
    // Without tracking, Qt sends moves only while a button is held, so resting the pointer would
    // go unnoticed.
    table_->viewport()->setMouseTracking(true);
    viewport_->installEventFilter(this);
    // New or re-sorted rows: like a reused cell, no pencil survives.
    if (QAbstractItemModel* model = table_->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &ToolsRenamePencil::hide);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ToolsRenamePencil::hide);
    }
}

bool ToolsRenamePencil::pending() const {
    return timer_->isActive();
}

long ToolsRenamePencil::shownPictureID() const {
    return delegate_->pencilPictureID();
}

void ToolsRenamePencil::hide() {
    timer_->stop();
    // Copied before the clearing, because the redraw below still needs the row.
    const QModelIndex was = hovered_;
    hovered_ = QPersistentModelIndex();
    if (delegate_->pencilPictureID() == 0) return;
    delegate_->setPencilPictureID(0);
    // After a model reset the old index is invalid and its place unknown, so the whole viewport is
    // repainted.
    if (was.isValid())
        redraw(was);
    else
        table_->viewport()->update();
}

void ToolsRenamePencil::show() {
    // Asked again here, since the answer may have changed during the delay.
    if (!hovered_.isValid() || !allows_ || !allows_(hovered_)) return;
    delegate_->setPencilPictureID(hovered_.data(ToolsListModel::PictureIDRole).toLongLong());
    redraw(hovered_);
}

void ToolsRenamePencil::redraw(const QModelIndex& index) {
    table_->viewport()->update(table_->visualRect(index));
}

void ToolsRenamePencil::pointerAt(const QPoint& position) {
    const QModelIndex index = table_->indexAt(position);
    if (!index.isValid() || !allows_ || !allows_(index)) return hide();
    const QRect name = delegate_->fileNameRect(index, table_->visualRect(index));
    // The 20-pixel pencil can overhang a lower name: for one spanning y 100 to 115 it covers 97 to
    // 116. Joining both areas keeps the overhang clickable.
    const bool overName = name.united(ToolsRowDelegate::pencilRect(name)).contains(position);
    if (!overName) return hide();
    // Returning early keeps small moves from restarting the delay.
    if (hovered_ == index) return;  // still resting on the same name
    hide();
    hovered_ = index;
    timer_->start();
}

bool ToolsRenamePencil::eventFilter(QObject* watched, QEvent* event) {
    // Compared by the pointer kept at set-up: a table being destroyed still
    // sends its viewport's events and may not be asked for it.
    if (watched != viewport_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseMove:
            pointerAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            hide();
            break;
        case QEvent::MouseButtonPress: {
            const long shown = delegate_->pencilPictureID();
            const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (shown != 0 && hovered_.isValid()) {
                const QRect name = delegate_->fileNameRect(hovered_, table_->visualRect(hovered_));
                if (ToolsRowDelegate::pencilRect(name).contains(position)) {
                    // Clears the mark before listeners run; the ID was read beforehand.
                    hide();
                    emit renamePencilClicked(shown);
                    return true;
                }
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
