#pragma once
// The relink operation over the host: imports the new file into the picture's
// box, re-reads the picture and its other instances, and reports the outcome
// with the relink result codes. Every batch and row action of the tools tab
// relinks through the one owned by the tab. Main thread only.
#include "tools/relink/OtherLayoutLinks.h"
#include "tools/relink/PictureRelinker.h"
#include "tools/relink/RelinkResultCode.h"

#include <QMetaObject>

#include <functional>
#include <optional>

#include <QStringList>

class PicInfo;
class PictureInventory;
class TableController;
struct HostGroups;

class HostPictureRelinker : public PictureRelinker {
public:
    // `tables` gives the rebuild that re-reads a relinked picture.
    HostPictureRelinker(PictureInventory& inventory, const HostGroups& host, std::function<TableController&()> tables);
    ~HostPictureRelinker() override;
    HostPictureRelinker(const HostPictureRelinker&) = delete;
    HostPictureRelinker& operator=(const HostPictureRelinker&) = delete;

    // The picture, then (for any of several boxes sharing one file) the
    // other boxes that link its old path.
    Result<QString> relinkPicture(long pictureID, const QString& newPath) override;
    Result<QString> relinkMovedPicture(long pictureID, const QString& newPath) override;
    // The open layout's boxes from the full list, the others read afresh.
    ProjectLinks projectLinks() override;
    Result<void> relinkProjectBox(const ProjectBoxLink& box, const QString& newPath) override;

    // The host step alone: import newPath into the picture's box, re-read
    // the picture, and tell whether the box now links a present file.
    Result<> relinkPictureWithNewPath(const PicInfo& picture, const QString& newPath);

    struct InstancesOutcome {
        long relinked = 0;
        long attempted = 0;
        QStringList stillOld;  // where the boxes that did not follow sit
    };
    // Every full-list record but `exceptPictureID` that links oldPath (exact
    // string equality) gets the host step with newPath.
    InstancesOutcome updateOccurrencies(const QString& oldPath, const QString& newPath, long exceptPictureID);

private:
    PictureInventory& inventory_;
    const HostGroups& host_;
    std::function<TableController&()> tables_;
    // The other layouts' boxes, read at the first moved file after each
    // rebuild of the lists: while the window is up only these relinks change
    // them (each checked against the host before it imports), so a batch
    // walks the project once, not once per file.
    std::optional<OtherLayoutLinks> otherLayouts_;
    QMetaObject::Connection rebuilt_;
};
