#include "browser/info/BackgroundMetadataReader.h"

BackgroundMetadataReader::BackgroundMetadataReader(QObject* parent)
    : QObject(parent), queue_(std::make_unique<JobQueue>(1)) {}

BackgroundMetadataReader::~BackgroundMetadataReader() {
    job_.reset();
    queue_.reset();
}

void BackgroundMetadataReader::request(quint64 selectionToken, const QString& path) {
    cancel();
    token_ = selectionToken;
    job_ = std::make_unique<Job>([this, selectionToken, path](JobContext& context) -> Result<void> {
        // Requests that were overtaken while they waited in the queue.
        if (context.isCanceled()) return Success();
        auto record =
            std::make_shared<image_metadata::ImageMetadataRecord>(image_metadata::readImageMetadataRecord(path));
        if (context.isCanceled()) return Success();
        context.post([this, selectionToken, record] {
            if (selectionToken == token_) emit metadataRead(selectionToken, *record);
        });
        return Success();
    });
    job_->start(queue_.get());
}

void BackgroundMetadataReader::cancel() {
    // Destroying the job cancels it and drops whatever it still posts.
    job_.reset();
    ++token_;
}
