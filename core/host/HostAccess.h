// Access to the host: the plug-in object's handles on it, the current layout,
// host strings and the callback object.
#pragma once

#include "core/host/HostGroups.h"

#include <xt/xtapi.h>

#include <QString>

#include <array>
#include <optional>

// The plug-in's four-character XTension id.
inline constexpr uint32_t kLumoraXTensionId = XT_FOURCC('N', 'L', 'Q', 'Z');
inline constexpr const char* kLumoraBundleIdentifier = "com.norvelsoftware.XTension.Lumora18.Bundle";

// The layout of the host's current document; 0 when there is none.
XTLayoutRef CurrentLayoutRef(const HostGroups& host);
// Page count of the current layout; 1 when the host leaves it unset or
// cannot be asked.
long CurrentLayoutPageCount(const HostGroups& host);

// Whether the current project holds changes its file does not; nullopt
// when there is no project or the host cannot say.
std::optional<bool> CurrentProjectHasUnsavedChanges(const HostGroups& host);

// Forgets every handle (deactivation, tests).
void ClearHostHandles(HostGroups& host);

// Host string helpers: convert and release. An absent or failed string gives
// std::nullopt-like empty results through the bool.
QString HostStringToText(const HostGroups& host, const XTHostString* s);
// Converts and releases the host string.
QString TakeHostString(const HostGroups& host, XTHostString* s);

// The host's callback object, as the plug-in uses it: registration by code
// with a target.
class QXPXTCallback {
public:
    explicit QXPXTCallback(const HostGroups& host) : host_(host) {}
    XTCallbackReg* registerCallback(int32_t code, int32_t flags, int32_t priority, void* target, XTTargetProc proc);
    void unRegisterCallback(XTCallbackReg* reg);

private:
    XTCallbackObject* object() const;

    const HostGroups& host_;
};
