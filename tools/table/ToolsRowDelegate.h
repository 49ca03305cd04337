#pragma once
// Draws each row of the tools table with one shared row view (its frame and
// two-tone selection) around one shared cell view, filled from the row's
// display and rendered in place: the table stays a plain item view, and the
// two views stay the one place that knows a row's look. A text drawn
// shortened shows whole as the tool tip under the pointer.
#include <QStyledItemDelegate>
#include <QVariantList>

class ToolsRowImages;
class ToolsTableCellView;
class ToolsTableRowView;

class ToolsRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ToolsRowDelegate(QObject* parent = nullptr);
    ~ToolsRowDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the rows' thumbnails and found-file pictures come from; none:
    // rows are drawn without pictures.
    void setImages(ToolsRowImages* images) { images_ = images; }
    // The row of this picture shows the rename pencil (0: none).
    void setPencilPictureID(long pictureID) { pencilPictureID_ = pictureID; }
    long pencilPictureID() const { return pencilPictureID_; }
    // Where the file name and the pencil of the row at `rowRect` lie.
    QRect fileNameRect(const QModelIndex& index, const QRect& rowRect) const;
    static QRect pencilRect(const QRect& fileNameRect);

    // The tool tip at a point of a row: a shortened text whole, else the
    // tip of the control there.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Every text the row at `rowRect` draws, as maps of "text", "rect" (in
    // the rect's coordinates) and "cut": how a command-line driver checks
    // that no text is lost.
    Q_INVOKABLE QVariantList shownTexts(const QModelIndex& index, const QRect& rowRect) const;

private:
    void fill(const QModelIndex& index, const QPalette& palette, const QSize& size) const;

    ToolsTableRowView* row_ = nullptr;    // never shown; owned here
    ToolsTableCellView* cell_ = nullptr;  // the row's content
    ToolsRowImages* images_ = nullptr;
    long pencilPictureID_ = 0;
};
