// The function groups of xt/xtapi.h over the layout model. Every function
// first clears its out-parameters, then answers an injected failure (see
// Host::injectFailure), then checks its arguments.
#include "HostImpl.h"
#include "PictureFiles.h"
#include "ProjectFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace xthost {

namespace {

// Short access to the one layout model the host owns. The functions below keep no layout data of
// their own: they look up a layout or box here on each call, so an id whose box or layout has gone
// is noticed at the next call.
Model& M() {
    return H().model;
}

// Answers an injected failure with its code (or with `value` for functions
// whose result is not a status).
#define XT_INJECT(name)                                      \
    do {                                                     \
        int32_t injected_ = 0;                               \
        if (H().failing(name, &injected_)) return injected_; \
    } while (0)
// Same as XT_INJECT for functions that answer the 16-bit status type; the injected code is
// narrowed with a cast, so it should fit in 16 bits.
#define XT_INJECT16(name)                                               \
    do {                                                                \
        int32_t injected_ = 0;                                          \
        if (H().failing(name, &injected_)) return XTError16(injected_); \
    } while (0)
// For results that are ids, pointers or booleans: the injected code itself is dropped and the
// caller sees only the given value, such as 0 or nullptr.
#define XT_INJECT_VALUE(name, value)                     \
    do {                                                 \
        int32_t injected_ = 0;                           \
        if (H().failing(name, &injected_)) return value; \
    } while (0)

// Writes a neutral value when the caller passed a pointer and skips null, which lets it run before
// the argument check. T is spelled out where a literal has another type than the target:
// clear<int16_t>(out, 0) would otherwise deduce both int16_t and int and not compile.
template <typename T>
void clear(T* out, T value) {
    if (out) *out = value;
}

// A layout reference is kLayoutRefBase plus the layout's index, so kLayoutRefBase + 2 gives 2. An
// index without a layout gives -1. Several callers hand the result straight back to M().layout(),
// so that lookup must keep answering null for -1.
int layoutIndexOfRef(XTLayoutRef ref) {
    const int index = ref - kLayoutRefBase;
    return M().layout(index) ? index : -1;
}
// Views are numbered in step with layouts, from another base: kViewRefBase + 2 and kLayoutRefBase
// + 2 stand for the same layout.
int layoutIndexOfView(XTViewRef view) {
    const int index = view - kViewRefBase;
    return M().layout(index) ? index : -1;
}
// A picture reference is the box id cast to a pointer, not an address. It must not be dereferenced
// or freed, and there is nothing to release. boxOfPictRef undoes the cast, and each use looks the
// box up again, so a reference kept past the life of its box finds no picture.
XTPictRef* pictRefOf(xtboxid box) {
    return reinterpret_cast<XTPictRef*>(static_cast<uintptr_t>(box));
}
xtboxid boxOfPictRef(const XTPictRef* ref) {
    return xtboxid(reinterpret_cast<uintptr_t>(ref));
}

// The picture of a box; null when the box is gone or holds none.
Picture* pictureOf(xtboxid box) {
    Box* b = M().box(box);
    return b && b->picture ? &*b->picture : nullptr;
}
// Box id 0 becomes a null reference, which is turned away here before any lookup.
Picture* pictureOf(const XTPictRef* ref) {
    return ref ? pictureOf(boxOfPictRef(ref)) : nullptr;
}

// Looks the pointer up in the set of references handed out and not yet disposed of. Only the
// pointer value is compared, so callers must run this test before they read ref->path.
bool liveFileRef(const XTFileRef* ref) {
    return ref && H().fileRefs.count(ref);
}

// ---- application -----------------------------------------------------------

XTError16 appCurrentLanguage(int16_t* out) {
    clear<int16_t>(out, 0);
    XT_INJECT16("application.currentLanguage");
    if (!out) return XT_ERR_PARAM;
    *out = H().languageId;
    return 0;
}

XTCallbackObject* appCallbackObject() {
    XT_INJECT_VALUE("application.callbackObject", nullptr);
    return &H().callbackObject;
}

// The string is created for the caller, who owns it until strRelease. The same holds for each
// function here that answers through an XTHostString** parameter.
XTError appResourcesFolder(XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("application.resourcesFolder");
    if (!out) return XT_ERR_PARAM;
    if (H().resourcesFolder.isEmpty()) return XT_ERR_NOT_FOUND;
    *out = H().newString(H().resourcesFolder);
    return 0;
}

// ---- resources -------------------------------------------------------------

XTError resOpen(XTHostString* bundleId, int32_t, XTResource** out) {
    clear<XTResource*>(out, nullptr);
    XT_INJECT("resources.open");
    QString id;
    if (!out || !H().textOf(bundleId, &id)) return XT_ERR_PARAM;
    const PluginBundle* bundle = H().bundleById(id);
    if (!bundle) return XT_ERR_NOT_FOUND;
    auto* res = new XTResource{bundle->bundlePath, {}};
    // The set records which resource objects are alive. The other resource functions test
    // membership before touching the object, so one that is not entered here would be refused
    // everywhere and could not be closed.
    H().resources.insert(res);
    *out = res;
    return 0;
}

// Reads one strings file of the bundle into the resource. The name is used as given, extension
// included. A file that can't be opened answers XT_ERR_NOT_FOUND, while one that opens but doesn't
// parse answers XT_ERR_PARAM.
XTError resLoadStringTable(XTResource* res, XTHostString* tableName) {
    XT_INJECT("resources.loadStringTable");
    QString name;
    if (!res || !H().resources.count(res) || !H().textOf(tableName, &name)) return XT_ERR_PARAM;
    // The name is appended to a folder path, so it must be a plain entry of Contents/Resources. A
    // slash or the name .. would lead to another folder.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String("..")) return XT_ERR_PARAM;
    QFile file(res->bundlePath + QStringLiteral("/Contents/Resources/") + name);
    if (!file.open(QIODevice::ReadOnly)) return XT_ERR_NOT_FOUND;
    return parseStringsTable(file.readAll(), &res->strings, nullptr) ? 0 : XT_ERR_PARAM;
}

XTError resLookup(XTResource* res, XTHostString* key, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("resources.lookup");
    QString k;
    if (!out || !res || !H().resources.count(res) || !H().textOf(key, &k)) return XT_ERR_PARAM;
    const auto it = res->strings.constFind(k);
    if (it == res->strings.constEnd()) return XT_ERR_NOT_FOUND;
    *out = H().newString(*it);
    return 0;
}

// Erasing from the set comes first and doubles as the check: a second close of the same pointer
// erases nothing and answers XT_ERR_PARAM instead of deleting twice. The dispose and release
// functions further down follow the same pattern.
XTError resClose(XTResource* res) {
    XT_INJECT("resources.close");
    if (!res || !H().resources.erase(res)) return XT_ERR_PARAM;
    delete res;
    return 0;
}

// ---- menus -----------------------------------------------------------------

XTError menuNewCommandId(int32_t* out) {
    clear<int32_t>(out, 0);
    XT_INJECT("menus.newCommandId");
    if (!out) return XT_ERR_PARAM;
    *out = H().nextCommandId++;
    return 0;
}

// Ties a command id to the extension and item that asked for it. Only ids already issued by
// menuNewCommandId pass: after two calls these are kFirstCommandId and kFirstCommandId + 1, and
// nextCommandId itself is still refused. Registering an id again replaces its entry.
XTError menuRegisterCommand(uint32_t xtId, int32_t itemId, int32_t, int32_t commandId) {
    XT_INJECT("menus.registerCommand");
    if (commandId < kFirstCommandId || commandId >= H().nextCommandId) return XT_ERR_PARAM;
    H().commands[commandId] = {xtId, itemId};
    return 0;
}

// ---- documents -------------------------------------------------------------

XTDocId docCurrentDocId() {
    XT_INJECT_VALUE("documents.currentDocId", XTDocId(-1));
    return XTDocId(M().currentLayout());
}

XTError docLayoutOfDoc(XTDocId doc, XTLayoutRef* out) {
    clear<XTLayoutRef>(out, 0);
    XT_INJECT("documents.layoutOfDoc");
    if (!out) return XT_ERR_PARAM;
    if (!M().layout(doc)) return XT_ERR_NOT_FOUND;
    *out = kLayoutRefBase + doc;
    return 0;
}

XTError docDocOfLayout(XTLayoutRef layout, XTDocId* out) {
    clear<XTDocId>(out, -1);
    XT_INJECT("documents.docOfLayout");
    if (!out) return XT_ERR_PARAM;
    const int index = layoutIndexOfRef(layout);
    if (index < 0) return XT_ERR_NOT_FOUND;
    *out = XTDocId(index);
    return 0;
}

XTError docViewOfLayout(XTLayoutRef layout, XTViewRef* out) {
    clear<XTViewRef>(out, 0);
    XT_INJECT("documents.viewOfLayout");
    if (!out) return XT_ERR_PARAM;
    const int index = layoutIndexOfRef(layout);
    if (index < 0) return XT_ERR_NOT_FOUND;
    *out = kViewRefBase + index;
    return 0;
}

XTError docMakeCurrent(XTDocId doc) {
    XT_INJECT("documents.makeCurrent");
    return M().setCurrentLayout(doc) ? 0 : XT_ERR_NOT_FOUND;
}

// ---- preferences -----------------------------------------------------------

XTError prefLayoutUnits(XTLayoutRef layout, uint8_t* outH, uint8_t* outV) {
    clear<uint8_t>(outH, 0);
    clear<uint8_t>(outV, 0);
    XT_INJECT("preferences.layoutUnits");
    if (!outH || !outV) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    *outH = l->horizontalUnit;
    *outV = l->verticalUnit;
    return 0;
}

// ---- display ---------------------------------------------------------------

XTError dispMasterDisplay(XTViewRef view, bool* out) {
    clear(out, false);
    XT_INJECT("display.masterDisplay");
    if (!out) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfView(view));
    if (!l) return XT_ERR_NOT_FOUND;
    *out = l->masterDisplay;
    return 0;
}

XTError dispSetMasterDisplay(XTViewRef view, bool on) {
    XT_INJECT("display.setMasterDisplay");
    Layout* l = M().layout(layoutIndexOfView(view));
    if (!l) return XT_ERR_NOT_FOUND;
    l->masterDisplay = on;
    return 0;
}

// Master spreads are numbered upwards from kFirstMasterSpread. With two of them the answer is
// kFirstMasterSpread + 1; with none it is kFirstMasterSpread - 1, so a loop from the first to the
// last number runs zero times.
XTError dispLastMasterSpread(XTLayoutRef layout, int16_t* out) {
    clear<int16_t>(out, 0);
    XT_INJECT("display.lastMasterSpread");
    if (!out) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    *out = int16_t(kFirstMasterSpread - 1 + int(l->masterSpreads.size()));
    return 0;
}

XTError dispShowMasterPage(XTViewRef view, int16_t masterSpread) {
    XT_INJECT("display.showMasterPage");
    Layout* l = M().layout(layoutIndexOfView(view));
    if (!l) return XT_ERR_NOT_FOUND;
    // Turns the public number into an index from 0. The negative case is tested before the cast to
    // size_t, where it would become a huge value.
    const int index = masterSpread - kFirstMasterSpread;
    if (index < 0 || size_t(index) >= l->masterSpreads.size()) return XT_ERR_PARAM;
    l->masterDisplay = true;
    return 0;
}

// ---- pages and spreads -----------------------------------------------------

XTError pagePageCount(XTLayoutRef layout, int16_t* out) {
    clear<int16_t>(out, 0);
    XT_INJECT("pages.pageCount");
    if (!out) return XT_ERR_PARAM;
    const int index = layoutIndexOfRef(layout);
    if (index < 0) return XT_ERR_NOT_FOUND;
    *out = int16_t(M().pageCount(index));
    return 0;
}

XTError pageSpreadOfPage(XTLayoutRef layout, int16_t page, int16_t* out) {
    clear<int16_t>(out, 0);
    XT_INJECT("pages.spreadOfPage");
    if (!out) return XT_ERR_PARAM;
    const int index = layoutIndexOfRef(layout);
    if (index < 0) return XT_ERR_NOT_FOUND;
    const int spread = M().spreadOfPage(index, page);
    // The model answers 0 for a page it can't place. Spread numbers start at 1, so 0 can't be
    // mistaken for a real spread.
    if (spread == 0) return XT_ERR_PARAM;
    *out = int16_t(spread);
    return 0;
}

XTError spreadSpreadCount(XTLayoutRef layout, int16_t* out) {
    clear<int16_t>(out, 0);
    XT_INJECT("spreads.spreadCount");
    if (!out) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    *out = int16_t(l->spreads.size());
    return 0;
}

// ---- boxes -----------------------------------------------------------------

xtboxid boxFirstBox(XTLayoutRef layout, int16_t spread, int16_t master) {
    XT_INJECT_VALUE("boxes.firstBox", 0);
    const int index = layoutIndexOfRef(layout);
    const Layout* l = M().layout(index);
    if (!l) return 0;
    // While the view shows master pages, spread numbers name master spreads.
    const bool onMaster = master != 0 || l->masterDisplay;
    // The model counts spreads from 0 on both sides. Document spread 1 becomes index 0, and master
    // spread kFirstMasterSpread becomes index 0 of the master spreads. The same number therefore
    // leads to different places depending on onMaster.
    return M().firstBox(index, onMaster, onMaster ? spread - kFirstMasterSpread : spread - 1);
}

xtboxid boxNextBox(xtboxid box) {
    XT_INJECT_VALUE("boxes.nextBox", 0);
    return M().nextBox(box);
}

xtboxid boxSelectedBox() {
    XT_INJECT_VALUE("boxes.selectedBox", 0);
    const Layout* l = M().layout(M().currentLayout());
    return l ? l->selection : 0;
}

// Sets the selection of the current layout; 0 clears it. A box of another layout is refused, so
// that a selection set here belongs to the layout that holds it.
XTError boxSelectBox(xtboxid box) {
    XT_INJECT("boxes.selectBox");
    Layout* l = M().layout(M().currentLayout());
    if (!l) return XT_ERR_NOT_FOUND;
    if (box != 0) {
        const BoxPlace* p = M().place(box);
        if (!p || p->layout != M().currentLayout()) return XT_ERR_NOT_FOUND;
    }
    l->selection = box;
    return 0;
}

// Selects the box in the layout of the given view, which need not be the current one, and notes it
// in lastScrolledBox. The current layout stays as it is. The result is 1 or 0, not an error code,
// and a box outside that view's layout changes nothing.
uint8_t boxScrollToBox(XTViewRef view, xtboxid box, int32_t) {
    XT_INJECT_VALUE("boxes.scrollToBox", 0);
    const int index = layoutIndexOfView(view);
    const BoxPlace* p = M().place(box);
    if (index < 0 || !p || p->layout != index) return 0;
    M().layout(index)->selection = box;
    H().lastScrolledBox = box;
    return 1;
}

XTError boxViewOfBox(xtboxid box, XTViewRef* out) {
    clear<XTViewRef>(out, 0);
    XT_INJECT("boxes.viewOfBox");
    if (!out) return XT_ERR_PARAM;
    const BoxPlace* p = M().place(box);
    if (!p) return XT_ERR_NOT_FOUND;
    *out = kViewRefBase + p->layout;
    return 0;
}

// ---- box records -----------------------------------------------------------

XTError recCopyRecord(xtboxid box, XTBoxRecord** out) {
    clear<XTBoxRecord*>(out, nullptr);
    XT_INJECT("boxRecords.copyRecord");
    if (!out) return XT_ERR_PARAM;
    const Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    auto* rec = new XTBoxRecord{};
    rec->box = box;
    rec->contentType = b->kind == BoxKind::Picture ? XT_CONTENT_PICTURE : b->kind == BoxKind::Text ? 3 : 0;
    rec->outputFlags = b->suppressPrint ? XT_OUTPUT_SUPPRESS_PRINT : 0;
    // Scales are 16.16 fixed point, so 0x10000 is 1.0. A box without a picture reports this
    // neutral scale with zero bounds and angle; a picture's own values overwrite it below.
    rec->hScale = rec->vScale = 0x10000;
    if (b->picture) {
        rec->pictBounds = b->picture->bounds;
        rec->hScale = b->picture->hScale;
        rec->vScale = b->picture->vScale;
        rec->angle = b->picture->angle;
    }
    H().boxRecords.insert(rec);
    *out = rec;
    return 0;
}

// Has no way to report an error, so null, an unknown record or a second call is silently ignored.
// An injected failure leaves the record alive and still listed.
void recFreeRecord(XTBoxRecord* rec) {
    int32_t injected = 0;
    if (H().failing("boxRecords.freeRecord", &injected)) return;
    if (rec && H().boxRecords.erase(rec)) delete rec;
}

// Inside an open undo group a box about to change is kept as it was before
// the group's first change to it; every change of a box's record or layer
// goes through here, so each is undone alike.
void keepForUndo(const Box& box) {
    if (H().undoDepth <= 0) return;
    auto& step = H().openUndoStep;
    const bool seen = std::any_of(step.begin(), step.end(), [&](const Box& kept) { return kept.id == box.id; });
    if (!seen) step.push_back(box);
}

// Writes a record back to the box named in rec->box. Only the suppress-print flag and, when the
// box holds a picture, its bounds, scales and angle are taken over. The content type is not, so a
// record can't turn one kind of box into another. The record stays with the caller, who still has
// to free it.
XTError16 recStoreRecord(const XTBoxRecord* rec) {
    XT_INJECT16("boxRecords.storeRecord");
    if (!rec) return XT_ERR_PARAM;
    Box* b = M().box(rec->box);
    if (!b) return XT_ERR_NOT_FOUND;
    // Has to come before the assignments below, since it copies the box as it stands.
    keepForUndo(*b);
    b->suppressPrint = (rec->outputFlags & XT_OUTPUT_SUPPRESS_PRINT) != 0;
    if (b->picture) {
        b->picture->bounds = rec->pictBounds;
        b->picture->hScale = rec->hScale;
        b->picture->vScale = rec->vScale;
        b->picture->angle = rec->angle;
    }
    M().markChanged();
    return 0;
}

// Answers the box's own page together with its owner page. recPageLabel picks between the same two
// values for its text.
XTError recPageInfo(xtboxid box, XTPageInfo* out) {
    clear(out, XTPageInfo{0, 0});
    XT_INJECT("boxRecords.pageInfo");
    if (!out) return XT_ERR_PARAM;
    const Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    *out = XTPageInfo{b->page, b->ownerPage};
    return 0;
}

XTError recPageLabel(xtboxid box, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("boxRecords.pageLabel");
    if (!out) return XT_ERR_PARAM;
    const Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    const BoxPlace* p = M().place(box);
    QString label;
    if (p->master) {
        // Master spreads are labelled A-Master A, B-Master B, ...
        const int n = p->spread;
        const QString letter = n < 26 ? QString(QChar(u'A' + n)) : QString::number(n + 1);
        label = letter + QStringLiteral("-Master ") + letter;
    } else {
        // A pasteboard box is labelled with the page that owns it, any other box with the page it
        // lies on.
        label = QString::number(b->isPasteboard() ? b->ownerPage : b->page);
    }
    *out = H().newString(label);
    return 0;
}

// ---- box information -------------------------------------------------------

bool infoIsPictureBox(xtboxid box) {
    XT_INJECT_VALUE("boxInfo.isPictureBox", false);
    const Box* b = M().box(box);
    return b && b->kind == BoxKind::Picture;
}

bool infoIsGroup(xtboxid box) {
    XT_INJECT_VALUE("boxInfo.isGroup", false);
    const Box* b = M().box(box);
    return b && b->kind == BoxKind::Group;
}

xtboxid infoParentGroup(xtboxid box) {
    XT_INJECT_VALUE("boxInfo.parentGroup", 0);
    const Box* b = M().box(box);
    return b ? b->group : 0;
}

// ---- pictures --------------------------------------------------------------

// Stores the file's present date and size; false when it is gone.
bool refreshStoredFacts(Picture* p) {
    const FileFacts facts = fileFacts(p->path);
    if (!facts.exists) return false;
    p->storedDate = facts.date;
    p->storedSize = facts.size;
    return true;
}

// Accepts the file as it is now by renewing the stored date and size. Bounds, scale, file type and
// colour model are not read again; filterImportPicture sets those that come from the file. A
// picture whose source isn't a disk file is refused.
XTError pictReimport(xtboxid box, uint8_t) {
    XT_INJECT("pictures.reimport");
    Picture* p = pictureOf(box);
    if (!p) return XT_ERR_NOT_FOUND;
    if (p->source != PictureSource::Disk) return XT_ERR_PARAM;
    if (!refreshStoredFacts(p)) return XT_ERR_NOT_FOUND;
    M().markChanged();
    return 0;
}

// The result carries both errors and picture states. A box that exists without a picture answers
// XT_ERR_PARAM, a box that doesn't exist XT_ERR_NOT_FOUND, and otherwise the value comes from
// pictureStatus.
XTError16 pictStatus(xtboxid box, int16_t) {
    XT_INJECT16("pictures.status");
    const Picture* p = pictureOf(box);
    if (!p) return M().box(box) ? XTError16(XT_ERR_PARAM) : XTError16(XT_ERR_NOT_FOUND);
    return pictureStatus(*p);
}

XTError pictPictureRef(xtboxid box, XTPictRef** out) {
    clear<XTPictRef*>(out, nullptr);
    XT_INJECT("pictures.pictureRef");
    if (!out) return XT_ERR_PARAM;
    if (!pictureOf(box)) return XT_ERR_NOT_FOUND;
    *out = pictRefOf(box);
    return 0;
}

// The state written is 0 in each case. What a caller learns is the return code: 0 while the
// reference still leads to a picture, XT_ERR_NOT_FOUND once it doesn't.
XTError pictState(XTPictRef* pict, int16_t* out) {
    clear<int16_t>(out, 0);
    XT_INJECT("pictures.state");
    if (!out) return XT_ERR_PARAM;
    return pictureOf(pict) ? 0 : XT_ERR_NOT_FOUND;
}

XTError pictFileType(XTPictRef* pict, uint32_t* out) {
    clear<uint32_t>(out, 0);
    XT_INJECT("pictures.fileType");
    if (!out) return XT_ERR_PARAM;
    const Picture* p = pictureOf(pict);
    if (!p) return XT_ERR_NOT_FOUND;
    *out = p->fileType;
    return 0;
}

XTError pictColorModel(XTPictRef* pict, uint32_t* out) {
    clear<uint32_t>(out, 0);
    XT_INJECT("pictures.colorModel");
    if (!out) return XT_ERR_PARAM;
    const Picture* p = pictureOf(pict);
    if (!p) return XT_ERR_NOT_FOUND;
    *out = p->colorModel;
    return 0;
}

XTError pictResolution(XTPictRef* pict, double* out) {
    clear(out, 0.0);
    XT_INJECT("pictures.resolution");
    if (!out) return XT_ERR_PARAM;
    const Picture* p = pictureOf(pict);
    if (!p) return XT_ERR_NOT_FOUND;
    *out = p->resolution;
    return 0;
}

XTError pictBounds(XTPictRef* pict, XTFixedRect* out) {
    clear(out, XTFixedRect{});
    XT_INJECT("pictures.bounds");
    if (!out) return XT_ERR_PARAM;
    const Picture* p = pictureOf(pict);
    if (!p) return XT_ERR_NOT_FOUND;
    *out = p->bounds;
    return 0;
}

// Answers the date stored at the last import or reimport, not the file's present one. A file
// changed on disk since then doesn't alter it.
XTError pictModificationDate(XTPictRef* pict, double* out) {
    clear(out, 0.0);
    XT_INJECT("pictures.modificationDate");
    if (!out) return XT_ERR_PARAM;
    const Picture* p = pictureOf(pict);
    if (!p) return XT_ERR_NOT_FOUND;
    *out = double(p->storedDate);
    return 0;
}

// Creates a new file reference on each call, which the caller gives back through fileDisposeRef.
// It holds a copy of the path, so a later import into the box doesn't change it.
XTError pictFileRef(XTPictRef* pict, XTFileRef** out) {
    clear<XTFileRef*>(out, nullptr);
    XT_INJECT("pictures.fileRef");
    if (!out) return XT_ERR_PARAM;
    const Picture* p = pictureOf(pict);
    if (!p || p->path.isEmpty()) return XT_ERR_NOT_FOUND;
    auto* ref = new XTFileRef{p->path};
    H().fileRefs.insert(ref);
    *out = ref;
    return 0;
}

// The kind is required and the name optional. When a name is asked for, a string is created even
// for an empty path, and the caller has to release it.
XTError pictSource(xtboxid box, int16_t* outKind, XTHostString** outName) {
    clear<int16_t>(outKind, 0);
    clear<XTHostString*>(outName, nullptr);
    XT_INJECT("pictures.source");
    if (!outKind) return XT_ERR_PARAM;
    const Picture* p = pictureOf(box);
    if (!p) return XT_ERR_NOT_FOUND;
    *outKind = int16_t(p->source);
    if (outName) *outName = H().newString(p->path);
    return 0;
}

// ---- files -----------------------------------------------------------------

XTError fileMakeRef(XTFileRef** out) {
    clear<XTFileRef*>(out, nullptr);
    XT_INJECT("files.makeRef");
    if (!out) return XT_ERR_PARAM;
    auto* ref = new XTFileRef{};
    H().fileRefs.insert(ref);
    *out = ref;
    return 0;
}

XTError fileDisposeRef(XTFileRef* ref) {
    XT_INJECT("files.disposeRef");
    if (!ref || !H().fileRefs.erase(ref)) return XT_ERR_PARAM;
    delete ref;
    return 0;
}

// Looks at the file at the moment of the call, so the answer can differ from the size stored with
// a picture.
XTError fileSize(XTFileRef* ref, int64_t* out) {
    clear<int64_t>(out, 0);
    XT_INJECT("files.size");
    if (!out || !liveFileRef(ref)) return XT_ERR_PARAM;
    const FileFacts facts = fileFacts(ref->path);
    if (!facts.exists) return XT_ERR_NOT_FOUND;
    *out = facts.size;
    return 0;
}

XTError filePath(XTFileRef* ref, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("files.path");
    if (!out || !liveFileRef(ref)) return XT_ERR_PARAM;
    if (ref->path.isEmpty()) return XT_ERR_NOT_FOUND;
    *out = H().newString(ref->path);
    return 0;
}

// Unlike the other file functions, a null or disposed reference is not an error here: the call
// succeeds and answers false. Being valid means having a path; whether a file exists there is not
// examined.
XTError fileIsValid(XTFileRef* ref, bool* out) {
    clear(out, false);
    XT_INJECT("files.isValid");
    if (!out) return XT_ERR_PARAM;
    *out = liveFileRef(ref) && !ref->path.isEmpty();
    return 0;
}

// Takes absolute paths only, those that begin with a slash. The file need not exist, so the result
// can serve as the destination of filterExportBox.
XTError fileRefFromPath(XTHostString* path, int32_t, int32_t, int32_t, XTFileRef** out) {
    clear<XTFileRef*>(out, nullptr);
    XT_INJECT("files.refFromPath");
    QString text;
    if (!out || !H().textOf(path, &text) || !text.startsWith(u'/')) return XT_ERR_PARAM;
    auto* ref = new XTFileRef{text};
    H().fileRefs.insert(ref);
    *out = ref;
    return 0;
}

XTError fileSaveFrontDocument(int32_t, int32_t) {
    XT_INJECT("files.saveFrontDocument");
    // Counted before the project check, so the counter also includes calls made with no project
    // open and saves that fail. An injected failure returns earlier and is not counted.
    ++H().saves;
    if (!M().hasProject()) return XT_ERR_NOT_FOUND;
    return Host::instance().saveProject(nullptr) ? 0 : XT_ERR_IO;
}

// ---- filters ---------------------------------------------------------------

XTError filterFindExportFilter(uint32_t fileType, int32_t* out) {
    clear<int32_t>(out, 0);
    XT_INJECT("filters.findExportFilter");
    if (!out) return XT_ERR_PARAM;
    if (fileType != kPngFileType) return XT_ERR_NOT_FOUND;
    *out = kPngFilterId;
    return 0;
}

// Exports a picture box as PNG to the path in dest. The type and filter id must be the pair that
// filterFindExportFilter accepts and answers. XT_ERR_IO is kept for a failed export, so a caller
// can tell it from wrong arguments.
XTError filterExportBox(xtboxid box, XTFileRef* dest, uint32_t fileType, int32_t filterId, int32_t, int32_t, int32_t) {
    XT_INJECT("filters.exportBox");
    if (!liveFileRef(dest) || dest->path.isEmpty() || fileType != kPngFileType || filterId != kPngFilterId)
        return XT_ERR_PARAM;
    const Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    if (b->kind != BoxKind::Picture) return XT_ERR_PARAM;
    return Host::instance().exportBoxPng(box, dest->path, nullptr) ? 0 : XT_ERR_IO;
}

// Puts the file named by a URI into a picture box, replacing what it held or giving an empty box
// its first picture. Each check comes before the first write, so a refused import leaves the box
// and its old picture as they were.
XTError filterImportPicture(xtboxid box, XTURI* uri, int32_t, int32_t, int16_t* outStatus) {
    XT_INJECT("filters.importPicture");
    // An import that answers 0 yet reports a status: nothing is imported.
    int32_t injectedStatus = 0;
    // A second injection point under its own name, for callers that must look at outStatus as well
    // as at the return code.
    if (H().failing("filters.importPicture.status", &injectedStatus)) {
        if (outStatus) *outStatus = int16_t(injectedStatus);
        return 0;
    }
    if (!uri || !H().uris.count(uri)) return XT_ERR_PARAM;
    Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    if (b->kind != BoxKind::Picture) return XT_ERR_PARAM;
    QString path = uri->text;
    if (path.startsWith(QLatin1String("file:"))) path = QUrl(path).toLocalFile();
    if (!path.startsWith(u'/')) return XT_ERR_PARAM;
    const FileFacts facts = fileFacts(path);
    if (!facts.exists) return XT_ERR_NOT_FOUND;

    // The optional is filled in place when the box has no picture. p refers into the box, so the
    // assignments below change the model directly.
    Picture& p = b->picture ? *b->picture : b->picture.emplace();
    // Read before the bounds are replaced further down. Both height and width must be zero to
    // count as empty.
    const bool wasEmpty = p.bounds.bottom == p.bounds.top && p.bounds.right == p.bounds.left;
    p.path = path;
    p.source = PictureSource::Disk;
    p.storedDate = facts.date;
    p.storedSize = facts.size;
    p.fileType = detectFileType(path);
    const ImageFacts image = readImageFacts(path);
    p.colorModel = image.colorModel;
    // A readable image without a resolution counts as 72 dpi, which makes one pixel one point. An
    // unreadable one gets 0; the division by the resolution below runs only for readable images,
    // where the value is above 0.
    p.resolution = image.readable ? (image.dpi > 0 ? image.dpi : 72.0) : 0;
    if (image.readable) {
        const auto points = [&](int pixels) {
            // Pixels to points in 16.16 fixed point: 300 pixels at 150 dpi are 144 points, stored
            // as 144 * 65536 = 9437184. The cap at 32767 points keeps the product under 2^31,
            // which 32768 * 65536 would reach.
            return XTFixed(std::min(32767.0, pixels * 72.0 / p.resolution) * 65536.0);
        };
        p.bounds = XTFixedRect{0, 0, points(image.pixels.height()), points(image.pixels.width())};
    } else if (wasEmpty) {
        // With no readable size the picture takes the size of its box, measured from 0,0. Bounds
        // left by an earlier picture are kept instead when they aren't empty.
        p.bounds = XTFixedRect{0, 0, b->bounds.bottom - b->bounds.top, b->bounds.right - b->bounds.left};
    }
    // A drop-shadow copy draws its box's picture: it follows the import, in
    // whichever layout the box lies.
    const BoxPlace* place = M().place(box);
    // The search covers both the document spreads and the master spreads of the box's layout. Each
    // copy receives its own copy of the whole picture record, so this has to run after the last
    // change to p.
    if (Layout* layout = place ? M().layout(place->layout) : nullptr)
        for (std::vector<Spread>* spreads : {&layout->spreads, &layout->masterSpreads})
            for (Spread& spread : *spreads)
                for (Box& copy : spread.boxes)
                    if (copy.shadowOf == box && copy.kind == BoxKind::Picture) copy.picture = p;
    M().markChanged();
    if (outStatus) *outStatus = 0;
    return 0;
}

// ---- URIs ------------------------------------------------------------------

XTError uriMake(XTHostString* text, XTURI** out) {
    clear<XTURI*>(out, nullptr);
    XT_INJECT("uris.make");
    QString t;
    if (!out || !H().textOf(text, &t) || t.isEmpty()) return XT_ERR_PARAM;
    auto* uri = new XTURI{t};
    H().uris.insert(uri);
    *out = uri;
    return 0;
}

XTError uriDispose(XTURI* uri) {
    XT_INJECT("uris.dispose");
    if (!uri || !H().uris.erase(uri)) return XT_ERR_PARAM;
    delete uri;
    return 0;
}

// ---- projects --------------------------------------------------------------

bool projectOpen(XTProjectId project) {
    return project == 0 && M().hasProject();
}

// Having no project is not an error here: the call succeeds and answers -1.
XTError projCurrentProject(XTProjectId* out) {
    clear<XTProjectId>(out, -1);
    XT_INJECT("projects.currentProject");
    if (!out) return XT_ERR_PARAM;
    *out = M().hasProject() ? 0 : -1;
    return 0;
}

XTError projName(XTProjectId project, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("projects.name");
    if (!out) return XT_ERR_PARAM;
    if (!projectOpen(project)) return XT_ERR_NOT_FOUND;
    // A project without a name succeeds with a null string, so callers must test the pointer as
    // well as the code. projLayoutName and layerName answer the same way for a missing layout name
    // and an empty layer name.
    if (M().project().name) *out = H().newString(*M().project().name);
    return 0;
}

XTError projLayoutCount(XTProjectId project, int32_t* out) {
    clear<int32_t>(out, 0);
    XT_INJECT("projects.layoutCount");
    if (!out) return XT_ERR_PARAM;
    if (!projectOpen(project)) return XT_ERR_NOT_FOUND;
    *out = M().layoutCount();
    return 0;
}

XTError projLayoutAt(XTProjectId project, int32_t index, XTLayoutRef* out) {
    clear<XTLayoutRef>(out, 0);
    XT_INJECT("projects.layoutAt");
    if (!out) return XT_ERR_PARAM;
    if (!projectOpen(project)) return XT_ERR_NOT_FOUND;
    if (!M().layout(index)) return XT_ERR_PARAM;
    *out = kLayoutRefBase + index;
    return 0;
}

XTError projLayoutName(XTLayoutRef layout, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("projects.layoutName");
    if (!out) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    if (l->name) *out = H().newString(*l->name);
    return 0;
}

// Fills a reference the caller already owns, usually one from fileMakeRef, and creates none. The
// old path is overwritten in any case; a project without a file leaves it empty and answers false
// with code 0.
XTError projProjectFile(XTProjectId project, XTFileRef* ref, bool* outHasFile) {
    clear(outHasFile, false);
    XT_INJECT("projects.projectFile");
    if (!outHasFile || !liveFileRef(ref)) return XT_ERR_PARAM;
    if (!projectOpen(project)) return XT_ERR_NOT_FOUND;
    ref->path = M().path();
    *outHasFile = !ref->path.isEmpty();
    return 0;
}

XTError projHasUnsavedChanges(XTProjectId project, bool* outUnsaved) {
    clear(outUnsaved, false);
    XT_INJECT("projects.hasUnsavedChanges");
    if (!outUnsaved) return XT_ERR_PARAM;
    if (!projectOpen(project)) return XT_ERR_NOT_FOUND;
    *outUnsaved = M().hasUnsavedChanges();
    return 0;
}

// ---- undo, errors, system --------------------------------------------------

XTError undoBegin(int32_t, int32_t) {
    XT_INJECT("undo.begin");
    if (H().undoDepth++ == 0) H().openUndoStep.clear();
    return 0;
}

XTError undoEnd() {
    XT_INJECT("undo.end");
    if (H().undoDepth == 0) return XT_ERR_PARAM;
    // Only the outermost end files the step, and a group that changed no box leaves none.
    // std::exchange moves the kept boxes out and leaves openUndoStep empty for the next group.
    if (--H().undoDepth == 0 && !H().openUndoStep.empty()) H().undoSteps.push_back(std::exchange(H().openUndoStep, {}));
    return 0;
}

// Appends the status to a list kept by the host, in the order of the calls. An injected failure
// drops the report, as there is no result to carry it.
void errReport(XTError16 status) {
    int32_t injected = 0;
    if (H().failing("errors.report", &injected)) return;
    H().reportedErrors.push_back(status);
}

XTError sysFlag(int16_t* out) {
    clear<int16_t>(out, 0);
    XT_INJECT("system.flag");
    if (!out) return XT_ERR_PARAM;
    *out = H().systemFlag;
    return 0;
}

XTError sysSetFlag(int16_t value) {
    XT_INJECT("system.setFlag");
    H().systemFlag = value;
    return 0;
}

// ---- strings ---------------------------------------------------------------

XTError strFromText(const char* utf8, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("strings.fromText");
    if (!out || !utf8) return XT_ERR_PARAM;
    *out = H().newString(QString::fromUtf8(utf8));
    return 0;
}

// Reads a string whose first byte is its length, so at most 255 bytes follow and no closing zero
// is needed. The caller must supply as many bytes as the first one says.
XTError strFromBytes(const uint8_t* bytes, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("strings.fromBytes");
    if (!out || !bytes) return XT_ERR_PARAM;
    const QByteArray raw(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    // UTF-8 when the bytes are valid UTF-8, else Latin-1.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The bytes are decoded when the result is turned into a QString, so hasError() has a meaning
    // only after this line. For the bytes 02 E9 74 the 74 can't continue the sequence E9 opens;
    // that is an error, and Latin-1 then gives two characters.
    QString text = decoder(raw);
    if (decoder.hasError()) text = QString::fromLatin1(raw);
    *out = H().newString(text);
    return 0;
}

// Answers a pointer into the string object itself. It is good only until strRelease deletes that
// object, and the caller must not free it.
const char* strText(const XTHostString* s) {
    XT_INJECT_VALUE("strings.text", nullptr);
    if (!s || !H().strings.count(s)) return nullptr;
    return s->utf8.c_str();
}

// The out value starts as true, so a caller who ignores the error for an unknown string treats it
// as empty.
XTError strIsEmpty(const XTHostString* s, bool* out) {
    clear(out, true);
    XT_INJECT("strings.isEmpty");
    if (!out || !s || !H().strings.count(s)) return XT_ERR_PARAM;
    *out = s->utf8.empty();
    return 0;
}

XTError strRelease(XTHostString* s) {
    XT_INJECT("strings.release");
    if (!s || !H().strings.erase(s)) return XT_ERR_PARAM;
    delete s;
    return 0;
}

// ---- layers ----------------------------------------------------------------

const Layer* findLayer(const Layout& l, XTLayerId id) {
    for (const Layer& layer : l.layers)
        if (layer.id == id) return &layer;
    return nullptr;
}

// Asks the model for the layer instead of reading b->layer. Layer id 0 means none and is reported
// as XT_ERR_NOT_FOUND.
XTError layerOfBox(xtboxid box, XTLayerId* out) {
    clear<XTLayerId>(out, 0);
    XT_INJECT("layers.layerOfBox");
    if (!out) return XT_ERR_PARAM;
    const Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    const XTLayerId layer = M().layerOf(*b);
    if (layer == 0) return XT_ERR_NOT_FOUND;
    *out = layer;
    return 0;
}

XTError layerFirst(XTLayoutRef layout, XTLayerId* out) {
    clear<XTLayerId>(out, 0);
    XT_INJECT("layers.firstLayer");
    if (!out) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    *out = l->layers.empty() ? 0 : l->layers.front().id;
    return 0;
}

// Steps through the layers in stored order, beginning with the id from layerFirst. After the last
// layer the call succeeds with 0, which ends the walk; an id the layout doesn't have is an error
// instead.
XTError layerNext(XTLayoutRef layout, XTLayerId layer, XTLayerId* out) {
    clear<XTLayerId>(out, 0);
    XT_INJECT("layers.nextLayer");
    if (!out) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    for (size_t i = 0; i < l->layers.size(); ++i)
        if (l->layers[i].id == layer) {
            *out = i + 1 < l->layers.size() ? l->layers[i + 1].id : 0;
            return 0;
        }
    return XT_ERR_NOT_FOUND;
}

// The target must be a layer of the layout the box lies in; ids of other layouts' layers are
// looked up there and refused if absent.
XTError layerMoveBox(xtboxid box, XTLayerId layer) {
    XT_INJECT("layers.moveBoxToLayer");
    Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    if (!findLayer(*M().layout(M().place(box)->layout), layer)) return XT_ERR_PARAM;
    // Moving a box to the layer it already has succeeds without marking the project as changed or
    // adding to the undo step. Otherwise the box is kept before the new layer is written.
    if (b->layer != layer) {
        keepForUndo(*b);
        M().markChanged();
    }
    b->layer = layer;
    return 0;
}

// The comparison is exact, including upper and lower case. If two layers share a name, the first
// in stored order is answered.
XTError layerByName(XTLayoutRef layout, XTHostString* name, XTLayerId* out) {
    clear<XTLayerId>(out, 0);
    XT_INJECT("layers.layerByName");
    QString text;
    if (!out || !H().textOf(name, &text)) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    for (const Layer& layer : l->layers)
        if (layer.name == text) {
            *out = layer.id;
            return 0;
        }
    return XT_ERR_NOT_FOUND;
}

XTError layerName(XTLayoutRef layout, XTLayerId layer, XTHostString** out) {
    clear<XTHostString*>(out, nullptr);
    XT_INJECT("layers.layerName");
    if (!out) return XT_ERR_PARAM;
    const Layout* l = M().layout(layoutIndexOfRef(layout));
    if (!l) return XT_ERR_NOT_FOUND;
    const Layer* found = findLayer(*l, layer);
    if (!found) return XT_ERR_NOT_FOUND;
    if (!found->name.isEmpty()) *out = H().newString(found->name);
    return 0;
}

// ---- drop shadow and colour ------------------------------------------------

XTError shadowIsShadowCopy(xtboxid box, bool* out) {
    clear(out, false);
    XT_INJECT("dropShadow.isShadowCopy");
    if (!out) return XT_ERR_PARAM;
    const Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    *out = b->isShadowCopy();
    return 0;
}

// Cuts the name to at most 127 bytes plus the closing zero. If a two-byte character fills bytes
// 126 and 127 of a longer name, byte 127 is a continuation byte, so n steps back to 126 and the
// character is left out whole. A name that fits skips the loop, as n equals its size.
void copyName(const QString& name, char (&dest)[128]) {
    QByteArray utf8 = name.toUtf8();
    qsizetype n = std::min<qsizetype>(utf8.size(), sizeof dest - 1);
    while (n > 0 && n < utf8.size() && (uint8_t(utf8[n]) & 0xC0) == 0x80) --n;  // whole characters only
    std::memcpy(dest, utf8.constData(), size_t(n));
    dest[n] = 0;
}

XTError colorBoxProfile(xtboxid box, XTProfileRecord* out) {
    // Clears the whole record, including the bytes behind the names, which copyName doesn't touch.
    if (out) std::memset(out, 0, sizeof *out);
    XT_INJECT("color.boxProfile");
    if (!out) return XT_ERR_PARAM;
    const Box* b = M().box(box);
    if (!b) return XT_ERR_NOT_FOUND;
    if (!b->profile) return XT_ERR_NOT_FOUND;
    copyName(b->profile->name1, out->name1);
    copyName(b->profile->name2, out->name2);
    out->flags = b->profile->flags;
    return 0;
}

// ---- the tables ------------------------------------------------------------

const XTApplicationGroup kApplication{
    {XT_GROUP_APPLICATION}, appCurrentLanguage, appCallbackObject, appResourcesFolder};
const XTResourcesGroup kResources{{XT_GROUP_RESOURCES}, resOpen, resLoadStringTable, resLookup, resClose};
const XTMenusGroup kMenus{{XT_GROUP_MENUS}, menuNewCommandId, menuRegisterCommand};
const XTDocumentsGroup kDocuments{{XT_GROUP_DOCUMENTS}, docCurrentDocId, docLayoutOfDoc,
                                  docDocOfLayout,       docViewOfLayout, docMakeCurrent};
const XTPreferencesGroup kPreferences{{XT_GROUP_PREFERENCES}, prefLayoutUnits};
const XTDisplayGroup kDisplay{
    {XT_GROUP_DISPLAY}, dispMasterDisplay, dispSetMasterDisplay, dispLastMasterSpread, dispShowMasterPage};
const XTPagesGroup kPages{{XT_GROUP_PAGES}, pagePageCount, pageSpreadOfPage};
const XTSpreadsGroup kSpreads{{XT_GROUP_SPREADS}, spreadSpreadCount};
const XTBoxesGroup kBoxes{{XT_GROUP_BOXES}, boxFirstBox,    boxNextBox,  boxSelectedBox,
                          boxSelectBox,     boxScrollToBox, boxViewOfBox};
const XTBoxRecordsGroup kBoxRecords{{XT_GROUP_BOX_RECORDS}, recCopyRecord, recFreeRecord,
                                    recStoreRecord,         recPageInfo,   recPageLabel};
const XTBoxInfoGroup kBoxInfo{{XT_GROUP_BOX_INFO}, infoIsPictureBox, infoIsGroup, infoParentGroup};
// Several of these functions share a signature, such as pictFileType and pictColorModel. Swapping
// two of them would still compile and would answer the wrong value.
const XTPicturesGroup kPictures{{XT_GROUP_PICTURES}, pictReimport,         pictStatus,     pictPictureRef,
                                pictState,           pictFileType,         pictColorModel, pictResolution,
                                pictBounds,          pictModificationDate, pictFileRef,    pictSource};
const XTFilesGroup kFiles{{XT_GROUP_FILES}, fileMakeRef, fileDisposeRef,  fileSize,
                          filePath,         fileIsValid, fileRefFromPath, fileSaveFrontDocument};
const XTFiltersGroup kFilters{{XT_GROUP_FILTERS}, filterFindExportFilter, filterExportBox, filterImportPicture};
const XTURIsGroup kURIs{{XT_GROUP_URIS}, uriMake, uriDispose};
const XTProjectsGroup kProjects{{XT_GROUP_PROJECTS}, projCurrentProject, projName,        projLayoutCount,
                                projLayoutAt,        projLayoutName,     projProjectFile, projHasUnsavedChanges};
const XTUndoGroup kUndo{{XT_GROUP_UNDO}, undoBegin, undoEnd};
const XTErrorsGroup kErrors{{XT_GROUP_ERRORS}, errReport};
const XTSystemGroup kSystem{{XT_GROUP_SYSTEM}, sysFlag, sysSetFlag};
const XTStringsGroup kStrings{{XT_GROUP_STRING_CONVERSION}, strFromText, strFromBytes, strText, strIsEmpty, strRelease};

// Looks up an extension's entry while the tables below are being initialised, so kHostXTensions
// must be ready by then. An id missing from that list aborts the program, since there would be no
// group base to build the table from.
const XTensionInfo& xtension(uint32_t id) {
    for (const XTensionInfo& x : kHostXTensions)
        if (x.groupXTension == id) return x;
    std::abort();
}

// These groups have no fixed id. Each is placed at the base of its extension, or at an offset from
// it as for the colour profiles, so a change of groupBase moves the group with it.
const XTDropShadowGroup kDropShadow{{xtension(XT_XTENSION_DROPSHADOW).groupBase}, shadowIsShadowCopy};
const XTLayersGroup kLayers{
    {xtension(XT_XTENSION_LAYERS).groupBase}, layerOfBox, layerFirst, layerNext, layerMoveBox, layerByName, layerName};
const XTColorProfilesGroup kColorProfiles{{xtension(XT_XTENSION_COLOR).groupBase + 3}, colorBoxProfile};

// Tells whether an id lies in one of the id ranges the host offers. The ranges are half open: a
// first id of 10 with a count of 3 covers 10, 11 and 12.
bool isPlainGroupId(int32_t id) {
    return (id >= XT_GROUP_UNICODE_FIRST && id < XT_GROUP_UNICODE_FIRST + XT_GROUP_UNICODE_COUNT) ||
           (id >= XT_GROUP_IMAGING_FIRST && id < XT_GROUP_IMAGING_FIRST + XT_GROUP_IMAGING_COUNT) ||
           (id >= XT_GROUP_STRINGS_FIRST && id < XT_GROUP_STRINGS_FIRST + XT_GROUP_STRINGS_COUNT) ||
           id == XT_GROUP_OPENTYPE ||
           (id >= XT_GROUP_STANDARD_FIRST && id < XT_GROUP_STANDARD_FIRST + XT_GROUP_STANDARD_COUNT);
}

}  // namespace

// Answers the table for a group id, or null for an id the host doesn't have. The tables are
// constants and the header map is static, so a handle stays good while the program runs and needs
// no release.
XTGroupHandle groupTable(int32_t id) {
    switch (id) {
        case XT_GROUP_APPLICATION:
            return &kApplication;
        case XT_GROUP_RESOURCES:
            return &kResources;
        case XT_GROUP_MENUS:
            return &kMenus;
        case XT_GROUP_DOCUMENTS:
            return &kDocuments;
        case XT_GROUP_PREFERENCES:
            return &kPreferences;
        case XT_GROUP_DISPLAY:
            return &kDisplay;
        case XT_GROUP_PAGES:
            return &kPages;
        case XT_GROUP_SPREADS:
            return &kSpreads;
        case XT_GROUP_BOXES:
            return &kBoxes;
        case XT_GROUP_BOX_RECORDS:
            return &kBoxRecords;
        case XT_GROUP_BOX_INFO:
            return &kBoxInfo;
        case XT_GROUP_PICTURES:
            return &kPictures;
        case XT_GROUP_FILES:
            return &kFiles;
        case XT_GROUP_FILTERS:
            return &kFilters;
        case XT_GROUP_URIS:
            return &kURIs;
        case XT_GROUP_PROJECTS:
            return &kProjects;
        case XT_GROUP_UNDO:
            return &kUndo;
        case XT_GROUP_ERRORS:
            return &kErrors;
        case XT_GROUP_SYSTEM:
            return &kSystem;
        case XT_GROUP_STRING_CONVERSION:
            return &kStrings;
        default:
            break;
    }
    // Their ids are computed from kHostXTensions, so they are compared here rather than in the
    // switch. This must come before the map below, which also holds these ids with a bare header
    // and would hide the functions.
    if (id == kDropShadow.header.groupId) return &kDropShadow;
    if (id == kLayers.header.groupId) return &kLayers;
    if (id == kColorProfiles.header.groupId) return &kColorProfiles;
    // Every other group the host has carries only its id.
    static std::map<int32_t, XTGroupHeader> plain = [] {
        std::map<int32_t, XTGroupHeader> m;
        for (int32_t i = 1; i < XT_GROUP_STANDARD_FIRST + XT_GROUP_STANDARD_COUNT; ++i)
            if (isPlainGroupId(i)) m[i] = XTGroupHeader{i};
        // Adds an id for each group an extension claims: a base of 500 with a count of 3 gives
        // 500, 501 and 502.
        for (const XTensionInfo& x : kHostXTensions)
            for (int32_t i = 0; i < x.groupCount; ++i) m[x.groupBase + i] = XTGroupHeader{x.groupBase + i};
        return m;
    }();
    const auto it = plain.find(id);
    return it == plain.end() ? nullptr : &it->second;
}

}  // namespace xthost
