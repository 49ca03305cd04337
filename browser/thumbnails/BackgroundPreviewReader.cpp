#include "browser/thumbnails/BackgroundPreviewReader.h"

#include "platform/PreviewImage.h"

#include <QFileInfo>

BackgroundPreviewReader::BackgroundPreviewReader(QObject* parent) : QObject(parent) {}

BackgroundPreviewReader::~BackgroundPreviewReader() = default;

void BackgroundPreviewReader::cancel() {
    // A job dropped delivers nothing, whenever its decode ends.
    job_.reset();
}

void BackgroundPreviewReader::request(long pictureID, const QString& path, const QSize& size, JobQueue* queue) {
    cancel();
    job_ = std::make_unique<Job>([this, pictureID, path, size](JobContext& context) -> Result<void> {
        QImage image;
        const QFileInfo file(path);
        if (file.isFile() && file.size() <= kFileSizeLimit) image = platform::previewImageForFile(path, size);
        // Runs only while this job is still the current one.
        context.post([this, pictureID, image] { emit previewReady(pictureID, image); });
        return Success();
    });
    job_->start(queue);
}
