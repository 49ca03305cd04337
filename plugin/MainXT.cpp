/*
 * Carries the plug-in through the host's activation, set-up, language change and deactivation.
 * Activation stores a MainXT in the plug-in object and registers the set-up callback. Set-up then
 * fills the shared HostGroups handles, opens the string resource, registers the remaining
 * callbacks and creates the menu object. The static callbacks find the current MainXT through
 * LumoraPlugin, and deactivation destroys it there.
 */
#include "plugin/MainXT.h"

#include "core/host/HostAccess.h"
#include "plugin/LumoraMenu.h"
#include "plugin/LumoraPlugin.h"

#include <cassert>
#include <cstring>
#include <string>

namespace {

// The arguments every acceptance request carries.
bool AskAcceptance(XTActivateRec* activation) {
    return activation && activation->accept && activation->accept(activation, kLumoraXTensionId, 0, 5, 0x42BC0014u, 0);
}

// The cast is unchecked: the type named must belong to the group id the handle was requested with.
template <typename Group>
const Group* As(XTGroupHandle handle) {
    return static_cast<const Group*>(handle);
}

// Requests a chain of groups that stops at its first failure.
bool RequestChain(XTSetupRec* setup, int32_t firstId, XTGroupHandle* handles, int count) {
    // With firstId 10 and count 3 this asks for 10, 11 and 12. If 11 fails, handles[0] is filled
    // and 12 is not requested.
    for (int i = 0; i < count; ++i) {
        if (setup->requestGroup(setup, firstId + i, &handles[i]) != 0) return false;
    }
    return true;
}

// A length-prefixed copy of a text, as the strings group's byte form takes it.
std::basic_string<uint8_t> LengthPrefixed(const char* text) {
    // The length must fit in one byte, so longer texts are cut to 255 bytes. "Master.strings"
    // becomes the byte 14 followed by its 14 characters.
    const size_t n = std::min<size_t>(std::strlen(text), 255);
    std::basic_string<uint8_t> bytes(1, static_cast<uint8_t>(n));
    bytes.append(reinterpret_cast<const uint8_t*>(text), n);
    return bytes;
}

}  // namespace

// On refusal nothing is registered and accepted_ stays false, which LumoraActivate reads
// afterwards to drop the object.
void MainXT::accept(XTActivateRec* activation) {
    if (AskAcceptance(activation)) {
        accepted_ = true;
        activation->registerSetup(activation, &MainXT::SetupCB, 1, 200, 0);
        activation->finish(activation, 200);
    }
}

// Defined here, where LumoraMenu is a complete type, because the unique_ptr in the header sees
// only a forward declaration.
MainXT::~MainXT() {
    closeStringResource();
    menu_.reset();  // unregisters the menu callbacks
}

// A set-up call that arrives while no activation object is held is refused.
int32_t MainXT::SetupCB(void* record) {
    MainXT* activation = LumoraPlugin::instance().activation();
    if (!activation) return kXTRefused;
    return activation->ISetupCB(static_cast<XTSetupRec*>(record));
}

// Answers 0 even when there is no activation object or record; the change is then simply not
// stored.
int32_t MainXT::SetLanguageCB(void* record) {
    const auto* language = static_cast<const XTLanguageRec*>(record);
    MainXT* activation = LumoraPlugin::instance().activation();
    if (activation && language) activation->languageId_ = language->languageId;
    return 0;
}

// The first three chains and the OpenType group are requested in turn, and the first failure ends
// the method before any standard group is requested.
bool MainXT::requestFunctionGroups(XTSetupRec* setup) {
    if (!RequestChain(setup, XT_GROUP_UNICODE_FIRST, HostFunctions().gUnicodeGroupHandles.data(),
                      XT_GROUP_UNICODE_COUNT))
        return false;
    if (!RequestChain(setup, XT_GROUP_IMAGING_FIRST, HostFunctions().gImagingGroupHandles.data(),
                      XT_GROUP_IMAGING_COUNT))
        return false;
    if (!RequestChain(setup, XT_GROUP_STRINGS_FIRST, HostFunctions().gStringGroupHandles.data(),
                      XT_GROUP_STRINGS_COUNT))
        return false;
    // The third strings handle is also kept under its own name, copied only once the whole chain
    // has succeeded.
    HostFunctions().gQXAccessorStringFuncGrpH = HostFunctions().gStringGroupHandles[2];
    if (setup->requestGroup(setup, XT_GROUP_OPENTYPE, &HostFunctions().gOpenTypeFuncGrpH) != 0) return false;

    // Every standard group is asked for even after a failure, so all the
    // handles the host can give are filled; the failures are counted (adding
    // their codes up could cancel a failure out).
    int failures = 0;
    for (int i = 0; i < XT_GROUP_STANDARD_COUNT; ++i) {
        if (setup->requestGroup(setup, XT_GROUP_STANDARD_FIRST + i, &HostFunctions().gStandardGroupHandles[i]) != 0)
            ++failures;
    }
    // Undoes the offset used in the loop above: the id XT_GROUP_STANDARD_FIRST + 3 is found at
    // index 3. An id outside the standard range would index past the array.
    auto standard = [](int32_t id) { return HostFunctions().gStandardGroupHandles[id - XT_GROUP_STANDARD_FIRST]; };
    HostFunctions().xtapp_funchndl = As<XTApplicationGroup>(standard(XT_GROUP_APPLICATION));
    HostFunctions().xtres_funchndl = As<XTResourcesGroup>(standard(XT_GROUP_RESOURCES));
    HostFunctions().xtmenu_funchndl = As<XTMenusGroup>(standard(XT_GROUP_MENUS));
    HostFunctions().xtdoc_funchndl = As<XTDocumentsGroup>(standard(XT_GROUP_DOCUMENTS));
    HostFunctions().xtpref_funchndl = As<XTPreferencesGroup>(standard(XT_GROUP_PREFERENCES));
    HostFunctions().xtdisplay_funchndl = As<XTDisplayGroup>(standard(XT_GROUP_DISPLAY));
    HostFunctions().xtpage_funchndl = As<XTPagesGroup>(standard(XT_GROUP_PAGES));
    HostFunctions().xtspread_funchndl = As<XTSpreadsGroup>(standard(XT_GROUP_SPREADS));
    HostFunctions().xtbox_funchndl = As<XTBoxesGroup>(standard(XT_GROUP_BOXES));
    HostFunctions().xtboxrec_funchndl = As<XTBoxRecordsGroup>(standard(XT_GROUP_BOX_RECORDS));
    HostFunctions().xtboxinfo_funchndl = As<XTBoxInfoGroup>(standard(XT_GROUP_BOX_INFO));
    HostFunctions().xtpict_funchndl = As<XTPicturesGroup>(standard(XT_GROUP_PICTURES));
    HostFunctions().xtfile_funchndl = As<XTFilesGroup>(standard(XT_GROUP_FILES));
    HostFunctions().xtfilter_funchndl = As<XTFiltersGroup>(standard(XT_GROUP_FILTERS));
    HostFunctions().xturi_funchndl = As<XTURIsGroup>(standard(XT_GROUP_URIS));
    HostFunctions().xtproj_funchndl = As<XTProjectsGroup>(standard(XT_GROUP_PROJECTS));
    HostFunctions().xtundo_funchndl = As<XTUndoGroup>(standard(XT_GROUP_UNDO));
    HostFunctions().xterr_funchndl = As<XTErrorsGroup>(standard(XT_GROUP_ERRORS));
    HostFunctions().xtsys_funchndl = As<XTSystemGroup>(standard(XT_GROUP_SYSTEM));
    HostFunctions().xtstr_funchndl = As<XTStringsGroup>(standard(XT_GROUP_STRING_CONVERSION));
    // The typed handles above are assigned even when some requests failed; the false result then
    // makes ISetupCB refuse the set-up.
    return failures == 0;
}

// Group ids of an XTension count from a base the host supplies, so each base is fetched before its
// groups are requested. `base` and `handle` are reused from block to block, so a handle has to be
// copied into HostFunctions() before the next request overwrites it. A failure returns at once and
// leaves the handles bound so far in place.
bool MainXT::bindHostXTensions(XTSetupRec* setup) {
    int32_t base = 0;
    XTGroupHandle handle = nullptr;

    // Table
    if (setup->xtensionGroupBase(setup, XT_XTENSION_TABLE, &base) != 0) return false;
    if (setup->requestGroup(setup, base, &HostFunctions().gTableFuncHndl) != 0) return false;
    if (setup->xtensionCallbackBase(setup, XT_XTENSION_TABLE, &HostFunctions().gTableCallbackBase) != 0) return false;

    // Drop Shadow
    if (setup->xtensionGroupBase(setup, XT_XTENSION_DROPSHADOW, &base) != 0) return false;
    if (setup->requestGroup(setup, base, &handle) != 0) return false;
    HostFunctions().gDropShadowFunc1Hndl = As<XTDropShadowGroup>(handle);
    if (setup->xtensionCallbackBase(setup, XT_XTENSION_DROPSHADOW, &HostFunctions().gDropShadowCallbackBase) != 0)
        return false;

    // Layers
    if (setup->xtensionCallbackBase(setup, XT_XTENSION_LAYERS_CB, &HostFunctions().gLayersCallbackBase) != 0)
        return false;
    if (setup->xtensionGroupBase(setup, XT_XTENSION_LAYERS, &base) != 0) return false;
    if (setup->requestGroup(setup, base, &handle) != 0) return false;
    HostFunctions().gLayerUIFunc1Hndl = As<XTLayersGroup>(handle);

    // Colour management: functions, output set-up, source set-up, profiles.
    if (setup->xtensionGroupBase(setup, XT_XTENSION_COLOR, &base) != 0) return false;
    // The four groups lie side by side: a base of 40 means requests for 40, 41, 42 and 43.
    if (setup->requestGroup(setup, base, &HostFunctions().gCMFuncGroupH) != 0) return false;
    if (setup->requestGroup(setup, base + 1, &HostFunctions().gCMOutputSetupFuncGroupH) != 0) return false;
    if (setup->requestGroup(setup, base + 2, &HostFunctions().gCMSourceSetupFuncGroupH) != 0) return false;
    if (setup->requestGroup(setup, base + 3, &handle) != 0) return false;
    HostFunctions().gCMProfilesFuncGroupH = As<XTColorProfilesGroup>(handle);
    return setup->xtensionCallbackBase(setup, XT_XTENSION_COLOR_CB, &HostFunctions().gColorCallbackBase) == 0;
}

// Needs the string and resource groups from requestFunctionGroups. `releaseStatus` is written only
// if the bundle id string was made, so the caller must initialise it.
bool MainXT::openStringResource(int32_t* releaseStatus) {
    if (!HostFunctions().xtstr_funchndl || !HostFunctions().xtres_funchndl) return false;
    XTHostString* bundleId = nullptr;
    XTHostString* tableName = nullptr;
    const auto idBytes = LengthPrefixed(kLumoraBundleIdentifier);
    const auto tableBytes = LengthPrefixed("Master.strings");
    // The && chain fixes the order: both strings, then the resource, then its table. A zero status
    // with a null result counts as failure too. If only the table fails to load, stringResource_
    // stays set for closeStringResource to close.
    bool ok = HostFunctions().xtstr_funchndl->fromBytes(idBytes.c_str(), &bundleId) == 0 && bundleId &&
              HostFunctions().xtstr_funchndl->fromBytes(tableBytes.c_str(), &tableName) == 0 && tableName &&
              HostFunctions().xtres_funchndl->open(bundleId, 1, &stringResource_) == 0 && stringResource_ &&
              HostFunctions().xtres_funchndl->loadStringTable(stringResource_, tableName) == 0;
    // Both strings are released whether or not the chain succeeded, but only the bundle id's
    // release status is reported.
    if (tableName) HostFunctions().xtstr_funchndl->release(tableName);
    if (bundleId) *releaseStatus = HostFunctions().xtstr_funchndl->release(bundleId);
    return ok;
}

// The order matters: the string resource and the language query use handles that
// requestFunctionGroups fills, and the menu object is created only after every step that can
// refuse the set-up.
int32_t MainXT::ISetupCB(XTSetupRec* setup) {
    if (!setup) return kXTRefused;
    HostFunctions().gSetupRec = setup;
    if (setup->prepareGlue(setup, 5, 219, 0x42BC0000u) != 0) return kXTRefused;
    if (!requestFunctionGroups(setup)) return kXTRefused;
    if (!bindHostXTensions(setup)) return kXTRefused;

    int32_t releaseStatus = 0;
    if (!openStringResource(&releaseStatus)) return kXTRefused;

    // From here on a refusal leaves the string resource open; it is closed when this object is
    // destroyed.
    if (setup->registerCallback(setup, kLumoraXTensionId, XT_CB_DEACTIVATE, &DeactivateCB, 1, 200) != 0)
        return kXTRefused;
    if (setup->registerCallback(setup, kLumoraXTensionId, XT_CB_LANGUAGE, &MainXT::SetLanguageCB, 1, 200) != 0)
        return kXTRefused;

    // If the language cannot be read, languageId_ keeps its earlier value, 0 on a new object.
    int16_t language = 0;
    if (HostFunctions().xtapp_funchndl && HostFunctions().xtapp_funchndl->currentLanguage(&language) == 0)
        languageId_ = language;

    // Assigning the new object alone would construct it, and so register its callbacks, before the
    // old one was destroyed.
    menu_.reset();  // a previous menu object unregisters first
    menu_ = std::make_unique<LumoraMenu>();
    // Not a plain 0: the host receives the status from releasing the bundle id string.
    return releaseStatus;
}

// Clearing the pointer makes a second call do nothing, so the destructor may follow an explicit
// close.
void MainXT::closeStringResource() {
    if (stringResource_ && HostFunctions().xtres_funchndl) HostFunctions().xtres_funchndl->close(stringResource_);
    stringResource_ = nullptr;
}

// Passing null destroys the MainXT but leaves the loaded settings alone; those are reset when the
// next activation object is set.
int32_t DeactivateCB(void*) {
    // Closes the string resource and releases the menu object.
    LumoraPlugin::instance().setActivation(nullptr);
    return 0;
}

// Acceptance is asked for twice, here before anything is created and again in accept(), so a first
// refusal leaves the existing activation object untouched.
int32_t LumoraActivate(XTActivateRec* activation) {
    if (!AskAcceptance(activation)) return kXTRefused;
    LumoraPlugin& plugin = LumoraPlugin::instance();
    // Any previous activation object is destroyed here, and with it its menu callbacks and string
    // resource, before the new one is stored.
    plugin.setActivation(std::make_unique<MainXT>());
    plugin.activation()->accept(activation);
    if (!plugin.activation()->accepted()) {
        // A refused second acceptance leaves nothing behind: no set-up callback
        // was registered, so nothing would ever free the object.
        plugin.setActivation(nullptr);
        return kXTRefused;
    }
    return 0;
}
