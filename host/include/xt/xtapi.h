/* The stand-in host's XTensions interface: what a plug-in sees of the host.
 *
 * Everything crosses as plain C: records with function pointers, opaque
 * handles, and integer status codes (0 = success) of 16 or 32 bits per call.
 * A plug-in is a shared library that exports
 *
 *     extern "C" int32_t XTActivateCallback(XTActivateRec*);
 *
 * The host calls it once at launch; everything else the plug-in reaches
 * through the records handed to it and the function groups it requests at
 * set-up. All calls are made on the host's main thread.
 */
#ifndef XT_XTAPI_H
#define XT_XTAPI_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- basic types -------------------------------------------------------- */

typedef int32_t XTError;   /* 32-bit status: 0 success */
typedef int16_t XTError16; /* 16-bit status: 0 success */
typedef int32_t XTFixed;   /* 16.16 fixed point */

/* Four-character code, most significant byte first: XT_FOURCC('N','L','Q','Z'). */
#define XT_FOURCC(a, b, c, d) \
    ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 | (uint32_t)(uint8_t)(d))

/* A box of a layout. Ids are the project file's box ids: unique within the
 * open project and stable while it stays open; 0 means none. */
typedef int64_t xtboxid;

typedef int32_t XTLayoutRef; /* 0 = none */
typedef int32_t XTViewRef;   /* 0 = none */
typedef int32_t XTProjectId; /* -1 = none */
typedef int16_t XTDocId;     /* negative = none */
typedef int16_t XTLayerId;   /* 0 = none / end of a layer walk */

typedef struct XTHostString XTHostString;   /* host string, released through the strings group */
typedef struct XTFileRef XTFileRef;         /* host file reference */
typedef struct XTURI XTURI;                 /* host URI */
typedef struct XTPictRef XTPictRef;         /* a box's picture (valid while the box exists) */
typedef struct XTResource XTResource;       /* an opened resource file */
typedef struct XTCallbackReg XTCallbackReg; /* a registration made through XTCallbackObject */

/* The status returned to the host when a plug-in refuses or fails to start. */
#define XT_ERR_REFUSED ((int32_t)0x51000401)
/* Generic failures the stand-in host reports. */
#define XT_ERR_NOT_FOUND ((int32_t)-43)
#define XT_ERR_PARAM ((int32_t)-50)
#define XT_ERR_IO ((int32_t)-36)

/* Picture status of a box (pictures group). */
enum { XT_PICT_OK = 0, XT_PICT_MISSING = 1, XT_PICT_MODIFIED = 2, XT_PICT_EMBEDDED = 7 };

/* Source kind of a picture: 3 means the picture has no disk file. */
#define XT_SOURCE_NO_DISK_FILE 3

/* Content type of a box record: 4 is a picture box. */
#define XT_CONTENT_PICTURE 4

/* Page numbers of 10001 and above mean the pasteboard. */
#define XT_PASTEBOARD_PAGE 10001

/* Bit of a box record's output-flags word: printing suppressed. */
#define XT_OUTPUT_SUPPRESS_PRINT 0x400

/* Measurement units of a layout (preferences group). Codes 2, 8 and 9 are
 * not used. */
enum {
    XT_UNIT_INCHES = 0,
    XT_UNIT_MILLIMETERS = 1,
    XT_UNIT_PICAS = 3,
    XT_UNIT_POINTS = 4,
    XT_UNIT_INCHES_DECIMAL = 5,
    XT_UNIT_CICEROS = 6,
    XT_UNIT_CENTIMETERS = 7,
    XT_UNIT_AGATES = 10
};

/* ---- callbacks ---------------------------------------------------------- */

/* Callback codes. 4 and 5 are registered through the set-up record, 6 and 7
 * through the callback object. */
enum { XT_CB_DEACTIVATE = 4, XT_CB_LANGUAGE = 5, XT_CB_MENU_BUILD = 6, XT_CB_MENU_UPDATE = 7 };

/* A callback; the record's type depends on the code (see below). */
typedef int32_t (*XTCallbackProc)(void* record);

/* The record of a language change. */
typedef struct XTLanguageRec {
    int16_t languageId;
} XTLanguageRec;

/* The record of a menu build. `hostMenu` is the host menu to extend: a
 * QMenu* (both sides of this interface run on the same Qt). Its items carry
 * their tag as the integer property "xtTag". */
typedef struct XTMenuBuildRec {
    int32_t reserved;
    void* hostMenu;
} XTMenuBuildRec;

/* A callback registered on an object: proc(target, record). */
typedef int32_t (*XTTargetProc)(void* target, void* record);

/* The host's callback object (registration by code with a target). */
typedef struct XTCallbackObject XTCallbackObject;
struct XTCallbackObject {
    void* host;
    /* Returns the registration, or NULL when it failed. */
    XTCallbackReg* (*registerCallback)(XTCallbackObject* self, uint32_t xtId, int32_t code, int32_t flags,
                                       int32_t priority, void* target, XTTargetProc proc);
    void (*unregisterCallback)(XTCallbackObject* self, XTCallbackReg* reg);
};

/* ---- activation and set-up ---------------------------------------------- */

typedef struct XTActivateRec XTActivateRec;
struct XTActivateRec {
    void* host;
    /* Asks the host to accept the XTension; true when accepted. */
    bool (*accept)(XTActivateRec* self, uint32_t xtId, int32_t a, int32_t b, uint32_t c, int32_t d);
    /* Registers the set-up callback; its record is an XTSetupRec*. */
    XTError (*registerSetup)(XTActivateRec* self, XTCallbackProc setup, int32_t flags, int32_t priority,
                             int32_t reserved);
    /* The last call of a successful activation. */
    void (*finish)(XTActivateRec* self, int32_t value);
};

typedef const void* XTGroupHandle; /* points at one of the group structs below */

typedef struct XTSetupRec XTSetupRec;
struct XTSetupRec {
    void* host;
    /* Prepares the set-up glue for an interface version; non-zero refuses. */
    XTError (*prepareGlue)(XTSetupRec* self, int32_t interfaceVersion, int32_t build, uint32_t magic);
    /* Fills *out with the function group of that id; non-zero when the host has none. */
    XTError (*requestGroup)(XTSetupRec* self, int32_t groupId, XTGroupHandle* out);
    /* Registers a callback by code (4 deactivate, 5 language). */
    XTError (*registerCallback)(XTSetupRec* self, uint32_t xtId, int32_t code, XTCallbackProc proc, int32_t flags,
                                int32_t priority);
    /* Another XTension's callback base code or function-group base id, by its
     * four-character id; non-zero when that XTension is not loaded. */
    XTError (*xtensionCallbackBase)(XTSetupRec* self, uint32_t xtensionId, int32_t* outBase);
    XTError (*xtensionGroupBase)(XTSetupRec* self, uint32_t xtensionId, int32_t* outBase);
};

/* ---- function group ids ------------------------------------------------- */

/* The 155 groups a plug-in requests at set-up: 4 Unicode groups, 12
 * graphics-imaging groups, 3 string groups, the OpenType group and the 135
 * standard groups of the set-up glue. The stand-in host serves the ones with
 * roles below with real tables and the others with a table that only carries
 * its id. */
enum {
    XT_GROUP_UNICODE_FIRST = 1, /* 1..4 */
    XT_GROUP_UNICODE_COUNT = 4,
    XT_GROUP_IMAGING_FIRST = 11, /* 11..22 */
    XT_GROUP_IMAGING_COUNT = 12,
    XT_GROUP_STRINGS_FIRST = 31, /* 31..33: string array, mutable string, string accessor */
    XT_GROUP_STRINGS_COUNT = 3,
    XT_GROUP_OPENTYPE = 40,
    XT_GROUP_STANDARD_FIRST = 100, /* 100..234 */
    XT_GROUP_STANDARD_COUNT = 135,

    /* Standard groups with a role. */
    XT_GROUP_APPLICATION = 100,
    XT_GROUP_RESOURCES = 101,
    XT_GROUP_MENUS = 102,
    XT_GROUP_DOCUMENTS = 103,
    XT_GROUP_PREFERENCES = 104,
    XT_GROUP_DISPLAY = 105,
    XT_GROUP_PAGES = 106,
    XT_GROUP_SPREADS = 107,
    XT_GROUP_BOXES = 108,
    XT_GROUP_BOX_RECORDS = 109,
    XT_GROUP_BOX_INFO = 110,
    XT_GROUP_PICTURES = 111,
    XT_GROUP_FILES = 112,
    XT_GROUP_FILTERS = 113,
    XT_GROUP_URIS = 114,
    XT_GROUP_PROJECTS = 115,
    XT_GROUP_UNDO = 116,
    XT_GROUP_ERRORS = 117,
    XT_GROUP_SYSTEM = 118,
    XT_GROUP_STRING_CONVERSION = 119
};

/* Group ids of the host XTensions are their base id plus an offset:
 *   Table "XPTA": base + 0 (XTTableGroup)
 *   Drop Shadow "QFAU": base + 0 (XTDropShadowGroup)
 *   Layers "QLYI": base + 0 (XTLayersGroup); its callbacks use base "QLY"
 *   Colour management "XCLU": base + 0 functions, + 1 output set-up,
 *     + 2 source set-up, + 3 profiles (XTColorProfilesGroup); callbacks "XCLR". */
#define XT_XTENSION_TABLE XT_FOURCC('X', 'P', 'T', 'A')
#define XT_XTENSION_DROPSHADOW XT_FOURCC('Q', 'F', 'A', 'U')
#define XT_XTENSION_LAYERS_CB XT_FOURCC(' ', 'Q', 'L', 'Y')
#define XT_XTENSION_LAYERS XT_FOURCC('Q', 'L', 'Y', 'I')
#define XT_XTENSION_COLOR XT_FOURCC('X', 'C', 'L', 'U')
#define XT_XTENSION_COLOR_CB XT_FOURCC('X', 'C', 'L', 'R')

/* ---- records ------------------------------------------------------------ */

typedef struct XTFixedRect {
    XTFixed top, left, bottom, right;
} XTFixedRect;

/* A copy of a box's record (box-records group). */
typedef struct XTBoxRecord {
    xtboxid box;
    uint8_t contentType;    /* XT_CONTENT_PICTURE for a picture box */
    XTFixedRect pictBounds; /* the picture's bounds; all 0 for an empty box */
    uint16_t outputFlags;   /* XT_OUTPUT_SUPPRESS_PRINT */
    XTFixed hScale, vScale; /* picture scale, 1.0 = 100 % */
    XTFixed angle;          /* picture angle in degrees */
} XTBoxRecord;

/* Where a box lies. */
typedef struct XTPageInfo {
    int16_t pageNumber; /* 1-based; >= XT_PASTEBOARD_PAGE on the pasteboard */
    int16_t ownerPage;  /* the page a pasteboard box belongs to */
} XTPageInfo;

/* A box's colour-profile record (colour management). */
typedef struct XTProfileRecord {
    char name1[128];
    char name2[128];
    uint8_t flags; /* bit of value 4: the second name applies */
} XTProfileRecord;

/* ---- function groups ---------------------------------------------------- */

/* Every group begins with its id. */
typedef struct XTGroupHeader {
    int32_t groupId;
} XTGroupHeader;

typedef struct XTApplicationGroup {
    XTGroupHeader header;
    XTError16 (*currentLanguage)(int16_t* outLanguage);
    XTCallbackObject* (*callbackObject)(void);
    /* The folder of the host application's own resources (the user guide lives
     * there); a host string or NULL. */
    XTError (*resourcesFolder)(XTHostString** outPath);
} XTApplicationGroup;

typedef struct XTResourcesGroup {
    XTGroupHeader header;
    XTError (*open)(XTHostString* bundleId, int32_t mode, XTResource** out);
    XTError (*loadStringTable)(XTResource* res, XTHostString* tableName);
    /* The text of a key of a loaded table, as a new host string (NULL when absent). */
    XTError (*lookup)(XTResource* res, XTHostString* key, XTHostString** out);
    XTError (*close)(XTResource* res);
} XTResourcesGroup;

typedef struct XTMenusGroup {
    XTGroupHeader header;
    XTError (*newCommandId)(int32_t* outCommandId);
    XTError (*registerCommand)(uint32_t xtId, int32_t itemId, int32_t flags, int32_t commandId);
} XTMenusGroup;

typedef struct XTDocumentsGroup {
    XTGroupHeader header;
    XTDocId (*currentDocId)(void);
    XTError (*layoutOfDoc)(XTDocId doc, XTLayoutRef* out);
    XTError (*docOfLayout)(XTLayoutRef layout, XTDocId* out);
    XTError (*viewOfLayout)(XTLayoutRef layout, XTViewRef* out);
    XTError (*makeCurrent)(XTDocId doc);
} XTDocumentsGroup;

typedef struct XTPreferencesGroup {
    XTGroupHeader header;
    XTError (*layoutUnits)(XTLayoutRef layout, uint8_t* outHorizontal, uint8_t* outVertical);
} XTPreferencesGroup;

typedef struct XTDisplayGroup {
    XTGroupHeader header;
    XTError (*masterDisplay)(XTViewRef view, bool* outOn);
    XTError (*setMasterDisplay)(XTViewRef view, bool on);
    /* Number of the last master spread; master spreads are numbered from 3. */
    XTError (*lastMasterSpread)(XTLayoutRef layout, int16_t* outNumber);
    XTError (*showMasterPage)(XTViewRef view, int16_t masterSpread);
} XTDisplayGroup;

typedef struct XTPagesGroup {
    XTGroupHeader header;
    XTError (*pageCount)(XTLayoutRef layout, int16_t* outCount);
    XTError (*spreadOfPage)(XTLayoutRef layout, int16_t page, int16_t* outSpread);
} XTPagesGroup;

typedef struct XTSpreadsGroup {
    XTGroupHeader header;
    XTError (*spreadCount)(XTLayoutRef layout, int16_t* outCount);
} XTSpreadsGroup;

typedef struct XTBoxesGroup {
    XTGroupHeader header;
    /* First box of a spread; 0 when none. `spread` numbers a master spread
     * (3, 4, ...) when `master` is 1 or while the layout's view shows master
     * pages (display group), else a document spread (1, 2, ...). */
    xtboxid (*firstBox)(XTLayoutRef layout, int16_t spread, int16_t master);
    xtboxid (*nextBox)(xtboxid box);
    /* The selected item of the current layout (a box or a group); 0 when none. */
    xtboxid (*selectedBox)(void);
    /* Selects a box; 0 clears the selection. */
    XTError (*selectBox)(xtboxid box);
    /* Scrolls the view to the box and selects it; the host's byte result. */
    uint8_t (*scrollToBox)(XTViewRef view, xtboxid box, int32_t options);
    /* The view that shows the box. */
    XTError (*viewOfBox)(xtboxid box, XTViewRef* out);
} XTBoxesGroup;

typedef struct XTBoxRecordsGroup {
    XTGroupHeader header;
    XTError (*copyRecord)(xtboxid box, XTBoxRecord** out);
    void (*freeRecord)(XTBoxRecord* rec);
    XTError16 (*storeRecord)(const XTBoxRecord* rec);
    XTError (*pageInfo)(xtboxid box, XTPageInfo* out);
    XTError (*pageLabel)(xtboxid box, XTHostString** out);
} XTBoxRecordsGroup;

typedef struct XTBoxInfoGroup {
    XTGroupHeader header;
    bool (*isPictureBox)(xtboxid box);
    bool (*isGroup)(xtboxid box);
    /* The group that holds the box; 0 when none. */
    xtboxid (*parentGroup)(xtboxid box);
} XTBoxInfoGroup;

typedef struct XTPicturesGroup {
    XTGroupHeader header;
    XTError (*reimport)(xtboxid box, uint8_t flag);
    XTError16 (*status)(xtboxid box, int16_t flag);
    XTError (*pictureRef)(xtboxid box, XTPictRef** out);
    /* 0 in *outState means the picture is usable. */
    XTError (*state)(XTPictRef* pict, int16_t* outState);
    XTError (*fileType)(XTPictRef* pict, uint32_t* out);
    XTError (*colorModel)(XTPictRef* pict, uint32_t* out);
    XTError (*resolution)(XTPictRef* pict, double* outDpi);
    XTError (*bounds)(XTPictRef* pict, XTFixedRect* out);
    /* The stored modification date, seconds since 1 January 1904 (UTC). */
    XTError (*modificationDate)(XTPictRef* pict, double* out);
    /* A new file reference; the caller disposes of it (files group). */
    XTError (*fileRef)(XTPictRef* pict, XTFileRef** out);
    /* Source kind (XT_SOURCE_NO_DISK_FILE) and a host string naming the source;
     * the caller releases the string. */
    XTError (*source)(xtboxid box, int16_t* outKind, XTHostString** outName);
} XTPicturesGroup;

typedef struct XTFilesGroup {
    XTGroupHeader header;
    XTError (*makeRef)(XTFileRef** out);
    XTError (*disposeRef)(XTFileRef* ref);
    XTError (*size)(XTFileRef* ref, int64_t* outBytes);
    XTError (*path)(XTFileRef* ref, XTHostString** out);
    XTError (*isValid)(XTFileRef* ref, bool* out);
    XTError (*refFromPath)(XTHostString* path, int32_t a, int32_t b, int32_t c, XTFileRef** out);
    XTError (*saveFrontDocument)(int32_t a, int32_t b);
} XTFilesGroup;

typedef struct XTFiltersGroup {
    XTGroupHeader header;
    XTError (*findExportFilter)(uint32_t fileType, int32_t* outFilterId);
    XTError (*exportBox)(xtboxid box, XTFileRef* dest, uint32_t fileType, int32_t filterId, int32_t a, int32_t b,
                         int32_t c);
    XTError (*importPicture)(xtboxid box, XTURI* uri, int32_t a, int32_t b, int16_t* outStatus);
} XTFiltersGroup;

typedef struct XTURIsGroup {
    XTGroupHeader header;
    XTError (*make)(XTHostString* text, XTURI** out);
    XTError (*dispose)(XTURI* uri);
} XTURIsGroup;

typedef struct XTProjectsGroup {
    XTGroupHeader header;
    XTError (*currentProject)(XTProjectId* out);
    XTError (*name)(XTProjectId project, XTHostString** out);
    XTError (*layoutCount)(XTProjectId project, int32_t* out);
    XTError (*layoutAt)(XTProjectId project, int32_t index, XTLayoutRef* out);
    XTError (*layoutName)(XTLayoutRef layout, XTHostString** out);
    /* Points `ref` at the project's file; *outHasFile is false for a project
     * that was never saved. */
    XTError (*projectFile)(XTProjectId project, XTFileRef* ref, bool* outHasFile);
    /* *outUnsaved is true while the project holds changes its file does not. */
    XTError (*hasUnsavedChanges)(XTProjectId project, bool* outUnsaved);
} XTProjectsGroup;

typedef struct XTUndoGroup {
    XTGroupHeader header;
    XTError (*begin)(int32_t kind, int32_t flags);
    XTError (*end)(void);
} XTUndoGroup;

typedef struct XTErrorsGroup {
    XTGroupHeader header;
    void (*report)(XTError16 status);
} XTErrorsGroup;

typedef struct XTSystemGroup {
    XTGroupHeader header;
    XTError (*flag)(int16_t* out);
    XTError (*setFlag)(int16_t value);
} XTSystemGroup;

typedef struct XTStringsGroup {
    XTGroupHeader header;
    XTError (*fromText)(const char* utf8, XTHostString** out);
    /* From length-prefixed bytes: bytes[0] is the length. */
    XTError (*fromBytes)(const uint8_t* bytes, XTHostString** out);
    /* The text of a string as UTF-8, valid while the string lives. */
    const char* (*text)(const XTHostString* s);
    XTError (*isEmpty)(const XTHostString* s, bool* out);
    XTError (*release)(XTHostString* s);
} XTStringsGroup;

typedef struct XTLayersGroup {
    XTGroupHeader header;
    XTError (*layerOfBox)(xtboxid box, XTLayerId* out);
    /* Layer walk: *out is 0 after the last layer. */
    XTError (*firstLayer)(XTLayoutRef layout, XTLayerId* out);
    XTError (*nextLayer)(XTLayoutRef layout, XTLayerId layer, XTLayerId* out);
    XTError (*moveBoxToLayer)(xtboxid box, XTLayerId layer);
    XTError (*layerByName)(XTLayoutRef layout, XTHostString* name, XTLayerId* out);
    XTError (*layerName)(XTLayoutRef layout, XTLayerId layer, XTHostString** out);
} XTLayersGroup;

typedef struct XTDropShadowGroup {
    XTGroupHeader header;
    XTError (*isShadowCopy)(xtboxid box, bool* out);
} XTDropShadowGroup;

typedef struct XTColorProfilesGroup {
    XTGroupHeader header;
    XTError (*boxProfile)(xtboxid box, XTProfileRecord* out);
} XTColorProfilesGroup;

/* The entry a plug-in exports. */
typedef int32_t (*XTActivateProc)(XTActivateRec* rec);
#define XT_ACTIVATE_SYMBOL "XTActivateCallback"

#ifdef __cplusplus
}
#endif

#endif
