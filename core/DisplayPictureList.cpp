/*
 * Implements the operations that decide whether an entry refers to the full list or owns its
 * record. Copying turns references into owned records, while moving and reordering leave each
 * entry's kind as it was.
 */
#include "core/DisplayPictureList.h"

DisplayPictureList::DisplayPictureList(std::initializer_list<PicInfo> records) {
    entries_.reserve(records.size());
    for (const PicInfo& r : records) push_back(r);
}

DisplayPictureList::DisplayPictureList(const std::vector<PicInfo>& records) {
    entries_.reserve(records.size());
    for (const PicInfo& r : records) push_back(r);
}

DisplayPictureList::DisplayPictureList(const DisplayPictureList& other) {
    entries_.reserve(other.size());
    for (const Entry& entry : other.entries_) push_back(other.record(entry));
}

DisplayPictureList& DisplayPictureList::operator=(const DisplayPictureList& other) {
    // The copy is complete before the old entries go, and the move assignment then takes it over.
    if (this != &other) *this = DisplayPictureList(other);
    return *this;
}

DisplayPictureList::operator std::vector<PicInfo>() const {
    std::vector<PicInfo> records;
    records.reserve(entries_.size());
    for (const Entry& entry : entries_) records.push_back(record(entry));
    return records;
}

void DisplayPictureList::clear() {
    entries_.clear();
}

void DisplayPictureList::referTo(std::vector<PicInfo>& full) {
    entries_.clear();
    full_ = &full;
}

void DisplayPictureList::push_back(const PicInfo& record) {
    // The index 0 is never looked up, because an owned record takes precedence.
    entries_.push_back(Entry{0, std::make_unique<PicInfo>(record)});
}

void DisplayPictureList::replace(size_t i, const PicInfo& with) {
    Entry& entry = entries_[i];
    // Compares addresses, not contents. Replacing a referring entry gives it its own record and
    // leaves the full list's record unchanged.
    if (&record(entry) == &with) return;
    if (entry.own)
        *entry.own = with;
    else
        entry.own = std::make_unique<PicInfo>(with);
}

void DisplayPictureList::reorder(const std::vector<long>& order) {
    std::vector<Entry> moved;
    moved.reserve(order.size());
    // Order {2, 0, 1} turns A, B, C into C, A, B. A repeated index would pick up an entry already
    // moved from. Entries past order.size() stay in place.
    for (const long from : order) moved.push_back(std::move(entries_[size_t(from)]));
    std::move(moved.begin(), moved.end(), entries_.begin());
}
