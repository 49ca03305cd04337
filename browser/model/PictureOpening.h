#pragma once

// Which selected pictures an open action hands to which application, and the
// one failure bubble per action. The window turns the plan into launches
// and shows the bubble; nothing here launches or draws.

#include "core/PicInfo.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

#include <functional>

struct OpenRequest {
    QString application;  // desktop entry of the application
    QString file;
};

struct OpenPlan {
    QList<OpenRequest> requests;  // one per picture, in display order
    bool someNotOpened = false;
};

// Each selected picture with its own default application: Missing and
// Embedded pictures, pictures that are no disk file and pictures without a
// default application are not opened.
OpenPlan planOpenWithDefaultApplications(const QList<PicInfo>& selectedInDisplayOrder);

// Every selected picture with one application: Missing pictures and those
// that are no disk file are not opened.
OpenPlan planOpenWithApplication(const QList<PicInfo>& selectedInDisplayOrder, const QString& application);

// One open action: runs the plan's requests through `launch` and shows the
// failure bubble at most once, whether the failure is known at once (a
// picture skipped, a launch refused) or reported later. A refused launch's
// bubble carries the launch's own text (which application, and the system's
// reason); pictures only skipped get an empty text.
class OpenAction {
public:
    using Launch = std::function<Result<void>(const OpenRequest&)>;
    using ShowFailure = std::function<void(const QString& launchFailure)>;

    explicit OpenAction(ShowFailure showFailureBubble) : showFailureBubble_(std::move(showFailureBubble)) {}

    void run(const OpenPlan& plan, const Launch& launch);
    void reportFailure(const QString& launchFailure = QString());

private:
    ShowFailure showFailureBubble_;
    bool failureShown_ = false;
};
