// The stand-in host: the project it holds, the activation and set-up records
// it hands to plug-ins, the callback object, and plug-in loading.
#include "Host.h"

#include "HostImpl.h"
#include "PictureFiles.h"
#include "ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtGlobal>

#include <dlfcn.h>

#include <algorithm>

namespace xthost {

namespace {

// The records a plug-in calls carry their PluginState in `host`; a record
// the host does not know (stale or forged) is refused.
PluginState* pluginOf(const void* host) {
    // Only addresses are compared, so `host` is not read through before it has matched a plug-in
    // in the active list. A null `host` finds nothing.
    for (const auto& p : H().plugins)
        if (p.get() == host) return p.get();
    return nullptr;
}

// Returns from the enclosing function, so it fits only functions whose result can be built from an
// int32_t status. Every pass counts as one call of `name`, even if the arguments are refused
// afterwards. Out-parameters have to be cleared before it, because nothing after it runs when the
// failure strikes.
#define XT_INJECT(name)                                      \
    do {                                                     \
        int32_t injected_ = 0;                               \
        if (H().failing(name, &injected_)) return injected_; \
    } while (0)

// ---- activation record -----------------------------------------------------

bool actAccept(XTActivateRec* self, uint32_t xtId, int32_t, int32_t, uint32_t, int32_t) {
    // The record is checked before failing(), so a call with an unknown record does not use up the
    // injection's skip count.
    PluginState* p = self ? pluginOf(self->host) : nullptr;
    int32_t injected = 0;
    if (!p || H().failing("activate.accept", &injected)) return false;
    // The id is kept before the answer is chosen, so a plug-in that is told false has its id
    // recorded too.
    p->xtId = xtId;
    // Answers are used up from the front, one per call that gets this far. With {false, true}
    // queued, the first call answers false, the second true, and later ones true because the queue
    // is empty.
    if (H().acceptAnswers.empty()) return true;
    const bool answer = H().acceptAnswers.front();
    H().acceptAnswers.pop_front();
    return answer;
}

// Only stores the procedure. activateEntry runs it after the plug-in's entry has returned 0, and a
// second registration replaces the first.
XTError actRegisterSetup(XTActivateRec* self, XTCallbackProc setup, int32_t, int32_t, int32_t) {
    XT_INJECT("activate.registerSetup");
    PluginState* p = self ? pluginOf(self->host) : nullptr;
    if (!p || !setup) return XT_ERR_PARAM;
    p->setupProc = setup;
    return 0;
}

// Records that the plug-in called finish and with what value. The status activateEntry returns
// comes from the entry and set-up procedures, not from this value.
void actFinish(XTActivateRec* self, int32_t value) {
    int32_t injected = 0;
    PluginState* p = self ? pluginOf(self->host) : nullptr;
    if (!p || H().failing("activate.finish", &injected)) return;
    p->finished = true;
    p->finishValue = value;
}

// ---- set-up record ---------------------------------------------------------

XTError glPrepare(XTSetupRec* self, int32_t interfaceVersion, int32_t build, uint32_t magic) {
    XT_INJECT("glue.prepare");
    PluginState* p = self ? pluginOf(self->host) : nullptr;
    if (!p) return XT_ERR_PARAM;
    // All three values must match together. A refused call leaves glueReady as it was, so a
    // plug-in that has not yet prepared successfully keeps getting XT_ERR_REFUSED from
    // glRequestGroup.
    if (interfaceVersion != 5 || build != 219 || magic != 0x42BC0000u) return XT_ERR_REFUSED;
    p->glueReady = true;
    return 0;
}

XTError glRequestGroup(XTSetupRec* self, int32_t groupId, XTGroupHandle* out) {
    // Cleared ahead of the injection check, so every failing path leaves the caller with null
    // instead of an old pointer.
    if (out) *out = nullptr;
    XT_INJECT("glue.requestGroup");
    PluginState* p = self ? pluginOf(self->host) : nullptr;
    if (!p || !out) return XT_ERR_PARAM;
    // glPrepare must have succeeded for this plug-in first. The other set-up functions do not ask
    // for that.
    if (!p->glueReady) return XT_ERR_REFUSED;
    if (H().failedGroups.count(groupId)) return XT_ERR_NOT_FOUND;
    // A group inside the range of a host XTension is available only while that XTension is
    // present. The range is half open: a base of 100 with a count of 3 covers 100, 101 and 102,
    // but not 103. Ids outside all the ranges are left to groupTable() alone.
    for (const XTensionInfo& x : kHostXTensions)
        if (groupId >= x.groupBase && groupId < x.groupBase + x.groupCount && !H().xtensionPresent(x.groupXTension))
            return XT_ERR_NOT_FOUND;
    const XTGroupHandle table = groupTable(groupId);
    if (!table) return XT_ERR_NOT_FOUND;
    *out = table;
    return 0;
}

XTError glRegisterCallback(XTSetupRec* self, uint32_t xtId, int32_t code, XTCallbackProc proc, int32_t flags,
                           int32_t priority) {
    XT_INJECT("glue.registerCallback");
    PluginState* p = self ? pluginOf(self->host) : nullptr;
    if (!p || !proc) return XT_ERR_PARAM;
    // Each registration is its own heap object, so its address stays the same while the vector
    // grows; dispatch relies on that to recognise it. Nothing is merged: the same procedure
    // registered twice for a code runs twice.
    H().setupCallbacks.push_back(std::make_unique<SetupCallback>(SetupCallback{p, xtId, code, proc, flags, priority}));
    return 0;
}

XTError glCallbackBase(XTSetupRec* self, uint32_t xtensionId, int32_t* outBase) {
    if (outBase) *outBase = 0;
    XT_INJECT("glue.xtensionCallbackBase");
    if (!self || !pluginOf(self->host) || !outBase) return XT_ERR_PARAM;
    // The entry is found by its callback id, but presence is asked with its group id, because
    // removeXTension records removals under the group id. A removed XTension therefore answers
    // XT_ERR_NOT_FOUND here as well.
    for (const XTensionInfo& x : kHostXTensions)
        if (x.callbackXTension == xtensionId && H().xtensionPresent(x.groupXTension)) {
            *outBase = x.callbackBase;
            return 0;
        }
    return XT_ERR_NOT_FOUND;
}

XTError glGroupBase(XTSetupRec* self, uint32_t xtensionId, int32_t* outBase) {
    if (outBase) *outBase = 0;
    XT_INJECT("glue.xtensionGroupBase");
    if (!self || !pluginOf(self->host) || !outBase) return XT_ERR_PARAM;
    // Same search as glCallbackBase, except that the group id is both the key and the id checked
    // for presence. *outBase stays 0 when nothing matches.
    for (const XTensionInfo& x : kHostXTensions)
        if (x.groupXTension == xtensionId && H().xtensionPresent(x.groupXTension)) {
            *outBase = x.groupBase;
            return 0;
        }
    return XT_ERR_NOT_FOUND;
}

// ---- the callback object ---------------------------------------------------

XTCallbackReg* cbRegister(XTCallbackObject* self, uint32_t xtId, int32_t code, int32_t flags, int32_t priority,
                          void* target, XTTargetProc proc) {
    int32_t injected = 0;
    if (H().failing("callbacks.register", &injected)) return nullptr;
    // Only the host's single callback object is accepted, compared by address, so a copy of the
    // structure is refused.
    if (self != &H().callbackObject || !proc) return nullptr;
    H().objectCallbacks.push_back(
        std::make_unique<XTCallbackReg>(XTCallbackReg{xtId, code, flags, priority, target, proc}));
    // The returned pointer is the handle for cbUnregister. The host keeps ownership, and the
    // handle ends when it is unregistered or when dropRegistrations clears the list.
    return H().objectCallbacks.back().get();
}

void cbUnregister(XTCallbackObject* self, XTCallbackReg* reg) {
    int32_t injected = 0;
    if (H().failing("callbacks.unregister", &injected) || self != &H().callbackObject) return;
    auto& regs = H().objectCallbacks;
    // `reg` is compared by address and not read through, so null or a handle that is no longer
    // listed changes nothing. A match is freed here, which is why dispatch looks each callback up
    // again before calling it.
    regs.erase(std::remove_if(regs.begin(), regs.end(), [reg](const auto& r) { return r.get() == reg; }), regs.end());
}

// Serves the warning in injectFailure and the list given out by injectableFunctions. failing()
// does not consult it, so a name here must be spelled exactly as at the call that checks it, and a
// new injectable function needs an entry here too.
const std::vector<std::string> kInjectable = {
    "application.currentLanguage",
    "application.callbackObject",
    "application.resourcesFolder",
    "resources.open",
    "resources.loadStringTable",
    "resources.lookup",
    "resources.close",
    "menus.newCommandId",
    "menus.registerCommand",
    "documents.currentDocId",
    "documents.layoutOfDoc",
    "documents.docOfLayout",
    "documents.viewOfLayout",
    "documents.makeCurrent",
    "preferences.layoutUnits",
    "display.masterDisplay",
    "display.setMasterDisplay",
    "display.lastMasterSpread",
    "display.showMasterPage",
    "pages.pageCount",
    "pages.spreadOfPage",
    "spreads.spreadCount",
    "boxes.firstBox",
    "boxes.nextBox",
    "boxes.selectedBox",
    "boxes.selectBox",
    "boxes.scrollToBox",
    "boxes.viewOfBox",
    "boxRecords.copyRecord",
    "boxRecords.freeRecord",
    "boxRecords.storeRecord",
    "boxRecords.pageInfo",
    "boxRecords.pageLabel",
    "boxInfo.isPictureBox",
    "boxInfo.isGroup",
    "boxInfo.parentGroup",
    "pictures.reimport",
    "pictures.status",
    "pictures.pictureRef",
    "pictures.state",
    "pictures.fileType",
    "pictures.colorModel",
    "pictures.resolution",
    "pictures.bounds",
    "pictures.modificationDate",
    "pictures.fileRef",
    "pictures.source",
    "files.makeRef",
    "files.disposeRef",
    "files.size",
    "files.path",
    "files.isValid",
    "files.refFromPath",
    "files.saveFrontDocument",
    "filters.findExportFilter",
    "filters.exportBox",
    "filters.importPicture",
    "filters.importPicture.status",
    "uris.make",
    "uris.dispose",
    "projects.currentProject",
    "projects.name",
    "projects.layoutCount",
    "projects.layoutAt",
    "projects.layoutName",
    "projects.projectFile",
    "projects.hasUnsavedChanges",
    "undo.begin",
    "undo.end",
    "errors.report",
    "system.flag",
    "system.setFlag",
    "strings.fromText",
    "strings.fromBytes",
    "strings.text",
    "strings.isEmpty",
    "strings.release",
    "layers.layerOfBox",
    "layers.firstLayer",
    "layers.nextLayer",
    "layers.moveBoxToLayer",
    "layers.layerByName",
    "layers.layerName",
    "dropShadow.isShadowCopy",
    "color.boxProfile",
    "glue.prepare",
    "glue.requestGroup",
    "glue.registerCallback",
    "glue.xtensionCallbackBase",
    "glue.xtensionGroupBase",
    "activate.accept",
    "activate.registerSetup",
    "activate.finish",
    "callbacks.register",
    "callbacks.unregister",
};

}  // namespace

// ---- Impl ------------------------------------------------------------------

Host::Impl::~Impl() {
    // These sets own their raw pointers; what is still in them are handles that were not given
    // back.
    for (const XTHostString* s : strings) delete s;
    for (const XTFileRef* r : fileRefs) delete r;
    for (const XTURI* u : uris) delete u;
    for (const XTResource* r : resources) delete r;
    for (const XTBoxRecord* r : boxRecords) delete r;
}

// Decides whether this call of `name` is to fail. Calls are counted only while an injection for
// that name exists, and *code is written only when the answer is true. An injected code of 0 still
// answers true, so the caller returns 0 without having done its work.
bool Host::Impl::failing(const char* name, int32_t* code) {
    if (injections.empty()) return false;
    const auto it = injections.find(name);
    if (it == injections.end()) return false;
    Injection& inj = it->second;
    // With a skip of 2, the first two calls raise the count to 1 and 2 and pass; the third makes
    // it 3 and fails, as does each later one until the injection is replaced or cleared.
    if (++inj.calls <= inj.skip) return false;
    *code = inj.code;
    return true;
}

// The new string is owned through the `strings` set. That membership is what makes textOf accept
// the pointer and liveHandles count it.
XTHostString* Host::Impl::newString(std::string utf8) {
    auto* s = new XTHostString{std::move(utf8)};
    strings.insert(s);
    return s;
}

bool Host::Impl::textOf(const XTHostString* s, QString* out) const {
    // Membership is tested before the string is read, so a pointer that is not a live handle is
    // refused without being dereferenced. *out is left alone in that case.
    if (!s || !strings.count(s)) return false;
    *out = QString::fromStdString(s->utf8);
    return true;
}

// The result points into the `bundles` vector, so it must not be kept across addBundle, which may
// move the elements or overwrite the one found.
const PluginBundle* Host::Impl::bundleById(const QString& identifier) const {
    for (const PluginBundle& b : bundles)
        if (b.identifier == identifier) return &b;
    return nullptr;
}

// Runs the set-up record's callbacks for `code` first, then the callback object's, each group in
// registration order. A callback registered while this runs is not in the lists taken here, so it
// first hears the next event.
void Host::Impl::dispatch(int32_t code, void* record) {
    // Callbacks may register or unregister while they run: take the list first
    // and skip whatever was unregistered meanwhile.
    std::vector<const SetupCallback*> fromSetup;
    for (const auto& c : setupCallbacks)
        if (c->code == code) fromSetup.push_back(c.get());
    std::vector<const XTCallbackReg*> fromObject;
    for (const auto& r : objectCallbacks)
        if (r->code == code) fromObject.push_back(r.get());
    for (const SetupCallback* c : fromSetup) {
        // The list is searched again before every call, since an earlier callback may have removed
        // this one. `c` may then point to freed memory, so it is compared as an address and read
        // only after it has been found.
        const bool live =
            std::any_of(setupCallbacks.begin(), setupCallbacks.end(), [c](const auto& x) { return x.get() == c; });
        if (live) c->proc(record);
    }
    for (const XTCallbackReg* r : fromObject) {
        // The same check for the callback object's list, which the set-up callbacks that ran just
        // before may also have changed.
        const bool live =
            std::any_of(objectCallbacks.begin(), objectCallbacks.end(), [r](const auto& x) { return x.get() == r; });
        if (live) r->proc(r->target, record);
    }
}

// Frees all registrations, so handles returned by cbRegister are no longer valid afterwards. With
// the menu forgotten, a menuUpdate before the next menuBuild passes a null menu.
void Host::Impl::dropRegistrations() {
    setupCallbacks.clear();
    objectCallbacks.clear();
    commands.clear();
    lastHostMenu = nullptr;
}

// ---- Host ------------------------------------------------------------------

Host& Host::instance() {
    // Never destroyed: a plug-in's static objects may still call the host while
    // the process exits.
    static Host* host = new Host;
    return *host;
}

// Callback object handles lead back to the Host, whereas activation and set-up records lead to a
// PluginState. The object lives inside the heap-allocated Impl, so the address cbRegister compares
// against does not change.
Host::Host() : d(std::make_unique<Impl>()) {
    d->callbackObject.host = this;
    d->callbackObject.registerCallback = cbRegister;
    d->callbackObject.unregisterCallback = cbUnregister;
}

// Defaulted here rather than in the header because deleting the unique_ptr needs the complete Impl
// type.
Host::~Host() = default;

Host::Impl& Host::impl() {
    return *d;
}

bool Host::openProject(const QString& path, QString* error) {
    Project project;
    // Reading goes into a local project, so a failure leaves the open one untouched. The path is
    // made absolute on success so that a later save does not depend on the working directory.
    if (!readProjectFile(path, &project, error)) return false;
    d->model.setProject(std::move(project), QFileInfo(path).absoluteFilePath());
    return true;
}

bool Host::openProjectFromJson(const QByteArray& json, const QString& path, QString* error) {
    Project project;
    if (!parseProject(json, &project, error)) return false;
    // The path is passed on unchanged, so an empty one stays empty and saveProject then reports
    // that the project has no file.
    d->model.setProject(std::move(project), path);
    return true;
}

void Host::closeProject() {
    d->model.clear();
}

bool Host::saveProject(QString* error) {
    QString why;
    // The write is the last condition of the chain and runs only with a project and a path.
    // markSaved follows only a successful write, so after a failed save the project still counts
    // as changed.
    if (!d->model.hasProject())
        why = QStringLiteral("no project is open");
    else if (d->model.path().isEmpty())
        why = QStringLiteral("the project has no file");
    else if (writeProjectFile(d->model.project(), d->model.path(), &why)) {
        d->model.markSaved();
        return true;
    }
    if (error) *error = why;
    return false;
}

bool Host::hasProject() const {
    return d->model.hasProject();
}
bool Host::hasUnsavedChanges() const {
    return d->model.hasUnsavedChanges();
}
Model& Host::model() {
    return d->model;
}
const Model& Host::model() const {
    return d->model;
}

// A bundle with a defect adds one text to `problems` and is skipped; the search goes on with the
// rest. Results follow folder name order. No library is opened or looked for here, so a missing
// one shows up only in loadPlugin.
std::vector<PluginBundle> Host::findPlugins(const QString& xtensionsFolder, QStringList* problems) {
    std::vector<PluginBundle> found;
    const auto problem = [problems](const QString& text) {
        if (problems) problems->append(text);
    };
    const QDir dir(xtensionsFolder);
    if (!dir.exists()) {
        problem(QStringLiteral("%1: no such folder").arg(xtensionsFolder));
        return found;
    }
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.xnt")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString bundlePath = entry.absoluteFilePath();
        QFile info(bundlePath + QStringLiteral("/Contents/Info.json"));
        if (!info.open(QIODevice::ReadOnly)) {
            problem(QStringLiteral("%1: no Contents/Info.json").arg(bundlePath));
            continue;
        }
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(info.readAll(), &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
            problem(QStringLiteral("%1: Contents/Info.json is not a JSON object").arg(bundlePath));
            continue;
        }
        const QJsonObject o = doc.object();
        PluginBundle bundle;
        bundle.bundlePath = bundlePath;
        QStringList missing;
        for (const char* key : {"name", "identifier", "version", "executable"}) {
            // A value that is not a string, or is empty, counts as missing. All four keys are
            // tested before reporting, so one message can name several, for example "version,
            // executable".
            const QJsonValue v = o.value(QLatin1String(key));
            if (!v.isString() || v.toString().isEmpty()) missing.append(QLatin1String(key));
        }
        const QString executable = o.value(QLatin1String("executable")).toString();
        if (!missing.isEmpty()) {
            problem(
                QStringLiteral("%1: Contents/Info.json lacks %2").arg(bundlePath, missing.join(QStringLiteral(", "))));
            continue;
        }
        // The name is appended to Contents/Linux/ below, so a slash or ".." could point outside
        // that folder.
        if (executable.contains(u'/') || executable == QLatin1String("..")) {
            problem(QStringLiteral("%1: Contents/Info.json: executable is not a file name").arg(bundlePath));
            continue;
        }
        bundle.name = o.value(QLatin1String("name")).toString();
        bundle.identifier = o.value(QLatin1String("identifier")).toString();
        bundle.version = o.value(QLatin1String("version")).toString();
        bundle.libraryPath = bundlePath + QStringLiteral("/Contents/Linux/") + executable;
        found.push_back(bundle);
    }
    return found;
}

namespace {

// Shared by loadPlugin and activate. The result is the entry's status, or the set-up procedure's
// if that ran. A nonzero status does not remove the plug-in's state; it stays in the list until
// deactivateAll.
int32_t activateEntry(Host::Impl& impl, XTActivateProc entry, void* library, const QString& libraryPath) {
    if (!entry) return XT_ERR_PARAM;
    auto state = std::make_unique<PluginState>();
    PluginState* p = state.get();
    p->library = library;
    p->libraryPath = libraryPath;
    // Both records carry the state's address as `host`, which is how pluginOf finds the plug-in
    // again. They are part of the state itself, so the plug-in may keep pointers to them after
    // this function returns.
    p->activate = XTActivateRec{p, actAccept, actRegisterSetup, actFinish};
    p->setup = XTSetupRec{p, glPrepare, glRequestGroup, glRegisterCallback, glCallbackBase, glGroupBase};
    // Must come before the entry runs: the record functions look the plug-in up in this list and
    // would refuse its calls otherwise. `p` remains valid because only ownership moves, not the
    // object.
    impl.plugins.push_back(std::move(state));
    int32_t status = entry(&p->activate);
    // Set-up runs only if the entry answered 0 and registered a procedure during that call.
    if (status == 0 && p->setupProc) status = p->setupProc(&p->setup);
    return status;
}

}  // namespace

int32_t Host::loadPlugin(const PluginBundle& bundle, QString* error) {
    // Every failure before activation answers XT_ERR_NOT_FOUND, and the text tells the cases
    // apart.
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return XT_ERR_NOT_FOUND;
    };
    if (bundle.libraryPath.isEmpty()) return fail(QStringLiteral("%1: no library").arg(bundle.bundlePath));
    // RTLD_NODELETE: the code stays mapped after unloading, since objects the
    // plug-in made (widgets, Qt metadata) may outlive its deactivation.
    void* library = dlopen(QFile::encodeName(bundle.libraryPath).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) return fail(QString::fromLocal8Bit(dlerror()));
    auto entry = reinterpret_cast<XTActivateProc>(dlsym(library, XT_ACTIVATE_SYMBOL));
    if (!entry) {
        // No PluginState exists yet, so deactivateAll would not close this library; it has to be
        // closed here.
        dlclose(library);
        return fail(QStringLiteral("%1: no %2").arg(bundle.libraryPath, QLatin1String(XT_ACTIVATE_SYMBOL)));
    }
    // Done before activation so that the plug-in can already be found by its identifier while its
    // entry and set-up run. The bundle stays known if activation fails.
    addBundle(bundle);
    const int32_t status = activateEntry(*d, entry, library, bundle.libraryPath);
    // The cast prints a negative status as its 32-bit pattern: -1 gives 0xffffffff, and 5 gives
    // 0x00000005.
    if (status != 0 && error)
        *error = QStringLiteral("%1: activation answered 0x%2")
                     .arg(bundle.identifier)
                     .arg(quint32(status), 8, 16, QLatin1Char('0'));
    return status;
}

int32_t Host::activate(XTActivateProc entry) {
    // The null library tells deactivateAll that there is nothing to close. No bundle is added on
    // this path, so a caller that needs one calls addBundle itself.
    return activateEntry(*d, entry, nullptr, QString());
}

void Host::addBundle(const PluginBundle& bundle) {
    // Replaces in place, so identifiers stay unique in the list and bundleById has at most one
    // match.
    for (PluginBundle& b : d->bundles)
        if (b.identifier == bundle.identifier) {
            b = bundle;
            return;
        }
    d->bundles.push_back(bundle);
}

void Host::menuBuild(QMenu* hostMenu) {
    // The menu is remembered for menuUpdate but not owned, so it must outlive later updates. The
    // record passed on is a local, valid only while the callbacks run.
    d->lastHostMenu = hostMenu;
    XTMenuBuildRec rec{0, hostMenu};
    d->dispatch(XT_CB_MENU_BUILD, &rec);
}

void Host::menuUpdate() {
    XTMenuBuildRec rec{0, d->lastHostMenu};
    d->dispatch(XT_CB_MENU_UPDATE, &rec);
}

void Host::languageChanged(int16_t languageId) {
    // Stored before the callbacks run, so languageId() already answers the new id when they ask.
    d->languageId = languageId;
    XTLanguageRec rec{languageId};
    d->dispatch(XT_CB_LANGUAGE, &rec);
}

void Host::deactivateAll() {
    // The order matters: callbacks need their registrations and libraries in place to hear the
    // event, and registrations must be gone before the libraries are closed so that no call into
    // them remains listed.
    d->dispatch(XT_CB_DEACTIVATE, nullptr);
    d->dropRegistrations();
    for (const auto& p : d->plugins)
        if (p->library) dlclose(p->library);
    // The records stay allocated (a plug-in may still hold them) but are no
    // longer answered: pluginOf() looks only at active plug-ins.
    for (auto& p : d->plugins) d->retiredPlugins.push_back(std::move(p));
    // The moves above left null pointers behind; this removes them.
    d->plugins.clear();
}

int Host::registeredCallbacks(int32_t code) const {
    int n = 0;
    for (const auto& c : d->setupCallbacks) n += c->code == code;
    for (const auto& r : d->objectCallbacks) n += r->code == code;
    return n;
}

bool Host::isCommandRegistered(int32_t commandId) const {
    return d->commands.count(commandId) != 0;
}

void Host::setAcceptAnswers(std::vector<bool> answers) {
    // Replaces any answers left over from an earlier call instead of adding to them.
    d->acceptAnswers.assign(answers.begin(), answers.end());
}
void Host::failGroup(int32_t groupId) {
    d->failedGroups.insert(groupId);
}

void Host::removeXTension(uint32_t xtensionId) {
    // Either id of an XTension is accepted, but its group id is what gets stored, as the presence
    // checks use that one. An id that matches no entry removes nothing.
    for (const XTensionInfo& x : kHostXTensions)
        if (x.groupXTension == xtensionId || x.callbackXTension == xtensionId)
            d->removedXTensions.insert(x.groupXTension);
}

void Host::injectFailure(const std::string& function, int32_t code, int skip) {
    if (std::find(kInjectable.begin(), kInjectable.end(), function) == kInjectable.end())
        qWarning("xthost: injectFailure: no host function \"%s\"", function.c_str());
    // Stored even when the name is unknown; it then has no effect unless some call checks that
    // name. Injecting the same name again replaces the code and skip and starts the count over.
    d->injections[function] = Injection{code, skip};
}

const std::vector<std::string>& Host::injectableFunctions() {
    return kInjectable;
}

void Host::clearInjections() {
    d->injections.clear();
}

// Registered callbacks, commands, the last menu, the resources folder and handles still held by
// plug-ins are not touched, so liveHandles() keeps counting handles from before the reset.
void Host::reset() {
    d->acceptAnswers.clear();
    d->failedGroups.clear();
    d->removedXTensions.clear();
    d->injections.clear();
    d->model.clear();
    d->languageId = 0;
    d->systemFlag = 0;
    d->undoDepth = 0;
    d->openUndoStep.clear();
    d->undoSteps.clear();
    d->saves = 0;
    d->reportedErrors.clear();
    d->lastScrolledBox = 0;
}

int16_t Host::languageId() const {
    return d->languageId;
}
int16_t Host::systemFlag() const {
    return d->systemFlag;
}
int Host::undoDepth() const {
    return d->undoDepth;
}
int Host::undoStepCount() const {
    return int(d->undoSteps.size());
}
bool Host::undoLastStep() {
    if (d->undoSteps.empty()) return false;
    // Each saved box is written back over the one with the same id; a box that is no longer in the
    // model is passed over. The step is then dropped, so repeated calls go back one step at a
    // time, and the undo itself marks the project as changed.
    for (const Box& before : d->undoSteps.back())
        if (Box* box = d->model.box(before.id)) *box = before;
    d->undoSteps.pop_back();
    d->model.markChanged();
    return true;
}
int Host::savesRequested() const {
    return d->saves;
}
QString Host::resourcesFolder() const {
    return d->resourcesFolder;
}
void Host::setResourcesFolder(const QString& folder) {
    d->resourcesFolder = folder;
}
std::vector<int16_t> Host::reportedErrors() const {
    return d->reportedErrors;
}
xtboxid Host::lastScrolledBox() const {
    return d->lastScrolledBox;
}

// Read from the sets that own the handles, so a count falls only when a handle leaves its set.
Host::HandleCounts Host::liveHandles() const {
    HandleCounts c;
    c.strings = int(d->strings.size());
    c.fileRefs = int(d->fileRefs.size());
    c.uris = int(d->uris.size());
    c.resources = int(d->resources.size());
    c.boxRecords = int(d->boxRecords.size());
    return c;
}

bool Host::exportBoxPng(xtboxid box, const QString& pngPath, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const Box* b = d->model.box(box);
    if (!b) return fail(QStringLiteral("no box %1").arg(box));
    if (b->kind != BoxKind::Picture) return fail(QStringLiteral("box %1 is not a picture box").arg(box));
    const QImage image = renderBoxPicture(*b);
    QSaveFile file(pngPath);
    // The steps stop at the first failure. QSaveFile writes to a temporary file and replaces the
    // target only in commit(), so a failed export leaves an existing PNG as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return fail(QStringLiteral("%1: cannot write: %2").arg(pngPath, file.errorString()));
    return true;
}

}  // namespace xthost
