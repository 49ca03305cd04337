/*
 * Translates the file guard's refusals into the row states 15 to 17 and recognizes those states
 * again.
 */
#include "tools/link/LinkRowStatus.h"

#include "platform/FileStepGuard.h"

// The switch has no default, so a compiler can warn when a refusal has no case here.
long LinkRowStatusForFile(const QString& filePath) {
    switch (platform::FileStepRefusalFor(filePath)) {
        case platform::FileStepRefusal::NotAPictureFile:
            return LinkRowStatusNotAPictureFile;
        case platform::FileStepRefusal::InSystemFolder:
            return LinkRowStatusInSystemFolder;
        case platform::FileStepRefusal::InHiddenFolder:
            return LinkRowStatusInHiddenFolder;
        case platform::FileStepRefusal::None:
            break;
    }
    return LinkRowStatusReady;
}

bool IsLeftAloneLinkStatus(long status) {
    // The range works only while the three values stay adjacent in the enum: 14 (failed) and 18
    // (protected destination) fall outside.
    return status >= LinkRowStatusNotAPictureFile && status <= LinkRowStatusInHiddenFolder;
}
