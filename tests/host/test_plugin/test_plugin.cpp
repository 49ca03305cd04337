// A minimal plug-in for the host's loading test: it accepts, prepares the
// glue, reads "Greeting" from its bundle's Master.strings, and registers a
// deactivate callback (set-up record) and a menu-build callback (callback
// object). The test reads what happened through the two exported probes.
#include <xt/xtapi.h>

#include <string>

namespace {

// The same id has to be used for accepting and for both callback registrations.
constexpr uint32_t kId = XT_FOURCC('H', 'T', 'S', 'T');
const char kBundleId[] = "com.example.xthost.TestPlugin";

// Set-up fills both group pointers before anything uses them; pascal and deactivate rely on that.
const XTStringsGroup* gStrings = nullptr;
const XTResourcesGroup* gResources = nullptr;
XTResource* gResource = nullptr;
std::string gGreeting;
int gDeactivations = 0;
int gMenuBuilds = 0;

// Builds a length byte followed by the text, so "Greeting" becomes 8 and its eight letters. The
// text may have at most 255 bytes, which is what the length byte and the buffer can hold. The
// caller releases the result.
XTHostString* pascal(const char* text) {
    uint8_t bytes[256] = {0};
    const std::string s(text);
    bytes[0] = uint8_t(s.size());
    s.copy(reinterpret_cast<char*>(bytes + 1), s.size());
    XTHostString* out = nullptr;
    gStrings->fromBytes(bytes, &out);
    return out;
}

int32_t deactivate(void*) {
    ++gDeactivations;
    if (gResource) gResources->close(gResource);
    // Cleared so that a second call would not close the same resource again.
    gResource = nullptr;
    return 0;
}

int32_t menuBuild(void*, void*) {
    return ++gMenuBuilds, 0;
}

int32_t setup(void* record) {
    auto* rec = static_cast<XTSetupRec*>(record);
    XTGroupHandle strings = nullptr, resources = nullptr, application = nullptr;
    // The chain stops at the first call that fails, so no group is requested unless the glue was
    // prepared.
    if (rec->prepareGlue(rec, 5, 219, 0x42BC0000) != 0 ||
        rec->requestGroup(rec, XT_GROUP_STRING_CONVERSION, &strings) != 0 ||
        rec->requestGroup(rec, XT_GROUP_RESOURCES, &resources) != 0 ||
        rec->requestGroup(rec, XT_GROUP_APPLICATION, &application) != 0)
        return XT_ERR_REFUSED;
    gStrings = static_cast<const XTStringsGroup*>(strings);
    gResources = static_cast<const XTResourcesGroup*>(resources);
    XTHostString* id = pascal(kBundleId);
    XTHostString* table = pascal("Master.strings");
    XTHostString* key = pascal("Greeting");
    // Stays null if a step below fails, and the release loop then skips it.
    XTHostString* value = nullptr;
    // The order matters: the table is loaded into the opened resource and the key is looked up
    // there. The text is copied into gGreeting, so the host's string can be released afterwards. A
    // failure leaves the greeting empty but does not stop set-up.
    if (gResources->open(id, 1, &gResource) == 0 && gResources->loadStringTable(gResource, table) == 0 &&
        gResources->lookup(gResource, key, &value) == 0)
        gGreeting = gStrings->text(value);
    for (XTHostString* s : {id, table, key, value})
        if (s) gStrings->release(s);
    if (rec->registerCallback(rec, kId, XT_CB_DEACTIVATE, deactivate, 1, 200) != 0) return XT_ERR_REFUSED;
    XTCallbackObject* object = static_cast<const XTApplicationGroup*>(application)->callbackObject();
    // Success is non-zero here, the reverse of the record's registerCallback above, where it is 0.
    return object->registerCallback(object, kId, XT_CB_MENU_BUILD, 1, 200, nullptr, menuBuild) ? 0 : XT_ERR_REFUSED;
}

}  // namespace

// C linkage and default visibility keep the plain name findable by dlsym. Here accept returns zero
// for a refusal, and set-up is registered before finish is called.
extern "C" __attribute__((visibility("default"))) int32_t XTActivateCallback(XTActivateRec* rec) {
    if (!rec->accept(rec, kId, 0, 5, 0x42BC0014, 0)) return XT_ERR_REFUSED;
    rec->registerSetup(rec, setup, 1, 200, 0);
    rec->finish(rec, 200);
    return 0;
}

// The pointer refers to gGreeting's own storage, so it holds as long as that string is unchanged
// and the library stays loaded.
extern "C" __attribute__((visibility("default"))) const char* TestPluginGreeting() {
    return gGreeting.c_str();
}

// Any other code gives -1, which cannot be mistaken for a count of zero.
extern "C" __attribute__((visibility("default"))) int TestPluginCount(int code) {
    return code == XT_CB_DEACTIVATE ? gDeactivations : code == XT_CB_MENU_BUILD ? gMenuBuilds : -1;
}
