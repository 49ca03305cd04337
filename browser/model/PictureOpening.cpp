/*
 * Splits a selection into launch requests and skipped pictures, then runs the requests and folds
 * every failure into one report. The planners only read the records; the launching itself is left
 * to the callback given to run().
 */
#include "browser/model/PictureOpening.h"

namespace {

bool isDiskFile(const PicInfo& picture) {
    return picture.pictureInternalType == PictureInternalTypeExternalFile;
}

}  // namespace

OpenPlan planOpenWithDefaultApplications(const QList<PicInfo>& selectedInDisplayOrder) {
    OpenPlan plan;
    for (const PicInfo& picture : selectedInDisplayOrder) {
        if (picture.pictureStatus == PictureStatusMissing || picture.pictureStatus == PictureStatusEmbedded ||
            !isDiskFile(picture) || !picture.hasDefaultApplication) {
            plan.someNotOpened = true;
            continue;
        }
        plan.requests.append({picture.defaultApplicationFullPath, picture.filePathString});
    }
    return plan;
}

OpenPlan planOpenWithApplication(const QList<PicInfo>& selectedInDisplayOrder, const QString& application) {
    OpenPlan plan;
    for (const PicInfo& picture : selectedInDisplayOrder) {
        if (picture.pictureStatus == PictureStatusMissing || !isDiskFile(picture)) {
            plan.someNotOpened = true;
            continue;
        }
        plan.requests.append({application, picture.filePathString});
    }
    return plan;
}

// A refusal doesn't stop the remaining requests. The first non-empty refusal text is the one
// reported, after the last launch, and skipped pictures alone count as a failure with empty text.
void OpenAction::run(const OpenPlan& plan, const Launch& launch) {
    bool failed = plan.someNotOpened;
    QString launchFailure;
    for (const OpenRequest& request : plan.requests) {
        const Result<void> launched = launch(request);
        if (launched.ok()) continue;
        failed = true;
        if (launchFailure.isEmpty()) launchFailure = launched.message();
    }
    if (failed) reportFailure(launchFailure);
}

void OpenAction::reportFailure(const QString& launchFailure) {
    if (failureShown_) return;
    // Set before the callback runs, so a second report arriving while the bubble is being shown is
    // dropped too.
    failureShown_ = true;
    if (showFailureBubble_) showFailureBubble_(launchFailure);
}
