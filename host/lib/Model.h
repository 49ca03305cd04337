// The stand-in host's layout model: one open project with its layouts,
// spreads, pages, boxes, pictures and layers. The project file format
// (docs/PROJECT_FORMAT.md) maps one to one onto these structs.
#pragma once

#include <xt/xtapi.h>

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace xthost {

// Seconds from 1904-01-01 to 1970-01-01 (UTC).
inline constexpr int64_t kSeconds1904To1970 = 2082844800;

enum class BoxKind : uint8_t { Picture, Text, Group };

// Where a picture's data lives. The values are the pictures group's source kinds.
enum class PictureSource : int16_t { Disk = 0, Embedded = 1, NoDisk = XT_SOURCE_NO_DISK_FILE };

struct Picture {
    QString path;  // absolute; empty for a picture with no disk file
    PictureSource source = PictureSource::Disk;
    int64_t storedDate = 0;    // seconds since 1904-01-01 UTC
    int64_t storedSize = 0;    // bytes
    uint32_t fileType = 0;     // four-character code; 0 = unknown
    uint32_t colorModel = 0;   // four-character code; 0 = none
    double resolution = 0;     // dpi; 0 = unknown
    XTFixedRect bounds{};      // the picture's bounds (16.16 points)
    XTFixed hScale = 0x10000;  // 1.0 = 100 %
    XTFixed vScale = 0x10000;
    XTFixed angle = 0;  // degrees
};

struct ProfileRecord {
    QString name1;
    QString name2;
    uint8_t flags = 0;  // bit of value 4: the second name applies
};

struct Box {
    xtboxid id = 0;
    BoxKind kind = BoxKind::Text;
    int16_t page = 0;       // 0 on a master spread; >= XT_PASTEBOARD_PAGE on the pasteboard
    int16_t ownerPage = 0;  // the page a pasteboard box belongs to (0 otherwise)
    XTFixedRect bounds{};   // 16.16 points
    XTLayerId layer = 0;    // 0 = none given (the layout's first layer)
    xtboxid group = 0;      // the group box that holds it; 0 none
    xtboxid shadowOf = 0;   // a drop-shadow copy of that box; 0 none
    bool suppressPrint = false;
    std::optional<ProfileRecord> profile;
    std::optional<Picture> picture;  // picture boxes only; absent = empty box

    bool isPasteboard() const { return page >= XT_PASTEBOARD_PAGE; }
    bool isShadowCopy() const { return shadowOf != 0; }
};

struct Spread {
    int16_t pages = 0;       // 0 for a master spread
    std::vector<Box> boxes;  // in the host's box order
};

struct Layer {
    XTLayerId id = 0;
    QString name;  // empty = a layer without a name
};

struct Layout {
    std::optional<QString> name;
    uint8_t horizontalUnit = XT_UNIT_INCHES;
    uint8_t verticalUnit = XT_UNIT_INCHES;
    bool masterDisplay = false;  // the view shows master pages
    std::vector<Layer> layers;
    std::vector<Spread> masterSpreads;  // numbered 3, 4, ...
    std::vector<Spread> spreads;        // numbered 1, 2, ...
    xtboxid selection = 0;              // selected box or group; 0 none
};

struct Project {
    std::optional<QString> name;
    std::vector<Layout> layouts;
};

// Number of the first master spread.
inline constexpr int kFirstMasterSpread = 3;

// Where a box sits in the project.
struct BoxPlace {
    int layout = -1;
    bool master = false;
    int spread = -1;  // index into masterSpreads or spreads
    int index = -1;   // index into that spread's boxes
};

// What the file system says about a file.
struct FileFacts {
    bool exists = false;  // a regular file
    int64_t size = 0;
    int64_t date = 0;  // modification, seconds since 1904 (whole seconds)
};
FileFacts fileFacts(const QString& path);

// The facts of the files one pass over many pictures looks at (the summary
// of a layout), each file looked at once.
class FileFactsCache {
public:
    const FileFacts& of(const QString& path);

private:
    QHash<QString, FileFacts> facts_;
};

// A picture's status from its file: XT_PICT_MISSING when the file is gone,
// XT_PICT_MODIFIED when its date or size differ from the stored ones,
// XT_PICT_EMBEDDED for an embedded picture, else XT_PICT_OK.
int16_t pictureStatus(const Picture& picture);
// The same with the file's facts from `files`.
int16_t pictureStatus(const Picture& picture, FileFactsCache& files);

class Model {
public:
    bool hasProject() const { return project_.has_value(); }
    // Replaces the open project (its first layout becomes current). `path` is
    // the project's file; empty for a project that was never saved.
    void setProject(Project project, const QString& path);
    void clear();

    Project& project() { return *project_; }
    const Project& project() const { return *project_; }
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    // Whether the project changed (a box's record, picture or layer) since it
    // was opened or last saved.
    bool hasUnsavedChanges() const { return unsaved_; }
    void markChanged() { unsaved_ = project_.has_value(); }
    void markSaved() { unsaved_ = false; }

    // The current layout's index; -1 without a project.
    int currentLayout() const { return hasProject() ? current_ : -1; }
    bool setCurrentLayout(int index);
    int layoutCount() const { return hasProject() ? int(project_->layouts.size()) : 0; }
    Layout* layout(int index);
    const Layout* layout(int index) const;

    // Boxes by id, in constant time.
    Box* box(xtboxid id);
    const Box* box(xtboxid id) const;
    const BoxPlace* place(xtboxid id) const;
    size_t boxCount() const { return places_.size(); }
    // The box after `id` in its spread; 0 after the last.
    xtboxid nextBox(xtboxid id) const;
    // The first box of a spread (index into masterSpreads or spreads); 0 when none.
    xtboxid firstBox(int layout, bool master, int spreadIndex) const;
    // Rebuilds the id index and page table; call after changing boxes or spreads.
    void reindex();

    // Pages and spreads of a layout.
    int pageCount(int layout) const;
    // The 1-based spread that holds a page; 0 when there is no such page.
    int spreadOfPage(int layout, int page) const;
    // The layer a box lies on: its own, else the layout's first layer; 0 when the layout has none.
    XTLayerId layerOf(const Box& box) const;

private:
    std::optional<Project> project_;
    QString path_;
    bool unsaved_ = false;
    int current_ = 0;
    std::unordered_map<xtboxid, BoxPlace> places_;
    std::vector<std::vector<int16_t>> pageSpread_;  // per layout: page - 1 -> 1-based spread
};

}  // namespace xthost
