#include "core/host/HostAccess.h"

#include "plugin/LumoraPlugin.h"

void ClearHostHandles() {
    HostFunctions() = HostGroups{};
}

XTLayoutRef CurrentLayoutRef() {
    XTLayoutRef layout = 0;
    if (!HostFunctions().xtdoc_funchndl) return 0;
    const XTDocId doc = HostFunctions().xtdoc_funchndl->currentDocId();
    if (doc < 0 || HostFunctions().xtdoc_funchndl->layoutOfDoc(doc, &layout) != 0) return 0;
    return layout;
}

long CurrentLayoutPageCount() {
    const XTLayoutRef layout = CurrentLayoutRef();
    int16_t count = 1;  // what the host leaves when it writes nothing
    if (!layout || !HostFunctions().xtpage_funchndl || !HostFunctions().xtpage_funchndl->pageCount) return 1;
    if (HostFunctions().xtpage_funchndl->pageCount(layout, &count) != 0) return 1;
    return count;
}

QString HostStringToText(const XTHostString* s) {
    if (!s || !HostFunctions().xtstr_funchndl) return {};
    const char* text = HostFunctions().xtstr_funchndl->text(s);
    return text ? QString::fromUtf8(text) : QString();
}

QString TakeHostString(XTHostString* s) {
    QString text = HostStringToText(s);
    if (s && HostFunctions().xtstr_funchndl) HostFunctions().xtstr_funchndl->release(s);
    return text;
}

QXPXTCallback& QXPXTCallback::sharedInstance() {
    return LumoraPlugin::instance().hostCallback();
}

XTCallbackObject* QXPXTCallback::object() const {
    return HostFunctions().xtapp_funchndl && HostFunctions().xtapp_funchndl->callbackObject
               ? HostFunctions().xtapp_funchndl->callbackObject()
               : nullptr;
}

XTCallbackReg* QXPXTCallback::registerCallback(int32_t code, int32_t flags, int32_t priority, void* target,
                                               XTTargetProc proc) {
    XTCallbackObject* obj = object();
    if (!obj) return nullptr;
    return obj->registerCallback(obj, kLumoraXTensionId, code, flags, priority, target, proc);
}

void QXPXTCallback::unRegisterCallback(XTCallbackReg* reg) {
    XTCallbackObject* obj = object();
    if (obj && reg) obj->unregisterCallback(obj, reg);
}
