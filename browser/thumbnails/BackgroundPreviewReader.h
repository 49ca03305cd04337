#pragma once

// The info panel's preview of the selected picture, decoded off the main
// thread: a huge or sparse file (gigabytes of zeros after an image header)
// takes the decoder a long time, which must never freeze the window. A new
// request drops the one before it; files above a size bound are not decoded.

#include "platform/Job.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class BackgroundPreviewReader : public QObject {
    Q_OBJECT
public:
    // Larger files keep their icon in the panel.
    static constexpr qint64 kFileSizeLimit = qint64(1) << 30;

    explicit BackgroundPreviewReader(QObject* parent = nullptr);
    ~BackgroundPreviewReader() override;

    void request(long pictureID, const QString& path, const QSize& size, JobQueue* queue = nullptr);
    void cancel();

signals:
    // Main thread; a null image when the file could not be decoded.
    void previewReady(long pictureID, const QImage& image);

private:
    std::unique_ptr<Job> job_;
};
