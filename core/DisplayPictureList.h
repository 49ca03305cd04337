// The display list's entries, in display order. An entry refers to a record
// of the full list, so that the walk, the filters and the sorting never copy
// one: the browser reads and changes the full list's record itself (its
// hilited flag is the browser's selection). An entry may instead hold a
// record of its own, when one is handed in from elsewhere.
//
// The entries refer to full-list records by index: whatever replaces or
// shortens the full list empties or rebuilds this list as well (the walk and
// DisposePictureListsInMemory do). A copy of the list holds copies of the
// records, so it never depends on the full list. Main thread only.
#pragma once

#include "core/PicInfo.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

class DisplayPictureList {
    template <typename List, typename Record>
    class Iterator;

public:
    using iterator = Iterator<DisplayPictureList, PicInfo>;
    using const_iterator = Iterator<const DisplayPictureList, const PicInfo>;

    DisplayPictureList() = default;
    // Entries holding copies of these records.
    DisplayPictureList(std::initializer_list<PicInfo> records);
    DisplayPictureList(const std::vector<PicInfo>& records);
    DisplayPictureList(const DisplayPictureList& other);
    DisplayPictureList& operator=(const DisplayPictureList& other);
    DisplayPictureList(DisplayPictureList&&) noexcept = default;
    DisplayPictureList& operator=(DisplayPictureList&&) noexcept = default;
    ~DisplayPictureList() = default;
    // Copies of the records, in display order.
    operator std::vector<PicInfo>() const;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    PicInfo& operator[](size_t i) { return record(entries_[i]); }
    const PicInfo& operator[](size_t i) const { return record(entries_[i]); }
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    void clear();
    void reserve(size_t n) { entries_.reserve(n); }
    // Empties the list; the references appended next are to records of `full`.
    void referTo(std::vector<PicInfo>& full);
    // Appends an entry that refers to record `fullIndex` of the list given to referTo.
    void appendReference(size_t fullIndex) { entries_.push_back(Entry{fullIndex, nullptr}); }
    // Appends an entry holding a copy of `record`.
    void push_back(const PicInfo& record);
    // Entry i holds a copy of `record` from now on, unless it already is that record.
    void replace(size_t i, const PicInfo& record);
    // Keeps the entries whose record `keep` accepts, judged in order.
    template <typename Keep>
    void keepIf(Keep keep);
    // Entry i becomes the entry that stood at order[i]; `order` is a
    // permutation of the first order.size() indexes.
    void reorder(const std::vector<long>& order);

private:
    struct Entry {
        size_t fullIndex = 0;
        std::unique_ptr<PicInfo> own;  // the entry's own record; none: it refers to the full list
    };
    PicInfo& record(const Entry& entry) const { return entry.own ? *entry.own : (*full_)[entry.fullIndex]; }

    std::vector<PicInfo>* full_ = nullptr;
    std::vector<Entry> entries_;
};

// Random access over the records, as over a vector's. Assigning through it
// writes into the record, so it never sorts or moves entries: reorder() does.
template <typename List, typename Record>
class DisplayPictureList::Iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = PicInfo;
    using difference_type = std::ptrdiff_t;
    using pointer = Record*;
    using reference = Record&;

    Iterator() = default;
    Iterator(List* list, size_t index) : list_(list), index_(index) {}
    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    reference operator[](difference_type n) const { return (*list_)[size_t(difference_type(index_) + n)]; }
    Iterator& operator++() { return ++index_, *this; }
    Iterator operator++(int) { return Iterator(list_, index_++); }
    Iterator& operator--() { return --index_, *this; }
    Iterator operator--(int) { return Iterator(list_, index_--); }
    Iterator& operator+=(difference_type n) { return index_ = size_t(difference_type(index_) + n), *this; }
    Iterator& operator-=(difference_type n) { return *this += -n; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
        return difference_type(a.index_) - difference_type(b.index_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

private:
    List* list_ = nullptr;
    size_t index_ = 0;
};

inline DisplayPictureList::iterator DisplayPictureList::begin() {
    return iterator(this, 0);
}
inline DisplayPictureList::iterator DisplayPictureList::end() {
    return iterator(this, entries_.size());
}
inline DisplayPictureList::const_iterator DisplayPictureList::begin() const {
    return const_iterator(this, 0);
}
inline DisplayPictureList::const_iterator DisplayPictureList::end() const {
    return const_iterator(this, entries_.size());
}

template <typename Keep>
void DisplayPictureList::keepIf(Keep keep) {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!keep(record(entries_[i]))) continue;
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.resize(kept);
}
