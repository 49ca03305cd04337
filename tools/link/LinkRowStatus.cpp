#include "tools/link/LinkRowStatus.h"

#include "platform/FileStepGuard.h"

long LinkManagementTypeForTool(long toolsType) {
    switch (toolsType) {
        case ToolTypeMove:
            return 0;
        case ToolTypeCopy:
            return 1;
        case ToolTypeCollect:
            return 2;
        default:
            return -1;
    }
}

long LinkToolForManagementType(long linkManagementType) {
    switch (linkManagementType) {
        case 0:
            return ToolTypeMove;
        case 1:
            return ToolTypeCopy;
        case 2:
            return ToolTypeCollect;
        default:
            return -1;
    }
}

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
    return status >= LinkRowStatusNotAPictureFile && status <= LinkRowStatusInHiddenFolder;
}
