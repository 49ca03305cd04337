#pragma once

// The save after renaming, over the host's save of its front document.

#include "tools/batch/DocumentSaver.h"

struct HostGroups;

class HostDocumentSaver : public DocumentSaver {
public:
    explicit HostDocumentSaver(const HostGroups& host) : host_(host) {}
    Result<void> saveFrontDocument() override;

private:
    const HostGroups& host_;
};
