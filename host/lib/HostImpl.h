// The stand-in host's private state, shared by Host.cpp (records, plug-ins)
// and Groups.cpp (the function groups). Not for the shell or plug-ins.
#pragma once

#include "Host.h"
#include "Model.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The opaque handles of xt/xtapi.h.
struct XTHostString {
    std::string utf8;
};
struct XTFileRef {
    QString path;
};
struct XTURI {
    QString text;
};
struct XTResource {
    QString bundlePath;
    QHash<QString, QString> strings;  // every table loaded into it
};
struct XTCallbackReg {
    uint32_t xtId;
    int32_t code;
    int32_t flags;
    int32_t priority;
    void* target;
    XTTargetProc proc;
};

namespace xthost {

// Numbering of layout references and views: index + base.
inline constexpr int32_t kLayoutRefBase = 0x10000;
inline constexpr int32_t kViewRefBase = 0x20000;
// The PNG export filter's id.
inline constexpr int32_t kPngFilterId = 1;
inline constexpr uint32_t kPngFileType = XT_FOURCC('P', 'N', 'G', 'f');
// The first command id the menus group issues.
inline constexpr int32_t kFirstCommandId = 1000;

// The host XTensions: group base ids and callback base codes.
struct XTensionInfo {
    uint32_t groupXTension;     // id asked for the group base
    uint32_t callbackXTension;  // id asked for the callback base
    int32_t groupBase;
    int32_t groupCount;
    int32_t callbackBase;
};
inline constexpr XTensionInfo kHostXTensions[] = {
    {XT_XTENSION_TABLE, XT_XTENSION_TABLE, 1000, 1, 5000},
    {XT_XTENSION_DROPSHADOW, XT_XTENSION_DROPSHADOW, 1100, 1, 5100},
    {XT_XTENSION_LAYERS, XT_XTENSION_LAYERS_CB, 1200, 1, 5200},
    {XT_XTENSION_COLOR, XT_XTENSION_COLOR_CB, 1300, 4, 5300},
};

// One activated plug-in: the records handed to it and what it registered.
struct PluginState {
    XTActivateRec activate{};
    XTSetupRec setup{};
    uint32_t xtId = 0;  // from accept()
    XTCallbackProc setupProc = nullptr;
    bool glueReady = false;  // prepareGlue accepted
    int32_t finishValue = 0;
    bool finished = false;
    void* library = nullptr;  // dlopen handle, null for a linked-in entry
    QString libraryPath;
};

// A callback registered through a set-up record.
struct SetupCallback {
    PluginState* plugin;
    uint32_t xtId;
    int32_t code;
    XTCallbackProc proc;
    int32_t flags;
    int32_t priority;
};

struct Injection {
    int32_t code;
    int skip;
    int calls = 0;
};

struct Host::Impl {
    Model model;

    // Test configuration.
    std::deque<bool> acceptAnswers;
    std::set<int32_t> failedGroups;
    std::set<uint32_t> removedXTensions;  // by group XTension id
    std::unordered_map<std::string, Injection> injections;

    // Plug-ins and their registrations.
    std::vector<std::unique_ptr<PluginState>> plugins;
    std::vector<std::unique_ptr<PluginState>> retiredPlugins;  // deactivated; records kept, never answered
    std::vector<std::unique_ptr<SetupCallback>> setupCallbacks;
    std::vector<std::unique_ptr<XTCallbackReg>> objectCallbacks;
    XTCallbackObject callbackObject{};
    std::vector<PluginBundle> bundles;                                   // known by identifier (resources group)
    std::unordered_map<int32_t, std::pair<uint32_t, int32_t>> commands;  // command id -> (xtension, item)
    int32_t nextCommandId = kFirstCommandId;
    void* lastHostMenu = nullptr;

    // Host state.
    int16_t languageId = 0;
    int16_t systemFlag = 0;
    int undoDepth = 0;
    // Box records stored inside an open undo group, each box as it was
    // before the group's first store; closed groups are the undo steps.
    std::vector<Box> openUndoStep;
    std::vector<std::vector<Box>> undoSteps;
    int saves = 0;
    QString resourcesFolder;
    std::vector<int16_t> reportedErrors;
    xtboxid lastScrolledBox = 0;

    // Live handles, so a stale or foreign handle is refused instead of followed.
    std::unordered_set<const XTHostString*> strings;
    std::unordered_set<const XTFileRef*> fileRefs;
    std::unordered_set<const XTURI*> uris;
    std::unordered_set<const XTResource*> resources;
    std::unordered_set<const XTBoxRecord*> boxRecords;

    ~Impl();

    // True when the named function must fail now; *code is what it returns.
    bool failing(const char* name, int32_t* code);

    XTHostString* newString(std::string utf8);
    XTHostString* newString(const QString& text) { return newString(text.toStdString()); }
    // The text of a live host string; false for a null or unknown handle.
    bool textOf(const XTHostString* s, QString* out) const;
    const PluginBundle* bundleById(const QString& identifier) const;
    bool xtensionPresent(uint32_t groupXTension) const { return !removedXTensions.count(groupXTension); }

    // Calls every callback registered for a code, in registration order.
    void dispatch(int32_t code, void* record);
    void dropRegistrations();
};

// The running host's state, as the library's sources reach it.
inline Host::Impl& H() {
    return Host::instance().impl();
}

// The function group with that id (standard, Unicode, imaging, string,
// OpenType or host-XTension group); null when the host has none.
XTGroupHandle groupTable(int32_t groupId);

// Reads a "Master.strings"-style table: `"key" = "value";` lines with C
// escapes and /* */ or // comments, UTF-8 or UTF-16 with a byte-order mark.
bool parseStringsTable(const QByteArray& data, QHash<QString, QString>* out, QString* error);

}  // namespace xthost
