// The gallery: the display list as large rows (GalleryRowDelegate) over the
// shared picture list model. Its selection and the records' hilited flags
// follow each other; the row buttons act on the selection they leave. What
// reaches beyond the list (opening, revealing, showing in the document)
// goes through Actions, which the window fills and tests replace.
#pragma once

#include "browser/views/GalleryFacts.h"
#include "core/ImageCache.h"
#include "core/settings/PreferenceAccess.h"
#include "platform/Result.h"

#include <QListView>

#include <functional>
#include <optional>

class GalleryRowDelegate;
class PictureInventory;
class PictureListModel;
class ThumbnailLoader;

class GalleryView : public QListView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openWithDefaultApplications;  // the selection is already set
        std::function<Result<void>(const QStringList& paths)> reveal;
        std::function<void(long pictureID)> showInDocument;
        std::function<void()> doubleClicked;
        std::function<void()> beep;

        static Actions desktop();
    };

    // `settings` give the look of the previews and the units of the dimensions.
    GalleryView(PictureListModel& model, PictureInventory& inventory, PreferenceAccess settings, Actions actions,
                QWidget* parent = nullptr);
    ~GalleryView() override;

    // A click on a row's button (the path pull-down asks for its level first).
    void clickRowButton(int row, GalleryRowButton button);
    // The path pull-down's item `level` (1: the file itself) of `row`.
    void choosePathLevel(int row, int level);

    QList<int> selectedRowNumbers() const;

signals:
    // A drawn picture has no preview of its own: the host should render it.
    void hostRenderingWanted(long pictureID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showModelSelection();
    void takeViewSelection();
    void selectRows(const QList<int>& rows);
    QList<const PicInfo*> hilitedRecords() const;
    QImage preview(const PicInfo& record);
    void requestVisiblePreviews();
    std::optional<int> pathLevelFromMenu(int row, const QRect& anchor);

    PictureListModel& model_;
    PictureInventory& inventory_;
    Actions actions_;
    std::shared_ptr<ImageCache> cache_;  // the inventory's, shared with the other views
    ThumbnailLoader* loader_;
    GalleryRowDelegate* delegate_;
    bool showingModelSelection_ = false;
    std::optional<std::pair<int, GalleryRowButton>> pressedButton_;
};
