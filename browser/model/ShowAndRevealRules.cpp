/*
 * Lets the first picture's status decide whether to beep, then collects the paths; later pictures
 * without one are left out, and an empty result beeps.
 */
#include "browser/model/ShowAndRevealRules.h"

RevealPlan revealPlan(const QList<PicInfo>& selected) {
    if (selected.isEmpty()) return {true, {}};
    const long first = selected.first().pictureStatus;
    if (first == PictureStatusMissing || first == PictureStatusEmbedded || first == PictureStatusNoDiskFile)
        return {true, {}};
    RevealPlan plan;
    for (const PicInfo& picture : selected)
        if (!picture.filePathString.isEmpty()) plan.paths << picture.filePathString;
    plan.beep = plan.paths.isEmpty();
    return plan;
}
