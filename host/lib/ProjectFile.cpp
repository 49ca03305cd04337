/*
 * Reads a project from JSON and writes it back. readProjectFile hands the bytes to parseProject,
 * whose Parser descends from project to layout, spreads, box and picture, and ends each layout
 * with crossCheck, because a box may refer to one that comes later in the file. The first failure
 * stops the descent with a message that names the JSON path, and the caller's Project is assigned
 * only after full success. Writing runs through the matching Json helpers, which leave out what
 * the parser would refuse or fill in itself, and replaces the file in one step.
 */
#include "ProjectFile.h"

#include "PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>
#include <unordered_map>

namespace xthost {

namespace {

// Numbers pass through double here, both ways. Beyond this limit neighbouring whole numbers share
// one double, so two box ids could merge.
constexpr double kMaxSafeInteger = 9007199254740991.0;  // 2^53 - 1
// 32767 * 65536 = 2147418112, just under 2^31, so toFixed stays in range for any value up to this
// limit.
constexpr double kMaxPoints = 32767.0;                  // what 16.16 holds
constexpr int kMaxLayouts = 10000;
constexpr int kMaxMasterSpreads = 1000;
// Page numbers end right below the first pasteboard number, so a box's page value tells by itself
// which of the two it is.
constexpr int kMaxPages = XT_PASTEBOARD_PAGE - 1;
constexpr int kMaxPasteboardPage = 32767;
// readProjectFile's message states this limit in words; change both together.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

const char* const kFormat = "xthost-project";

// At the root `where` is empty and the key stands alone. Deeper down the paths add up, as in
// layouts[0].spreads[1].boxes[4].page.
QString sub(const QString& where, const char* key) {
    return where.isEmpty() ? QString::fromLatin1(key) : where + u'.' + QLatin1String(key);
}

QString item(const QString& where, qsizetype i) {
    return where + u'[' + QString::number(i) + u']';
}

// Rounds to the nearest 1/65536: 1.5 becomes 98304. The caller must have checked the range, since
// the cast does not.
XTFixed toFixed(double points) {
    return XTFixed(std::llround(points * 65536.0));
}
// A double holds each 16.16 value exactly, so writing a value and reading it back through toFixed
// gives the same number.
double fromFixed(XTFixed v) {
    return double(v) / 65536.0;
}

// Reads one JSON document into a Project, remembering the first error.
class Parser {
public:
    QString error;

    bool project(const QJsonObject& root, Project* p);

private:
    // Returns false in every case, so that `return fail(...)` both records the error and leaves.
    // Callers pass the false straight up, which is why a later error cannot overwrite the first.
    bool fail(const QString& where, const QString& what) {
        error = where + QStringLiteral(": ") + what;
        return false;
    }

    // Field readers: absent fields leave *present false (or the optional empty).
    bool integer(const QJsonObject& o, const QString& where, const char* key, double lo, double hi,
                 std::optional<int64_t>* out);
    bool number(const QJsonObject& o, const QString& where, const char* key, double lo, double hi,
                std::optional<double>* out);
    bool boolean(const QJsonObject& o, const QString& where, const char* key, bool* out);
    bool string(const QJsonObject& o, const QString& where, const char* key, std::optional<QString>* out);
    bool object(const QJsonObject& o, const QString& where, const char* key, std::optional<QJsonObject>* out);
    bool array(const QJsonObject& o, const QString& where, const char* key, std::optional<QJsonArray>* out);
    bool fourCC(const QJsonObject& o, const QString& where, const char* key, uint32_t* out);
    bool rect(const QJsonObject& o, const QString& where, const char* key, XTFixedRect* out);

    bool layout(const QJsonObject& o, const QString& where, Layout* l);
    bool spreads(const QJsonObject& o, const QString& where, bool master, Layout* l);
    bool box(const QJsonObject& o, const QString& where, bool master, int firstPage, int lastPage, Box* b);
    bool picture(const QJsonObject& o, const QString& where, Picture* p);
    bool crossCheck(Layout* l, const QString& where);

    std::unordered_map<xtboxid, QString> ids_;  // every box id of the project -> where it was
    // Pages counted so far in the current layout; the next spread's first page is this plus one.
    int totalPages_ = 0;
};

// An absent field succeeds and leaves *out empty; the caller decides whether it was required. JSON
// null is not absent and fails. Both limits are inclusive. 3.0 passes as 3, while 3.5 is refused.
bool Parser::integer(const QJsonObject& o, const QString& where, const char* key, double lo, double hi,
                     std::optional<int64_t>* out) {
    out->reset();
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isDouble()) return fail(sub(where, key), QStringLiteral("expected a whole number"));
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d))
        return fail(sub(where, key), QStringLiteral("expected a whole number"));
    // The range test has to come before the cast below: converting a double that does not fit
    // int64_t is undefined.
    if (d < lo || d > hi)
        return fail(sub(where, key),
                    QStringLiteral("%1 is out of range %2..%3")
                        .arg(QString::number(d, 'g', 17), QString::number(lo, 'g', 17), QString::number(hi, 'g', 17)));
    *out = int64_t(d);
    return true;
}

// Works like integer, but lets fractions through.
bool Parser::number(const QJsonObject& o, const QString& where, const char* key, double lo, double hi,
                    std::optional<double>* out) {
    out->reset();
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return fail(sub(where, key), QStringLiteral("expected a number"));
    const double d = v.toDouble();
    if (d < lo || d > hi)
        return fail(sub(where, key), QStringLiteral("%1 is out of range %2..%3")
                                         .arg(QString::number(d, 'g', 17), QString::number(lo), QString::number(hi)));
    *out = d;
    return true;
}

// Unlike the optional readers, this one leaves *out untouched when the field is absent, so the
// default in the struct stands.
bool Parser::boolean(const QJsonObject& o, const QString& where, const char* key, bool* out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isBool()) return fail(sub(where, key), QStringLiteral("expected true or false"));
    *out = v.toBool();
    return true;
}

bool Parser::string(const QJsonObject& o, const QString& where, const char* key, std::optional<QString>* out) {
    out->reset();
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isString()) return fail(sub(where, key), QStringLiteral("expected a string"));
    // A NUL ends the text for the C side of the host: a path would name
    // another file than the one the project shows.
    if (v.toString().contains(QChar(0))) return fail(sub(where, key), QStringLiteral("contains a NUL character"));
    *out = v.toString();
    return true;
}

bool Parser::object(const QJsonObject& o, const QString& where, const char* key, std::optional<QJsonObject>* out) {
    out->reset();
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isObject()) return fail(sub(where, key), QStringLiteral("expected an object"));
    *out = v.toObject();
    return true;
}

bool Parser::array(const QJsonObject& o, const QString& where, const char* key, std::optional<QJsonArray>* out) {
    out->reset();
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isArray()) return fail(sub(where, key), QStringLiteral("expected an array"));
    *out = v.toArray();
    return true;
}

// An absent field leaves *out as it was, which for a new Picture is 0. An empty string is not
// absent and fails for its length.
bool Parser::fourCC(const QJsonObject& o, const QString& where, const char* key, uint32_t* out) {
    std::optional<QString> s;
    if (!string(o, where, key, &s)) return false;
    if (!s) return true;
    if (!fourCCFromText(*s, out))
        return fail(sub(where, key), QStringLiteral("expected four printable ASCII characters"));
    return true;
}

// The one reader that insists on its field: a missing rectangle is an error, because no default
// would make sense to every caller.
bool Parser::rect(const QJsonObject& o, const QString& where, const char* key, XTFixedRect* out) {
    const QString at = sub(where, key);
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return fail(at, QStringLiteral("missing"));
    if (!v.isArray() || v.toArray().size() != 4) return fail(at, QStringLiteral("expected [top, left, bottom, right]"));
    const QJsonArray a = v.toArray();
    double c[4];
    for (int i = 0; i < 4; ++i) {
        if (!a[i].isDouble() || !std::isfinite(a[i].toDouble()))
            return fail(item(at, i), QStringLiteral("expected a number"));
        c[i] = a[i].toDouble();
        // Checked before toFixed, whose result would otherwise not fit.
        if (std::fabs(c[i]) > kMaxPoints) return fail(item(at, i), QStringLiteral("out of range -32767..32767"));
    }
    // Equal edges pass, so a rectangle may have no height or no width.
    if (c[2] < c[0]) return fail(at, QStringLiteral("bottom is above top"));
    if (c[3] < c[1]) return fail(at, QStringLiteral("right is left of left"));
    *out = XTFixedRect{toFixed(c[0]), toFixed(c[1]), toFixed(c[2]), toFixed(c[3])};
    return true;
}

// Format and version come first, so a JSON file of another kind is refused for what it is and not
// for some field further down.
bool Parser::project(const QJsonObject& root, Project* p) {
    std::optional<QString> format;
    if (!string(root, QString(), "format", &format)) return false;
    if (!format) return fail(QStringLiteral("format"), QStringLiteral("missing"));
    if (*format != QLatin1String(kFormat))
        return fail(QStringLiteral("format"), QStringLiteral("expected \"%1\"").arg(QLatin1String(kFormat)));
    std::optional<int64_t> version;
    // The wide range is deliberate: version 2 reaches the test below and is reported as
    // unsupported, not as out of range.
    if (!integer(root, QString(), "version", 0, kMaxSafeInteger, &version)) return false;
    if (!version) return fail(QStringLiteral("version"), QStringLiteral("missing"));
    if (*version != 1) return fail(QStringLiteral("version"), QStringLiteral("unsupported version %1").arg(*version));
    if (!string(root, QString(), "name", &p->name)) return false;

    std::optional<QJsonArray> layouts;
    if (!array(root, QString(), "layouts", &layouts)) return false;
    if (!layouts || layouts->isEmpty())
        return fail(QStringLiteral("layouts"), QStringLiteral("at least one layout is needed"));
    if (layouts->size() > kMaxLayouts)
        return fail(QStringLiteral("layouts"), QStringLiteral("more than %1 layouts").arg(kMaxLayouts));
    // Sized once before the loop, so the pointers handed to layout stay valid while the entries
    // are filled.
    p->layouts.resize(size_t(layouts->size()));
    for (qsizetype i = 0; i < layouts->size(); ++i) {
        const QString where = item(QStringLiteral("layouts"), i);
        if (!layouts->at(i).isObject()) return fail(where, QStringLiteral("expected an object"));
        if (!layout(layouts->at(i).toObject(), where, &p->layouts[size_t(i)])) return false;
    }
    return true;
}

// Layers, both spread lists and the selection have to be in place before crossCheck, which matches
// them against each other.
bool Parser::layout(const QJsonObject& o, const QString& where, Layout* l) {
    if (!string(o, where, "name", &l->name)) return false;
    // Shared by both unit fields. The reader resets it on each call, so an absent verticalUnit
    // cannot pick up the horizontal one.
    std::optional<int64_t> v;
    // Codes 2, 8 and 9 name no unit.
    const auto isUnit = [](int64_t code) { return code != 2 && code != 8 && code != 9; };
    if (!integer(o, where, "horizontalUnit", XT_UNIT_INCHES, XT_UNIT_AGATES, &v)) return false;
    if (v && !isUnit(*v)) return fail(where + QStringLiteral(".horizontalUnit"), QStringLiteral("not a unit code"));
    // Without a value the struct's default, inches, remains.
    if (v) l->horizontalUnit = uint8_t(*v);
    if (!integer(o, where, "verticalUnit", XT_UNIT_INCHES, XT_UNIT_AGATES, &v)) return false;
    if (v && !isUnit(*v)) return fail(where + QStringLiteral(".verticalUnit"), QStringLiteral("not a unit code"));
    if (v) l->verticalUnit = uint8_t(*v);
    if (!boolean(o, where, "masterDisplay", &l->masterDisplay)) return false;

    std::optional<QJsonArray> layers;
    if (!array(o, where, "layers", &layers)) return false;
    if (layers) {
        const QString at = sub(where, "layers");
        for (qsizetype i = 0; i < layers->size(); ++i) {
            const QString lw = item(at, i);
            if (!layers->at(i).isObject()) return fail(lw, QStringLiteral("expected an object"));
            const QJsonObject lo = layers->at(i).toObject();
            std::optional<int64_t> id;
            // Ids start at 1 because a box uses layer 0 to say that it names none.
            if (!integer(lo, lw, "id", 1, 32767, &id)) return false;
            if (!id) return fail(sub(lw, "id"), QStringLiteral("missing"));
            for (const Layer& other : l->layers)
                if (other.id == *id) return fail(sub(lw, "id"), QStringLiteral("duplicate layer id %1").arg(*id));
            std::optional<QString> name;
            if (!string(lo, lw, "name", &name)) return false;
            // A missing name and an empty one end up the same; serializeProject writes neither.
            l->layers.push_back(Layer{XTLayerId(*id), name.value_or(QString())});
        }
    }

    // Page numbers start again at 1 in each layout. Master spreads add nothing to the count, so
    // reading them first does not shift it.
    totalPages_ = 0;
    if (!spreads(o, where, true, l) || !spreads(o, where, false, l)) return false;

    std::optional<int64_t> selection;
    if (!integer(o, where, "selection", 0, kMaxSafeInteger, &selection)) return false;
    l->selection = selection.value_or(0);
    return crossCheck(l, where);
}

// Fills one of the layout's two spread lists. An absent list is no error and leaves it empty. Only
// ordinary spreads carry pages; for master spreads the page limits passed to box stay 0.
bool Parser::spreads(const QJsonObject& o, const QString& where, bool master, Layout* l) {
    const char* key = master ? "masterSpreads" : "spreads";
    std::optional<QJsonArray> list;
    if (!array(o, where, key, &list)) return false;
    if (!list) return true;
    const QString at = sub(where, key);
    // Ordinary spreads need no limit of their own: each must have at least one page, and the total
    // of pages is capped below.
    if (master && list->size() > kMaxMasterSpreads)
        return fail(at, QStringLiteral("more than %1 master spreads").arg(kMaxMasterSpreads));
    std::vector<Spread>& out = master ? l->masterSpreads : l->spreads;
    out.resize(size_t(list->size()));
    for (qsizetype i = 0; i < list->size(); ++i) {
        const QString sw = item(at, i);
        if (!list->at(i).isObject()) return fail(sw, QStringLiteral("expected an object"));
        const QJsonObject so = list->at(i).toObject();
        Spread& s = out[size_t(i)];
        int firstPage = 0, lastPage = 0;
        if (!master) {
            std::optional<int64_t> pages;
            if (!integer(so, sw, "pages", 1, kMaxPages, &pages)) return false;
            if (!pages) return fail(sub(sw, "pages"), QStringLiteral("missing"));
            if (totalPages_ + *pages > kMaxPages)
                return fail(sub(sw, "pages"), QStringLiteral("a layout has at most %1 pages").arg(kMaxPages));
            s.pages = int16_t(*pages);
            // With a first spread of 1 page and a second of 2, the second gets firstPage 2 and
            // lastPage 3.
            firstPage = totalPages_ + 1;
            totalPages_ += int(*pages);
            lastPage = totalPages_;
        }
        std::optional<QJsonArray> boxes;
        if (!array(so, sw, "boxes", &boxes)) return false;
        if (!boxes) continue;
        const QString bat = sub(sw, "boxes");
        // Sized before the boxes are read, so that the addresses passed to box hold throughout the
        // loop.
        s.boxes.resize(size_t(boxes->size()));
        for (qsizetype b = 0; b < boxes->size(); ++b) {
            const QString bw = item(bat, b);
            if (!boxes->at(b).isObject()) return fail(bw, QStringLiteral("expected an object"));
            if (!box(boxes->at(b).toObject(), bw, master, firstPage, lastPage, &s.boxes[size_t(b)])) return false;
        }
    }
    return true;
}

// firstPage and lastPage are the inclusive page numbers of the box's spread. Only what can be
// judged from the box alone is checked here; whether its layer, group and shadowOf exist waits for
// crossCheck.
bool Parser::box(const QJsonObject& o, const QString& where, bool master, int firstPage, int lastPage, Box* b) {
    std::optional<int64_t> v;
    if (!integer(o, where, "id", 1, kMaxSafeInteger, &v)) return false;
    if (!v) return fail(sub(where, "id"), QStringLiteral("missing"));
    b->id = *v;
    // Ids must be unique across layouts, not just within one, because Model indexes boxes by id
    // alone. emplace keeps the earlier entry, so the message can name the place of the first use.
    const auto [it, inserted] = ids_.emplace(b->id, where);
    if (!inserted)
        return fail(sub(where, "id"), QStringLiteral("duplicate box id %1 (also at %2)").arg(b->id).arg(it->second));

    std::optional<QString> kind;
    if (!string(o, where, "kind", &kind)) return false;
    if (!kind) return fail(sub(where, "kind"), QStringLiteral("missing"));
    if (*kind == QLatin1String("picture"))
        b->kind = BoxKind::Picture;
    else if (*kind == QLatin1String("text"))
        b->kind = BoxKind::Text;
    else if (*kind == QLatin1String("group"))
        b->kind = BoxKind::Group;
    else
        return fail(sub(where, "kind"), QStringLiteral("expected \"picture\", \"text\" or \"group\""));

    std::optional<int64_t> page, owner;
    // The full 16-bit range is accepted at first, so a wrong page gets the message below, which
    // names the pages that would fit.
    if (!integer(o, where, "page", -32768, 32767, &page)) return false;
    if (!integer(o, where, "ownerPage", -32768, 32767, &owner)) return false;
    if (master) {
        if (page) return fail(sub(where, "page"), QStringLiteral("a master-spread box has no page"));
        if (owner) return fail(sub(where, "ownerPage"), QStringLiteral("a master-spread box has no page"));
    } else {
        if (!page) return fail(sub(where, "page"), QStringLiteral("missing"));
        const auto onSpread = [&](int64_t p) { return p >= firstPage && p <= lastPage; };
        const QString pages = firstPage == lastPage ? QStringLiteral("page %1").arg(firstPage)
                                                    : QStringLiteral("pages %1..%2").arg(firstPage).arg(lastPage);
        // A pasteboard number does not tell which spread the box is near, so ownerPage must name a
        // page of this spread. On an ordinary page ownerPage may be left out, and if given must
        // equal page.
        if (*page >= XT_PASTEBOARD_PAGE && *page <= kMaxPasteboardPage) {
            if (!owner) return fail(sub(where, "ownerPage"), QStringLiteral("missing (the box is on the pasteboard)"));
            if (!onSpread(*owner))
                return fail(sub(where, "ownerPage"),
                            QStringLiteral("%1 is not on this spread (%2)").arg(*owner).arg(pages));
            b->ownerPage = int16_t(*owner);
        } else {
            if (!onSpread(*page))
                return fail(sub(where, "page"), QStringLiteral("%1 is not on this spread (%2) nor the pasteboard (%3+)")
                                                    .arg(*page)
                                                    .arg(pages)
                                                    .arg(XT_PASTEBOARD_PAGE));
            if (owner && *owner != *page) return fail(sub(where, "ownerPage"), QStringLiteral("differs from page"));
            // An ordinary page box is its own owner, so each box read from an ordinary spread ends
            // up with a non-zero ownerPage.
            b->ownerPage = int16_t(*page);
        }
        b->page = int16_t(*page);
    }

    if (!rect(o, where, "bounds", &b->bounds)) return false;
    if (!integer(o, where, "layer", 1, 32767, &v)) return false;
    // 0 stands for no layer given, and Model::layerOf then falls back to the layout's first layer.
    // The file itself cannot say 0, as the range starts at 1.
    b->layer = XTLayerId(v.value_or(0));
    if (!integer(o, where, "group", 0, kMaxSafeInteger, &v)) return false;
    // Here 0 may be written out and means the same as leaving the field away: no group. The same
    // holds for shadowOf.
    b->group = v.value_or(0);
    if (!integer(o, where, "shadowOf", 0, kMaxSafeInteger, &v)) return false;
    b->shadowOf = v.value_or(0);
    if (!boolean(o, where, "suppressPrint", &b->suppressPrint)) return false;

    std::optional<QJsonObject> profile;
    if (!object(o, where, "profile", &profile)) return false;
    if (profile) {
        const QString pw = sub(where, "profile");
        ProfileRecord r;
        std::optional<QString> s;
        if (!string(*profile, pw, "name1", &s)) return false;
        // Either name may be missing and is then empty. The record is attached to the box only
        // after all three fields have been read.
        r.name1 = s.value_or(QString());
        if (!string(*profile, pw, "name2", &s)) return false;
        r.name2 = s.value_or(QString());
        if (!integer(*profile, pw, "flags", 0, 255, &v)) return false;
        r.flags = uint8_t(v.value_or(0));
        b->profile = r;
    }

    std::optional<QJsonObject> pict;
    if (!object(o, where, "picture", &pict)) return false;
    if (pict) {
        if (b->kind != BoxKind::Picture)
            return fail(sub(where, "picture"), QStringLiteral("only picture boxes hold a picture"));
        // Created first so that picture can fill it in place. A picture box without this object
        // keeps an empty optional and is an empty box.
        b->picture.emplace();
        if (!picture(*pict, sub(where, "picture"), &*b->picture)) return false;
    }
    return true;
}

// Reads the source first, since it decides whether a path is required (disk), optional (embedded)
// or refused (nodisk). A missing source means disk.
bool Parser::picture(const QJsonObject& o, const QString& where, Picture* p) {
    std::optional<QString> source;
    if (!string(o, where, "source", &source)) return false;
    if (!source || *source == QLatin1String("disk"))
        p->source = PictureSource::Disk;
    else if (*source == QLatin1String("embedded"))
        p->source = PictureSource::Embedded;
    else if (*source == QLatin1String("nodisk"))
        p->source = PictureSource::NoDisk;
    else
        return fail(sub(where, "source"), QStringLiteral("expected \"disk\", \"embedded\" or \"nodisk\""));

    std::optional<QString> path;
    if (!string(o, where, "path", &path)) return false;
    if (path) {
        if (p->source == PictureSource::NoDisk)
            return fail(sub(where, "path"), QStringLiteral("a picture with no disk file has no path"));
        if (!path->startsWith(u'/')) return fail(sub(where, "path"), QStringLiteral("not an absolute path"));
        p->path = *path;
    } else if (p->source == PictureSource::Disk) {
        return fail(sub(where, "path"), QStringLiteral("missing"));
    }

    // Supplies the defaults for date, size and file type. Only disk pictures look at the file; for
    // the others, or when the file is missing, the facts are zeros.
    const FileFacts facts = p->source == PictureSource::Disk ? fileFacts(p->path) : FileFacts{};
    std::optional<double> d;
    if (!number(o, where, "storedDate", 0, kMaxSafeInteger, &d)) return false;
    // A fraction is cut off because fileFacts gives whole seconds; 100.7 would otherwise never
    // equal a file date of 100. With no stored date the file's present one is taken, so a file
    // that has neither date nor size in the project starts out as unmodified.
    p->storedDate = d ? int64_t(std::floor(*d)) : facts.date;
    std::optional<int64_t> v;
    if (!integer(o, where, "storedSize", 0, kMaxSafeInteger, &v)) return false;
    p->storedSize = v ? *v : facts.size;
    if (!fourCC(o, where, "fileType", &p->fileType)) return false;
    // Asks for the field itself instead of testing for 0, so detection, which opens the file, runs
    // only when the project gives no type and the file exists.
    if (!o.contains(QLatin1String("fileType")) && facts.exists) p->fileType = detectFileType(p->path);
    if (!fourCC(o, where, "colorModel", &p->colorModel)) return false;
    if (!number(o, where, "resolution", 0, 1e6, &d)) return false;
    p->resolution = d.value_or(0);
    if (!rect(o, where, "bounds", &p->bounds)) return false;

    const QString sw = sub(where, "scale");
    const QJsonValue scale = o.value(QLatin1String("scale"));
    // When absent, both scales keep the struct's 0x10000, which is 100 %.
    if (!scale.isUndefined()) {
        if (!scale.isArray() || scale.toArray().size() != 2)
            return fail(sw, QStringLiteral("expected [horizontal, vertical]"));
        const QJsonArray a = scale.toArray();
        for (int i = 0; i < 2; ++i) {
            if (!a[i].isDouble() || !std::isfinite(a[i].toDouble()))
                return fail(item(sw, i), QStringLiteral("expected a number"));
            // Negative factors are allowed. The limit keeps toFixed in range: 1000 * 65536 =
            // 65536000.
            if (std::fabs(a[i].toDouble()) > 1000) return fail(item(sw, i), QStringLiteral("out of range -1000..1000"));
        }
        p->hScale = toFixed(a[0].toDouble());
        p->vScale = toFixed(a[1].toDouble());
    }
    if (!number(o, where, "angle", -360, 360, &d)) return false;
    p->angle = toFixed(d.value_or(0));
    return true;
}

// Checks the references between boxes, layers and the selection once the whole layout is read. It
// keeps pointers into the spreads' box vectors, so nothing may add or remove boxes while it runs.
bool Parser::crossCheck(Layout* l, const QString& where) {
    // Every box of the layout in file order, and its index by id.
    struct At {
        Box* box;
        bool master;
        size_t spread, index;
    };
    std::vector<At> order;
    std::unordered_map<xtboxid, size_t> byId;
    for (int master = 1; master >= 0; --master) {
        std::vector<Spread>& list = master ? l->masterSpreads : l->spreads;
        for (size_t s = 0; s < list.size(); ++s)
            for (size_t b = 0; b < list[s].boxes.size(); ++b) {
                // The index, not the pointer, is stored because the group check below keeps its
                // state by position in `order`.
                byId.emplace(list[s].boxes[b].id, order.size());
                order.push_back(At{&list[s].boxes[b], master == 1, s, b});
            }
    }
    const auto whereOf = [&](const At& at, const char* key) {
        const QString spread = item(sub(where, at.master ? "masterSpreads" : "spreads"), qsizetype(at.spread));
        return sub(item(sub(spread, "boxes"), qsizetype(at.index)), key);
    };
    // Searches this layout only, so a reference to a box of another layout fails as unknown.
    const auto boxOf = [&](xtboxid id) -> const Box* {
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : order[it->second].box;
    };
    // Looks at each box's references on their own. This pass must come before the chain check,
    // which relies on each non-zero group being a known box.
    for (const At& at : order) {
        const Box& b = *at.box;
        if (b.layer != 0) {
            bool known = false;
            for (const Layer& layer : l->layers) known = known || layer.id == b.layer;
            if (!known) return fail(whereOf(at, "layer"), QStringLiteral("unknown layer %1").arg(b.layer));
        }
        if (b.group != 0) {
            const Box* g = boxOf(b.group);
            if (!g)
                return fail(whereOf(at, "group"),
                            QStringLiteral("unknown group %1 (no such box in this layout)").arg(b.group));
            if (g->kind != BoxKind::Group)
                return fail(whereOf(at, "group"), QStringLiteral("box %1 is not a group").arg(b.group));
        }
        if (b.shadowOf != 0) {
            if (b.shadowOf == b.id)
                return fail(whereOf(at, "shadowOf"), QStringLiteral("a box cannot be its own shadow"));
            if (!boxOf(b.shadowOf))
                return fail(whereOf(at, "shadowOf"),
                            QStringLiteral("unknown box %1 (no such box in this layout)").arg(b.shadowOf));
        }
    }
    // Group chains must end: 1 = on the chain being followed, 2 = known to end.
    std::vector<uint8_t> state(order.size(), 0);
    // Follows each box up through its groups until it meets a box without a group or one already
    // marked. For box 5 in group 6 in group 7 the first walk marks all three, and the walks from 6
    // and 7 stop at once. Each box joins a chain only once, so long nestings do not multiply the
    // work.
    for (size_t i = 0; i < order.size(); ++i) {
        std::vector<size_t> chain;
        size_t cur = i;
        bool more = true;
        while (more && state[cur] == 0) {
            state[cur] = 1;
            chain.push_back(cur);
            const xtboxid parent = order[cur].box->group;
            more = parent != 0;
            // at() cannot fail here: the pass above has returned already if a group was unknown.
            if (more) cur = byId.at(parent);
        }
        // `more` is needed because a chain that ended properly also leaves cur on a box marked 1.
        // Only with a parent still to follow does the 1 mean a return into this chain: with 5 in 6
        // and 6 in 5, the walk goes 5, 6 and meets 5 again.
        if (more && state[cur] == 1)
            return fail(whereOf(order[chain.back()], "group"),
                        QStringLiteral("the group chain loops back to box %1").arg(order[cur].box->id));
        // The whole chain is now known to end, so later walks may stop at any of its boxes.
        for (size_t c : chain) state[c] = 2;
    }
    if (l->selection != 0 && !boxOf(l->selection))
        return fail(sub(where, "selection"), QStringLiteral("no box %1 in this layout").arg(l->selection));
    return true;
}

// The order is the one Parser::rect expects: top, left, bottom, right.
QJsonArray rectJson(const XTFixedRect& r) {
    return QJsonArray{fromFixed(r.top), fromFixed(r.left), fromFixed(r.bottom), fromFixed(r.right)};
}

// Leaves out fields whose zero or empty value means unknown or none. An omitted path matters most,
// as the parser refuses a path on a nodisk picture, even an empty one.
QJsonObject pictureJson(const Picture& p) {
    QJsonObject o;
    switch (p.source) {
        case PictureSource::Disk:
            o[QLatin1String("source")] = QStringLiteral("disk");
            break;
        case PictureSource::Embedded:
            o[QLatin1String("source")] = QStringLiteral("embedded");
            break;
        case PictureSource::NoDisk:
            o[QLatin1String("source")] = QStringLiteral("nodisk");
            break;
    }
    if (!p.path.isEmpty()) o[QLatin1String("path")] = p.path;
    // Date and size are written even when 0. If they were left out, the next read would take the
    // file's present values instead, and a changed or once missing picture would pass as
    // unmodified.
    o[QLatin1String("storedDate")] = double(p.storedDate);
    o[QLatin1String("storedSize")] = double(p.storedSize);
    if (p.fileType != 0) o[QLatin1String("fileType")] = fourCCToText(p.fileType);
    if (p.colorModel != 0) o[QLatin1String("colorModel")] = fourCCToText(p.colorModel);
    if (p.resolution != 0) o[QLatin1String("resolution")] = p.resolution;
    o[QLatin1String("bounds")] = rectJson(p.bounds);
    o[QLatin1String("scale")] = QJsonArray{fromFixed(p.hScale), fromFixed(p.vScale)};
    o[QLatin1String("angle")] = fromFixed(p.angle);
    return o;
}

// Writes one box so that Parser::box accepts it again. Profile and picture appear only when the
// box has them, so an empty picture box stays empty.
QJsonObject boxJson(const Box& b, bool master) {
    QJsonObject o;
    o[QLatin1String("id")] = double(b.id);
    o[QLatin1String("kind")] = b.kind == BoxKind::Picture ? QStringLiteral("picture")
                               : b.kind == BoxKind::Group ? QStringLiteral("group")
                                                          : QStringLiteral("text");
    // The parser refuses both page fields on a master-spread box.
    if (!master) {
        o[QLatin1String("page")] = b.page;
        o[QLatin1String("ownerPage")] = b.ownerPage;
    }
    o[QLatin1String("bounds")] = rectJson(b.bounds);
    // Layer 0 must not be written, since the parser takes layers from 1 up.
    if (b.layer != 0) o[QLatin1String("layer")] = b.layer;
    if (b.group != 0) o[QLatin1String("group")] = double(b.group);
    if (b.shadowOf != 0) o[QLatin1String("shadowOf")] = double(b.shadowOf);
    o[QLatin1String("suppressPrint")] = b.suppressPrint;
    if (b.profile)
        o[QLatin1String("profile")] = QJsonObject{{QLatin1String("name1"), b.profile->name1},
                                                  {QLatin1String("name2"), b.profile->name2},
                                                  {QLatin1String("flags"), b.profile->flags}};
    if (b.picture) o[QLatin1String("picture")] = pictureJson(*b.picture);
    return o;
}

QJsonArray spreadsJson(const std::vector<Spread>& spreads, bool master) {
    QJsonArray list;
    for (const Spread& s : spreads) {
        QJsonObject so;
        if (!master) so[QLatin1String("pages")] = s.pages;
        QJsonArray boxes;
        // The array order is the host's box order, which Model::nextBox walks, so it must be kept.
        for (const Box& b : s.boxes) boxes.append(boxJson(b, master));
        so[QLatin1String("boxes")] = boxes;
        list.append(so);
    }
    return list;
}

}  // namespace

// Takes the highest byte first: 0x4A504547 becomes "JPEG".
QString fourCCToText(uint32_t code) {
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8) s += QChar(char16_t((code >> shift) & 0xFF));
    return s;
}

// Reverses fourCCToText for printable ASCII. A space counts, so "PDF " passes, while "PDF" fails
// for its length. On failure *out is left alone.
bool fourCCFromText(const QString& text, uint32_t* out) {
    if (text.size() != 4) return false;
    uint32_t code = 0;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
        code = code << 8 | c.unicode();
    }
    *out = code;
    return true;
}

// Returns false with a message if `error` is not null; *out then keeps its old content, because
// parsing fills a local Project.
bool parseProject(const QByteArray& json, Project* out, QString* error) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        // Clamped so that the loop below cannot index past the data, whatever offset the JSON
        // reader reports.
        const qsizetype offset = std::clamp<qsizetype>(pe.offset, 0, json.size());
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < offset; ++i)
            if (json[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        if (error)
            *error =
                QStringLiteral("line %1, column %2: %3").arg(line).arg(offset - lineStart + 1).arg(pe.errorString());
        return false;
    }
    if (!doc.isObject()) {
        if (error) *error = QStringLiteral("the document: expected a JSON object");
        return false;
    }
    Parser parser;
    Project project;
    if (!parser.project(doc.object(), &project)) {
        if (error) *error = parser.error;
        return false;
    }
    *out = std::move(project);
    return true;
}

// Writes what parseProject reads. Project and layout names are optional, so an absent name stays
// absent, while an empty one is written as such.
QByteArray serializeProject(const Project& project) {
    QJsonObject root;
    root[QLatin1String("format")] = QLatin1String(kFormat);
    root[QLatin1String("version")] = 1;
    if (project.name) root[QLatin1String("name")] = *project.name;
    QJsonArray layouts;
    for (const Layout& l : project.layouts) {
        QJsonObject lo;
        if (l.name) lo[QLatin1String("name")] = *l.name;
        lo[QLatin1String("horizontalUnit")] = l.horizontalUnit;
        lo[QLatin1String("verticalUnit")] = l.verticalUnit;
        lo[QLatin1String("masterDisplay")] = l.masterDisplay;
        QJsonArray layers;
        // The order of layers carries meaning: boxes without a layer of their own belong to the
        // first.
        for (const Layer& layer : l.layers) {
            QJsonObject lj{{QLatin1String("id"), layer.id}};
            if (!layer.name.isEmpty()) lj[QLatin1String("name")] = layer.name;
            layers.append(lj);
        }
        lo[QLatin1String("layers")] = layers;
        lo[QLatin1String("masterSpreads")] = spreadsJson(l.masterSpreads, true);
        lo[QLatin1String("spreads")] = spreadsJson(l.spreads, false);
        // A selection of 0 is written out too, and the parser reads it as nothing selected.
        lo[QLatin1String("selection")] = double(l.selection);
        layouts.append(lo);
    }
    root[QLatin1String("layouts")] = layouts;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool readProjectFile(const QString& path, Project* out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return false;
    }
    // Tested before readAll, so an oversized file is not loaded into memory first.
    if (file.size() > kMaxFileBytes) {
        if (error) *error = QStringLiteral("%1: larger than 1 GiB").arg(path);
        return false;
    }
    QString why;
    // parseProject knows no file name, so the path is put in front of its message here.
    if (!parseProject(file.readAll(), out, &why)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}

bool writeProjectFile(const Project& project, const QString& path, QString* error) {
    // QSaveFile writes to a temporary file and puts it in place of the target at commit. Until
    // then an existing project file keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray json = serializeProject(project);
    // After a short write commit is not reached, and the file object discards the temporary file
    // when it goes out of scope. commit also reports write errors that came up only later, so its
    // result has to be checked.
    if (file.write(json) != json.size() || !file.commit()) {
        if (error) *error = QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace xthost
