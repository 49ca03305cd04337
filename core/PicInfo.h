#pragma once

// One picture box of the current layout, as the picture inventory sees it.
// core/PictureInfoPass.h is the pass that fills a record from the host and
// the file system.
//
// A plain value type: copying gives a deep, independent record (Qt strings
// and lists copy on write), so the display and tools lists can hold their
// own copies and change them freely. A new record has every number 0, every
// flag false, every string null and no date.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// PictureStatus (`pictureStatus`). Other values the host reports are kept
// as they come.
enum PictureStatus : long {
    PictureStatusOK = 0,
    PictureStatusMissing = 1,
    PictureStatusModified = 2,
    PictureStatusEmbedded = 7,
    PictureStatusNoDiskFile = 20,  // our own: the host says the picture has no disk file
};

// PictureInternalType (`pictureInternalType`).
enum PictureInternalType : long {
    PictureInternalTypeNoExternalFile = 0,  // status Embedded or NoDiskFile
    PictureInternalTypeExternalFile = 1,
};

// ThumbnailState (`thumbnailType`).
enum ThumbnailState : long {
    ThumbnailStateNormalPreview = 0,
    ThumbnailStateHostRenderWanted = 2,
    ThumbnailStateHostRenderReady = 3,
    ThumbnailStateHostRenderFailed = 4,
};

// A file the search found for a missing picture. `foundMatchType` is the
// match score: 1 exact name, 2 name contained, 100 + d fuzzy at distance d.
struct FoundCandidate {
    QString foundFilePath;
    long foundMatchType = 0;

    bool operator==(const FoundCandidate&) const = default;
};

class PicInfo {
public:
    // Placement in the layout.
    long pictureID = 0;  // the key the three lists share; equals theboxid after the info pass
    long theboxid = 0;
    long masterspread = 0;  // 3 and up on a master page, else 0
    long pageNumber = 0;    // masterspread - 1000 for a master-page box
    QString pageNumberString;
    bool isInMasterPage = false;
    bool isOnPasteBoard = false;
    QString layerString;
    bool hilited = false;  // selection flag of a display-list entry

    // File and status.
    long pictureStatus = 0;  // PictureStatus
    QString pictureStatusString;
    long pictureInternalType = 0;  // PictureInternalType
    QString filePathString;
    QString fileHFSPathString;
    QString fileNameString;
    QString volumeString;
    QString folderString;
    long fileSize = 0;
    QString fileSizeString;
    QDateTime modifiedDate;  // invalid when none was set
    QString modifiedDateString;
    long occurrenciesCount = 0;  // duplicates: n on the first record of a path, -1 on the others

    // Box facts.
    float horizontalScale = 0;
    float verticalScale = 0;
    QString scalingString;
    float angle = 0;
    QString angleString;
    bool suppressPrinting = false;
    QString suppressPrintingString;
    QString colorProfileString;

    // Image facts.
    QString formatString;
    bool isEPSPicture = false;
    bool isTIFFPicture = false;
    QString colorModelString;
    bool hasColorModel = false;
    long width = 0;
    long height = 0;
    bool hasDimensions = false;
    QString dimensionsString;
    float resolution = 0;
    QString resolutionString;
    float effectiveResolution = 0;
    QString effectiveResolutionString;
    bool hasImageDataInfo = false;

    // Default application.
    bool hasDefaultApplication = false;
    QString defaultApplicationFullPath;
    QString defaultApplicationString;
    QString defaultApplicationVersionString;

    // EPS facts.
    QStringList postScriptFontsArray;
    QStringList embeddedFontsArray;
    QStringList customColorsArray;
    long postScriptFontsCount = 0;
    long embeddedFontsCount = 0;
    long customColorsCount = 0;
    bool hasPostScriptFonts = false;
    bool hasEmbeddedFonts = false;
    bool hasCustomColors = false;

    // Thumbnails.
    long thumbnailType = 0;  // ThumbnailState
    QString thumbnailFileNameString;

    // Tools row state (written into the tools-list copies).
    long search_foundStatus = 0;
    QList<FoundCandidate> search_FoundList;
    long search_foundShownIndex = 0;
    QString search_foundRelinkErrorMessage;
    long link_relinkStatus = 0;
    QString link_swapFilePath;
    QString link_relinkErrorMessage;
    long rename_relinkStatus = 0;
    long renameType = 0;
    QString renamedName;
    QString renameErrorString;
    QString rename_relinkErrorMessage;

    // Image metadata kept with the record.
    bool refresh = false;
    bool hasEmbeddedColorProfile = false;
    long finderLabel = 0;
    QString finderCommentsString;
    QString deviceMakeString;
    QString focalLengthString;
    QString isoSpeedString;
    QString exposureString;
    QString finderKindString;
    QString finderLabelString;

    // Sort values for the sorting code.
    float scalingValue() const;       // horizontalScale * verticalScale
    long dimensionsValue() const;     // width * height
    long totalEPSFontsValue() const;  // postScriptFontsCount + embeddedFontsCount

    bool operator==(const PicInfo&) const = default;
};
