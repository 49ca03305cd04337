/*
 * Wraps calls through the host's function groups into plain answers about the current layout, the
 * project, host strings and callbacks. Each function tests the group pointer before calling
 * through it and otherwise falls back to a neutral result such as 0, 1, nullopt or an empty
 * string.
 */
#include "core/host/HostAccess.h"

// Overwrites the record in place and calls nothing on the host. A QXPXTCallback holding a
// reference to the record stays valid and then finds no callback object.
void ClearHostHandles(HostGroups& host) {
    host = HostGroups{};
}

XTLayoutRef CurrentLayoutRef(const HostGroups& host) {
    XTLayoutRef layout = 0;
    if (!host.xtdoc_funchndl) return 0;
    const XTDocId doc = host.xtdoc_funchndl->currentDocId();
    // The order matters: a negative id means no document and must not reach layoutOfDoc(), whose
    // nonzero result is a failure.
    if (doc < 0 || host.xtdoc_funchndl->layoutOfDoc(doc, &layout) != 0) return 0;
    return layout;
}

long CurrentLayoutPageCount(const HostGroups& host) {
    const XTLayoutRef layout = CurrentLayoutRef(host);
    int16_t count = 1;  // what the host leaves when it writes nothing
    if (!layout || !host.xtpage_funchndl || !host.xtpage_funchndl->pageCount) return 1;
    if (host.xtpage_funchndl->pageCount(layout, &count) != 0) return 1;
    return count;
}

std::optional<bool> CurrentProjectHasUnsavedChanges(const HostGroups& host) {
    const XTProjectsGroup* projects = host.xtproj_funchndl;
    if (!projects || !projects->currentProject || !projects->hasUnsavedChanges) return std::nullopt;
    XTProjectId project = -1;
    bool unsaved = false;
    // Starting from -1 makes a call that succeeds without writing an id count as no project.
    if (projects->currentProject(&project) != 0 || project < 0 || projects->hasUnsavedChanges(project, &unsaved) != 0)
        return std::nullopt;
    return unsaved;
}

QString HostStringToText(const HostGroups& host, const XTHostString* s) {
    if (!s || !host.xtstr_funchndl) return {};
    const char* text = host.xtstr_funchndl->text(s);
    return text ? QString::fromUtf8(text) : QString();
}

QString TakeHostString(const HostGroups& host, XTHostString* s) {
    QString text = HostStringToText(host, s);
    // The text is already copied into a QString here; the caller must not use the host string
    // afterwards.
    if (s && host.xtstr_funchndl) host.xtstr_funchndl->release(s);
    return text;
}

XTCallbackObject* QXPXTCallback::object() const {
    return host_.xtapp_funchndl && host_.xtapp_funchndl->callbackObject ? host_.xtapp_funchndl->callbackObject()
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
