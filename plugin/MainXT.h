// The plug-in's host-facing object: accepted at activation, it requests the
// host's function groups at set-up, binds the host XTensions it needs, opens
// its string resource and creates the menu object.
#pragma once

#include <xt/xtapi.h>

#include <memory>

class LumoraMenu;

// The status a plug-in answers when the host refuses it or set-up fails.
inline constexpr int32_t kXTRefused = XT_ERR_REFUSED;

class MainXT {
public:
    MainXT() = default;
    ~MainXT();
    MainXT(const MainXT&) = delete;
    MainXT& operator=(const MainXT&) = delete;

    // Asks the host to accept the plug-in and registers the set-up callback.
    // The plug-in object holds this object first, so that a set-up the host
    // runs at once finds it.
    void accept(XTActivateRec* activation);

    // Host callbacks: set-up (record XTSetupRec*) and language change
    // (record XTLanguageRec*).
    static int32_t SetupCB(void* record);
    static int32_t SetLanguageCB(void* record);
    int32_t ISetupCB(XTSetupRec* setup);

    bool accepted() const { return accepted_; }
    int16_t languageId() const { return languageId_; }
    XTResource* stringResource() const { return stringResource_; }
    LumoraMenu* menu() const { return menu_.get(); }

    // Closes the string resource when one is open.
    void closeStringResource();

private:
    bool requestFunctionGroups(XTSetupRec* setup);
    bool bindHostXTensions(XTSetupRec* setup);
    bool openStringResource(int32_t* releaseStatus);

    int16_t languageId_ = 0;
    bool accepted_ = false;
    XTResource* stringResource_ = nullptr;
    std::unique_ptr<LumoraMenu> menu_;
};

// Deactivate callback (code 4).
int32_t DeactivateCB(void* record);

// The activation entry; the plug-in library exports it as XTActivateCallback.
int32_t LumoraActivate(XTActivateRec* activation);
