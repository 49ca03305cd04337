// The hover popover of a list of files: while the pointer rests on a row's
// icon, a transient popover below it shows the file's picture enlarged and
// its facts (name, format, colour model, size, modification date), so two
// files of the same name can be told apart. Leaving the icon closes it.
#pragma once

#include <QImage>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemView;
class QFrame;
class QModelIndex;

// What the popover says under the picture.
struct ThumbnailFacts {
    QString fileName;
    // The extension in capitals for a file that reads as a bitmap ("Image"
    // without one), else "Unknown format".
    QString format;
    // "Gray", "RGB", "CMYK", "LAB", "DeviceN", "Indexed", "Other"; "Unknown
    // color" for a file that is no bitmap.
    QString colorModel;
    QString fileSize;  // empty when the file gives none
    QString modified;  // medium date and short time, or "Unknown date"
};
ThumbnailFacts ThumbnailFactsFor(const QString& path);
// "FORMAT | MODEL | SIZE\nModified: DATE".
QString ThumbnailFactsText(const ThumbnailFacts& facts);

class ThumbnailToolTip : public QObject {
    Q_OBJECT

public:
    // Where an item's icon lies in the view's viewport.
    using IconArea = std::function<QRect(const QModelIndex&)>;
    // The picture of the file at a path (none: no popover).
    using Picture = std::function<QImage(const QString&)>;

    // An item's path is its tool tip.
    ThumbnailToolTip(QAbstractItemView* view, IconArea iconArea, Picture picture);
    ~ThumbnailToolTip() override;

    // The popover shown now, or null.
    QFrame* popover() const { return popover_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerAt(const QPoint& viewportPos);
    void showFor(const QModelIndex& index);
    void close();

    QAbstractItemView* view_;
    // Kept apart from the view: the filter still hears the viewport while the
    // view around it is being destroyed, when the view can no longer be asked.
    QWidget* viewport_;
    IconArea iconArea_;
    Picture picture_;
    QPointer<QFrame> popover_;
    QPersistentModelIndex shownIndex_;
};
