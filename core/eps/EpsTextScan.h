#pragma once

// The one full pass the EPS reader makes over a file: the 7-bit ASCII check
// and the positions of the comment markers. It runs over the whole text at
// once or over consecutive chunks, so a large file can stream through a small
// buffer and only the pages around the markers are touched afterwards.

#include "core/eps/EpsReader.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace eps {

// Every marker starts with a single '%', so it also matches the usual "%%"
// comment and never overlaps itself.
enum Marker { BoundingBox, ImageData, DocumentFonts, CustomColors, SubsetFont, MarkerCount };
inline constexpr std::array<std::string_view, MarkerCount> kMarkers = {
    "%BoundingBox:", "%ImageData:", "%DocumentFonts:", "%DocumentCustomColors:", "%ADOBeginSubsetFont:"};
inline constexpr std::size_t kLongestMarker = 22;
inline constexpr std::size_t kNotFound = std::string_view::npos;

bool isPureAscii(std::string_view text);

// Where the markers are. A marker's first "piece" of text runs from the end of
// its first occurrence to the start of its second; subset-font comments are
// read one by one, so all of theirs are kept.
struct MarkerIndex {
    MarkerIndex() {
        first.fill(kNotFound);
        second.fill(kNotFound);
    }
    std::array<std::size_t, MarkerCount> first;
    std::array<std::size_t, MarkerCount> second;
    std::vector<std::size_t> subsetFonts;
};

class MarkerScanner {
public:
    // Scans `window`, which starts at absolute offset `base`. Unless `atEnd`,
    // a '%' too close to the window's end to be judged is left for the next
    // window; the result is how many bytes of this one were fully scanned.
    std::size_t scan(std::string_view window, std::size_t base, bool atEnd);

    const MarkerIndex& index() const { return index_; }

private:
    MarkerIndex index_;
};

MarkerIndex indexMarkers(std::string_view text);

// Reads the comments at the indexed markers of text already found to be ASCII.
EpsFacts parseComments(std::string_view text, const MarkerIndex& index);

}  // namespace eps
