/*
 * Keeps one open project and answers lookups on it by box id, page and layout. setProject stores
 * the project and ends in reindex, which walks the spreads and fills two tables: box id to
 * position, and page to spread. The lookups take a position from these tables and index straight
 * into the project's vectors, so boxes or spreads changed without a reindex leave the tables
 * pointing at the wrong elements. Picture status stands apart: it compares a file's present date
 * and size with the stored ones.
 */
#include "Model.h"

#include <QFile>

#include <sys/stat.h>

namespace xthost {

FileFacts fileFacts(const QString& path) {
    FileFacts facts;
    if (path.isEmpty()) return facts;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as that file. A directory or
    // a failed call leaves exists false, with size and date 0.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return facts;
    facts.exists = true;
    facts.size = int64_t(st.st_size);
    facts.date = int64_t(st.st_mtim.tv_sec) + kSeconds1904To1970;
    return facts;
}

const FileFacts& FileFactsCache::of(const QString& path) {
    auto it = facts_.constFind(path);
    // A missing file is stored too, so it is looked at once as well. The returned reference points
    // into the hash: use it before the next call, which may insert and move entries.
    if (it == facts_.constEnd()) it = facts_.insert(path, fileFacts(path));
    return *it;
}

namespace {

template <typename Facts>
int16_t statusFrom(const Picture& picture, Facts facts) {
    switch (picture.source) {
        case PictureSource::Embedded:
            return XT_PICT_EMBEDDED;
        case PictureSource::NoDisk:
            return XT_PICT_OK;
        case PictureSource::Disk:
            break;
    }
    // One caller's functor returns a value, the other a reference into the cache; the const
    // reference binds to both and keeps the temporary alive.
    const FileFacts& file = facts(picture.path);
    if (!file.exists) return XT_PICT_MISSING;
    // An older date counts as modified too, since the test is for difference, not order.
    if (file.date != picture.storedDate || file.size != picture.storedSize) return XT_PICT_MODIFIED;
    return XT_PICT_OK;
}

}  // namespace

int16_t pictureStatus(const Picture& picture) {
    return statusFrom(picture, [](const QString& path) { return fileFacts(path); });
}

int16_t pictureStatus(const Picture& picture, FileFactsCache& files) {
    return statusFrom(picture, [&files](const QString& path) -> const FileFacts& { return files.of(path); });
}

void Model::setProject(Project project, const QString& path) {
    project_ = std::move(project);
    path_ = path;
    unsaved_ = false;
    current_ = 0;
    reindex();
}

void Model::clear() {
    project_.reset();
    path_.clear();
    unsaved_ = false;
    current_ = 0;
    places_.clear();
    pageSpread_.clear();
}

bool Model::setCurrentLayout(int index) {
    if (!hasProject() || index < 0 || index >= layoutCount()) return false;
    current_ = index;
    return true;
}

Layout* Model::layout(int index) {
    if (!hasProject() || index < 0 || index >= layoutCount()) return nullptr;
    return &project_->layouts[size_t(index)];
}

const Layout* Model::layout(int index) const {
    return const_cast<Model*>(this)->layout(index);
}

const BoxPlace* Model::place(xtboxid id) const {
    const auto it = places_.find(id);
    return it == places_.end() ? nullptr : &it->second;
}

Box* Model::box(xtboxid id) {
    const BoxPlace* p = place(id);
    if (!p) return nullptr;
    Layout& l = project_->layouts[size_t(p->layout)];
    Spread& s = p->master ? l.masterSpreads[size_t(p->spread)] : l.spreads[size_t(p->spread)];
    return &s.boxes[size_t(p->index)];
}

const Box* Model::box(xtboxid id) const {
    return const_cast<Model*>(this)->box(id);
}

// Stays within the spread and does not go on to the next one. An unknown id also gives 0, just
// like the last box.
xtboxid Model::nextBox(xtboxid id) const {
    const BoxPlace* p = place(id);
    if (!p) return 0;
    const Layout& l = project_->layouts[size_t(p->layout)];
    const Spread& s = p->master ? l.masterSpreads[size_t(p->spread)] : l.spreads[size_t(p->spread)];
    const size_t next = size_t(p->index) + 1;
    return next < s.boxes.size() ? s.boxes[next].id : 0;
}

xtboxid Model::firstBox(int layoutIndex, bool master, int spreadIndex) const {
    const Layout* l = layout(layoutIndex);
    if (!l) return 0;
    const std::vector<Spread>& spreads = master ? l->masterSpreads : l->spreads;
    if (spreadIndex < 0 || size_t(spreadIndex) >= spreads.size()) return 0;
    const Spread& s = spreads[size_t(spreadIndex)];
    return s.boxes.empty() ? 0 : s.boxes.front().id;
}

void Model::reindex() {
    places_.clear();
    pageSpread_.clear();
    if (!hasProject()) return;
    size_t total = 0;
    for (const Layout& l : project_->layouts) {
        for (const Spread& s : l.masterSpreads) total += s.boxes.size();
        for (const Spread& s : l.spreads) total += s.boxes.size();
    }
    places_.reserve(total);
    // Each layout gets an entry, even one without pages, so pageCount and spreadOfPage can index
    // by any valid layout.
    pageSpread_.resize(project_->layouts.size());
    for (size_t li = 0; li < project_->layouts.size(); ++li) {
        const Layout& l = project_->layouts[li];
        for (int master = 1; master >= 0; --master) {
            const std::vector<Spread>& spreads = master ? l.masterSpreads : l.spreads;
            for (size_t si = 0; si < spreads.size(); ++si)
                for (size_t bi = 0; bi < spreads[si].boxes.size(); ++bi)
                    places_[spreads[si].boxes[bi].id] = BoxPlace{int(li), master == 1, int(si), int(bi)};
        }
        // Spreads of 1, 2 and 2 pages give {1, 2, 2, 3, 3}: page 3 is at index 2 and lies on
        // spread 2.
        std::vector<int16_t>& pages = pageSpread_[li];
        for (size_t si = 0; si < l.spreads.size(); ++si)
            for (int p = 0; p < l.spreads[si].pages; ++p) pages.push_back(int16_t(si + 1));
    }
}

int Model::pageCount(int layoutIndex) const {
    if (!layout(layoutIndex)) return 0;
    return int(pageSpread_[size_t(layoutIndex)].size());
}

int Model::spreadOfPage(int layoutIndex, int page) const {
    if (!layout(layoutIndex)) return 0;
    const std::vector<int16_t>& pages = pageSpread_[size_t(layoutIndex)];
    if (page < 1 || size_t(page) > pages.size()) return 0;
    return pages[size_t(page - 1)];
}

// A box that names no layer and is not in the index gives 0, because its layout cannot be found.
XTLayerId Model::layerOf(const Box& b) const {
    if (b.layer != 0) return b.layer;
    const BoxPlace* p = place(b.id);
    if (!p) return 0;
    const Layout& l = project_->layouts[size_t(p->layout)];
    return l.layers.empty() ? 0 : l.layers.front().id;
}

}  // namespace xthost
