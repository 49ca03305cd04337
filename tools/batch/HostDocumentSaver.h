#pragma once

// The save after renaming, over the host's save of its front document.

#include "tools/batch/DocumentSaver.h"

class HostDocumentSaver : public DocumentSaver {
public:
    Result<void> saveFrontDocument() override;
};
