// The plug-in's handles on the host: the set-up record and the function
// groups requested at set-up, and the host XTensions bound then. Filled once
// by MainXT's set-up on the main thread and read by every host call
// afterwards (main thread only). The plug-in object owns the one instance.
#pragma once

#include <xt/xtapi.h>

#include <array>

struct HostGroups {
    XTSetupRec* gSetupRec = nullptr;

    // Standard groups with a role.
    const XTApplicationGroup* xtapp_funchndl = nullptr;
    const XTResourcesGroup* xtres_funchndl = nullptr;
    const XTMenusGroup* xtmenu_funchndl = nullptr;
    const XTDocumentsGroup* xtdoc_funchndl = nullptr;
    const XTPreferencesGroup* xtpref_funchndl = nullptr;
    const XTDisplayGroup* xtdisplay_funchndl = nullptr;
    const XTPagesGroup* xtpage_funchndl = nullptr;
    const XTSpreadsGroup* xtspread_funchndl = nullptr;
    const XTBoxesGroup* xtbox_funchndl = nullptr;
    const XTBoxRecordsGroup* xtboxrec_funchndl = nullptr;
    const XTBoxInfoGroup* xtboxinfo_funchndl = nullptr;
    const XTPicturesGroup* xtpict_funchndl = nullptr;
    const XTFilesGroup* xtfile_funchndl = nullptr;
    const XTFiltersGroup* xtfilter_funchndl = nullptr;
    const XTURIsGroup* xturi_funchndl = nullptr;
    const XTProjectsGroup* xtproj_funchndl = nullptr;
    const XTUndoGroup* xtundo_funchndl = nullptr;
    const XTErrorsGroup* xterr_funchndl = nullptr;
    const XTSystemGroup* xtsys_funchndl = nullptr;
    const XTStringsGroup* xtstr_funchndl = nullptr;

    // Every standard group handle, in request order.
    std::array<XTGroupHandle, XT_GROUP_STANDARD_COUNT> gStandardGroupHandles{};
    // The Unicode, imaging and string groups and the OpenType group.
    std::array<XTGroupHandle, XT_GROUP_UNICODE_COUNT> gUnicodeGroupHandles{};
    std::array<XTGroupHandle, XT_GROUP_IMAGING_COUNT> gImagingGroupHandles{};
    std::array<XTGroupHandle, XT_GROUP_STRINGS_COUNT> gStringGroupHandles{};
    XTGroupHandle gQXAccessorStringFuncGrpH = nullptr;
    XTGroupHandle gOpenTypeFuncGrpH = nullptr;

    // The host XTensions the plug-in depends on.
    XTGroupHandle gTableFuncHndl = nullptr;
    int32_t gTableCallbackBase = 0;
    const XTDropShadowGroup* gDropShadowFunc1Hndl = nullptr;
    int32_t gDropShadowCallbackBase = 0;
    const XTLayersGroup* gLayerUIFunc1Hndl = nullptr;
    int32_t gLayersCallbackBase = 0;
    XTGroupHandle gCMFuncGroupH = nullptr;
    XTGroupHandle gCMOutputSetupFuncGroupH = nullptr;
    XTGroupHandle gCMSourceSetupFuncGroupH = nullptr;
    const XTColorProfilesGroup* gCMProfilesFuncGroupH = nullptr;
    int32_t gColorCallbackBase = 0;
};
