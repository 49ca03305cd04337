// The plug-in's handles on the host: the set-up record and the function
// groups requested at set-up. Filled once by MainXT's set-up on the main
// thread and read by every host call afterwards (main thread only).
#pragma once

#include <xt/xtapi.h>

#include <QString>

#include <array>

// The plug-in's four-character XTension id.
inline constexpr uint32_t kLumoraXTensionId = XT_FOURCC('N', 'L', 'Q', 'Z');
inline constexpr const char* kLumoraBundleIdentifier = "com.norvelsoftware.XTension.Lumora18.Bundle";

extern XTSetupRec* gSetupRec;

// Standard groups with a role.
extern const XTApplicationGroup* xtapp_funchndl;
extern const XTResourcesGroup* xtres_funchndl;
extern const XTMenusGroup* xtmenu_funchndl;
extern const XTDocumentsGroup* xtdoc_funchndl;
extern const XTPreferencesGroup* xtpref_funchndl;
extern const XTDisplayGroup* xtdisplay_funchndl;
extern const XTPagesGroup* xtpage_funchndl;
extern const XTSpreadsGroup* xtspread_funchndl;
extern const XTBoxesGroup* xtbox_funchndl;
extern const XTBoxRecordsGroup* xtboxrec_funchndl;
extern const XTBoxInfoGroup* xtboxinfo_funchndl;
extern const XTPicturesGroup* xtpict_funchndl;
extern const XTFilesGroup* xtfile_funchndl;
extern const XTFiltersGroup* xtfilter_funchndl;
extern const XTURIsGroup* xturi_funchndl;
extern const XTProjectsGroup* xtproj_funchndl;
extern const XTUndoGroup* xtundo_funchndl;
extern const XTErrorsGroup* xterr_funchndl;
extern const XTSystemGroup* xtsys_funchndl;
extern const XTStringsGroup* xtstr_funchndl;

// Every standard group handle, in request order.
extern std::array<XTGroupHandle, XT_GROUP_STANDARD_COUNT> gStandardGroupHandles;
// The Unicode, imaging and string groups and the OpenType group.
extern std::array<XTGroupHandle, XT_GROUP_UNICODE_COUNT> gUnicodeGroupHandles;
extern std::array<XTGroupHandle, XT_GROUP_IMAGING_COUNT> gImagingGroupHandles;
extern std::array<XTGroupHandle, XT_GROUP_STRINGS_COUNT> gStringGroupHandles;
extern XTGroupHandle gQXAccessorStringFuncGrpH;
extern XTGroupHandle gOpenTypeFuncGrpH;

// The host XTensions the plug-in depends on.
extern XTGroupHandle gTableFuncHndl;
extern int32_t gTableCallbackBase;
extern const XTDropShadowGroup* gDropShadowFunc1Hndl;
extern int32_t gDropShadowCallbackBase;
extern const XTLayersGroup* gLayerUIFunc1Hndl;
extern int32_t gLayersCallbackBase;
extern XTGroupHandle gCMFuncGroupH;
extern XTGroupHandle gCMOutputSetupFuncGroupH;
extern XTGroupHandle gCMSourceSetupFuncGroupH;
extern const XTColorProfilesGroup* gCMProfilesFuncGroupH;
extern int32_t gColorCallbackBase;

// The layout of the host's current document; 0 when there is none.
XTLayoutRef CurrentLayoutRef();

// Forgets every handle (deactivation, tests).
void ClearHostHandles();

// Host string helpers: convert and release. An absent or failed string gives
// std::nullopt-like empty results through the bool.
QString HostStringToText(const XTHostString* s);
// Converts and releases the host string.
QString TakeHostString(XTHostString* s);

// The host's callback object, as the plug-in uses it: registration by code
// with a target.
class QXPXTCallback {
public:
    static QXPXTCallback& sharedInstance();
    XTCallbackReg* registerCallback(int32_t code, int32_t flags, int32_t priority, void* target, XTTargetProc proc);
    void unRegisterCallback(XTCallbackReg* reg);

private:
    XTCallbackObject* object() const;
};
