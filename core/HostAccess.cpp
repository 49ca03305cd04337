/*
 * Holds the plug-in's global pointers into the host and the few helpers that work through them.
 * The helpers test the group they need on each call and give 0, null or empty text without it, so
 * they can be called before set-up and after ClearHostHandles. QXPXTCallback keeps no state of its
 * own: it asks the application group for the host's callback object each time and passes
 * registrations on to it.
 */
#include "core/HostAccess.h"

XTSetupRec* gSetupRec = nullptr;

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

std::array<XTGroupHandle, XT_GROUP_STANDARD_COUNT> gStandardGroupHandles{};
std::array<XTGroupHandle, XT_GROUP_UNICODE_COUNT> gUnicodeGroupHandles{};
std::array<XTGroupHandle, XT_GROUP_IMAGING_COUNT> gImagingGroupHandles{};
std::array<XTGroupHandle, XT_GROUP_STRINGS_COUNT> gStringGroupHandles{};
XTGroupHandle gQXAccessorStringFuncGrpH = nullptr;
XTGroupHandle gOpenTypeFuncGrpH = nullptr;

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

// Puts every global above back to its starting value. A handle added to this file needs its line
// here too, or the null checks in the helpers would go on passing for a pointer that should be
// forgotten. Callbacks have to be unregistered before this runs.
void ClearHostHandles() {
    gSetupRec = nullptr;
    xtapp_funchndl = nullptr;
    xtres_funchndl = nullptr;
    xtmenu_funchndl = nullptr;
    xtdoc_funchndl = nullptr;
    xtpref_funchndl = nullptr;
    xtdisplay_funchndl = nullptr;
    xtpage_funchndl = nullptr;
    xtspread_funchndl = nullptr;
    xtbox_funchndl = nullptr;
    xtboxrec_funchndl = nullptr;
    xtboxinfo_funchndl = nullptr;
    xtpict_funchndl = nullptr;
    xtfile_funchndl = nullptr;
    xtfilter_funchndl = nullptr;
    xturi_funchndl = nullptr;
    xtproj_funchndl = nullptr;
    xtundo_funchndl = nullptr;
    xterr_funchndl = nullptr;
    xtsys_funchndl = nullptr;
    xtstr_funchndl = nullptr;
    gStandardGroupHandles.fill(nullptr);
    gUnicodeGroupHandles.fill(nullptr);
    gImagingGroupHandles.fill(nullptr);
    gStringGroupHandles.fill(nullptr);
    gQXAccessorStringFuncGrpH = nullptr;
    gOpenTypeFuncGrpH = nullptr;
    gTableFuncHndl = nullptr;
    gTableCallbackBase = 0;
    gDropShadowFunc1Hndl = nullptr;
    gDropShadowCallbackBase = 0;
    gLayerUIFunc1Hndl = nullptr;
    gLayersCallbackBase = 0;
    gCMFuncGroupH = nullptr;
    gCMOutputSetupFuncGroupH = nullptr;
    gCMSourceSetupFuncGroupH = nullptr;
    gCMProfilesFuncGroupH = nullptr;
    gColorCallbackBase = 0;
}

XTLayoutRef CurrentLayoutRef() {
    XTLayoutRef layout = 0;
    if (!xtdoc_funchndl) return 0;
    const XTDocId doc = xtdoc_funchndl->currentDocId();
    // A negative id means no current document. A failed layout query gives 0 whatever the host may
    // have written to the variable.
    if (doc < 0 || xtdoc_funchndl->layoutOfDoc(doc, &layout) != 0) return 0;
    return layout;
}

QString HostStringToText(const XTHostString* s) {
    if (!s || !xtstr_funchndl) return {};
    const char* text = xtstr_funchndl->text(s);
    // The bytes are read as UTF-8 and copied into the QString, so the result stays valid after the
    // host string is released.
    return text ? QString::fromUtf8(text) : QString();
}

QString TakeHostString(XTHostString* s) {
    // The conversion has to come first, because the text belongs to the host string that the next
    // line releases. The caller must not use the pointer after this call.
    QString text = HostStringToText(s);
    if (s && xtstr_funchndl) xtstr_funchndl->release(s);
    return text;
}

QXPXTCallback& QXPXTCallback::sharedInstance() {
    static QXPXTCallback instance;
    return instance;
}

XTCallbackObject* QXPXTCallback::object() const {
    // Checks both the group and its function pointer, and keeps nothing, so clearing the handles
    // takes effect at once.
    return xtapp_funchndl && xtapp_funchndl->callbackObject ? xtapp_funchndl->callbackObject() : nullptr;
}

XTCallbackReg* QXPXTCallback::registerCallback(int32_t code, int32_t flags, int32_t priority, void* target,
                                               XTTargetProc proc) {
    XTCallbackObject* obj = object();
    // Null tells the caller that nothing was registered. Such a result can still be given to
    // unRegisterCallback, which ignores it.
    if (!obj) return nullptr;
    return obj->registerCallback(obj, kLumoraXTensionId, code, flags, priority, target, proc);
}

void QXPXTCallback::unRegisterCallback(XTCallbackReg* reg) {
    XTCallbackObject* obj = object();
    // Once ClearHostHandles has run, object() is null and this does nothing, hence the order:
    // unregister first, then clear.
    if (obj && reg) obj->unregisterCallback(obj, reg);
}
