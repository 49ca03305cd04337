#pragma once
// The row actions' relink work: update one picture (re-import a modified
// one, choose a file for a missing one), replace a picture's file, update
// every modified picture, and offer to relink the other missing pictures
// found in the folder just chosen. Every relink goes through the shared
// HostPictureRelinker; the tools rows follow each re-read record. Results
// leave as bubble texts through `Bubbles`. Main thread only.
#include "core/PicInfo.h"
#include "tools/relink/HostPictureRelinker.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <vector>

class PictureInventory;
struct HostGroups;
struct PluginServices;
class TableController;
class ToolDispatcher;
class ToolsListController;
class ToolsListModel;

class RelinkAndUpdate : public QObject {
    Q_OBJECT
public:
    struct Bubbles {
        std::function<void(const QString& text, double seconds)> show;
        std::function<void(const QString& text)> caution;
    };

    // `tables` gives the rebuild that re-reads an updated picture; the host
    // re-imports it. The services choose the replacement and ask the user.
    RelinkAndUpdate(PictureInventory& inventory, const HostGroups& host, PluginServices& services,
                    std::function<TableController&()> tables, HostPictureRelinker& relinker, ToolsListModel& model,
                    ToolsListController& controller, const ToolDispatcher& dispatcher, Bubbles bubbles,
                    QObject* parent = nullptr);

    // 0, or the failing relink result code.
    long updateOneLink(long pictureID);
    void replaceOneLink(long pictureID);
    void checkForMissingPicturesInSameFolder(const PicInfo& relinked);

    // Re-imports the modified pictures in list order, a slice at a time
    // between events, so the window stays live and the run can be stopped
    // between pictures. Ends with `updateAllFinished`.
    void updateAllModified();
    void cancelUpdateAll() { cancelRequested_ = true; }
    bool isUpdatingAll() const { return updatingAll_; }
    // How long one slice may hold the event loop.
    static constexpr int kSliceMs = 50;

signals:
    void updateAllProgress(long done, long total);
    void updateAllFinished(long updated, bool canceled);

private:
    class RowSync;
    void updateNextSlice();
    void finishUpdateAll();
    void syncRow(long pictureID);
    // Once the relink and the boxes that follow it are re-read: the rows of
    // the files it touched count their other boxes again.
    void recountInstances();
    // The tools row's error field of the current tool gets `text`.
    void noteInRow(long pictureID, const QString& text);

    PictureInventory& inventory_;
    const HostGroups& host_;
    PluginServices& services_;
    std::function<TableController&()> tables_;
    HostPictureRelinker& relinker_;
    ToolsListModel& model_;
    ToolsListController& controller_;
    const ToolDispatcher& dispatcher_;
    Bubbles bubbles_;
    int syncing_ = 0;
    QSet<QString> touchedFiles_;

    std::vector<long> modified_;
    QSet<long> hilited_;
    size_t nextModified_ = 0;
    long updated_ = 0;
    bool updatingAll_ = false;
    bool cancelRequested_ = false;
};

// "Choose a file to replace "%@"" with the picture's file name.
QString ChooseReplacementMessage(const QString& fileName);
