#pragma once

// The info panel as a widget of its own: preview, file name or selection
// placeholder, the path pull-down, the action buttons and the info rows under
// their chevron titles. It shows what it is given and reads the picture's
// metadata through the reader it is given; every action leaves as a signal
// for the window to carry out. Main thread.

#include "browser/info/PictureInfoRows.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

class BackgroundMetadataReader;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace image_metadata {
struct ImageMetadataRecord;
}

class InfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit InfoPanel(BackgroundMetadataReader* reader, QWidget* parent = nullptr);

    // No picture (0) or several selected.
    void showPlaceholder(qsizetype selectedCount, const InfoGroupsOpen& open);
    // One picture: its rows at once, the metadata rows once they are read.
    void showPicture(const PicInfo& picture, const QString& dimensionsText, const InfoGroupsOpen& open,
                     const QImage& preview);
    // Whether the EPS title offers its warning (setting `readAdditionalEPSInfo` off).
    // The shown picture's preview, once decoded.
    void setPreview(const QImage& preview);
    void setReadAdditionalEPSInfo(bool on);

    // What the pull-downs mark: 1 every selected picture prints, 2 every one
    // is suppressed, 0 they differ; the `dimensionsUnits` value.
    void setPullDownStates(int printout, long dimensionsUnits);

    const std::vector<InfoRow>& rows() const { return rows_; }
    QString selectionText() const;

signals:
    void groupToggled(int group, bool open);
    void dimensionsUnitsChosen(long units);  // a DimensionUnits value
    void printoutChosen(int choice);         // 1 "Print", 2 "Suppress Printout"
    void pathItemChosen(int index);          // 1 the file, 2 its folder, …
    void fullSizeThumbnailRequested();
    void showInLayoutRequested();
    void revealRequested();
    void exportRequested();
    void copyValueRequested(const QString& value);
    void epsWarningClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void metadataArrived(quint64 token, const image_metadata::ImageMetadataRecord& record);
    void rebuildRows();
    void fillTable();
    QWidget* valueWidget(const InfoRow& row);
    void itemClicked(QTreeWidgetItem* item);
    void fillPathMenu();

    BackgroundMetadataReader* reader_;
    QLabel* preview_;
    QLabel* name_;
    QLabel* selectionLabel_;
    QToolButton* path_;
    QPushButton* showInLayout_;
    QPushButton* reveal_;
    QPushButton* export_;
    QPushButton* fullSizeThumbnail_;
    QTreeWidget* table_;

    std::optional<PicInfo> picture_;
    qsizetype selectedCount_ = 0;
    QString dimensionsText_;
    QStringList metadataValues_;
    InfoGroupsOpen open_;
    bool readAdditionalEPSInfo_ = true;
    int printoutState_ = 0;
    long dimensionsUnits_ = 0;
    quint64 token_ = 0;
    std::vector<InfoRow> rows_;
};
