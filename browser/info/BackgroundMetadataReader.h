#pragma once

// Reads the "Image Metadata" record of the selected picture away from the
// main thread, so that a large or slow file never holds up the window. Each
// request carries the selection it was made for; a newer request or cancel()
// drops the older one, and its result is never delivered. One read at a
// time, within the metadata read budget.

#include "platform/Job.h"
#include "platform/metadata/ImageMetadataRecord.h"

#include <QObject>
#include <QString>

#include <memory>

class BackgroundMetadataReader : public QObject {
    Q_OBJECT
public:
    explicit BackgroundMetadataReader(QObject* parent = nullptr);
    ~BackgroundMetadataReader() override;

    // Starts reading `path` for the selection `selectionToken` (the caller's
    // count of selection changes).
    void request(quint64 selectionToken, const QString& path);
    // The selection moved to no picture or several: drop what is under way.
    void cancel();
    bool isReading() const { return job_ && !job_->isFinished(); }

signals:
    // On the main thread, for the latest request only.
    void metadataRead(quint64 selectionToken, const image_metadata::ImageMetadataRecord& record);

private:
    // Declared before the job: a job's steps run only while it exists, and
    // the queue waits for a running read when it goes.
    std::unique_ptr<JobQueue> queue_;
    std::unique_ptr<Job> job_;
    quint64 token_ = 0;
};
