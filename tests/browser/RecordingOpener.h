// An opener of exported files that records what it was asked to open.
#pragma once

#include "browser/export/PictureListExport.h"

#include <QStringList>

class RecordingOpener : public ExportedFileOpener {
public:
    bool openExportedFile(const QString& path) override {
        opened << path;
        return true;
    }
    QStringList opened;
};
