// Feeds arbitrary bytes to the EPS comment parser: it must never crash, read
// out of bounds or hang, what it reports must hold together, and a streamed
// scan in small windows must find the markers a whole scan finds.
#include "core/eps/EpsReader.h"
#include "core/eps/EpsTextScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void checkChunkedScan(std::string_view text, std::size_t chunk) {
    eps::MarkerScanner scanner;
    std::string held;
    std::size_t offset = 0;
    for (std::size_t next = 0;; next += chunk) {
        const bool atEnd = next >= text.size();
        if (!atEnd) held += text.substr(next, chunk);
        const std::size_t scanned = scanner.scan(held, offset, atEnd);
        if (atEnd) break;
        held.erase(0, scanned);
        offset += scanned;
    }
    const eps::MarkerIndex whole = eps::indexMarkers(text);
    if (scanner.index().first != whole.first || scanner.index().second != whole.second ||
        scanner.index().subsetFonts != whole.subsetFonts)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0) checkChunkedScan(bytes, 1 + data[0] % 48);

    const auto facts = parseEpsBytes(bytes);
    if (!facts) return 0;
    if (facts->hasImageDataInfo &&
        (facts->postScriptFonts.found || facts->customColors.found || facts->embeddedFonts.found))
        std::abort();  // image data ends the reading before the lists
    if (facts->postScriptFonts.count() > 101 || facts->customColors.count() > 101)
        std::abort();  // first line plus at most 100 continuation lines
    const EpsResolution r = epsResolution(*facts, 100.0f, 50.0f, 72L);
    if (r.hasEffectiveResolution && !r.hasResolution) std::abort();
    return 0;
}
