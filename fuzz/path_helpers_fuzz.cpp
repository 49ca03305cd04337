// Feeds arbitrary bytes to the path-style helpers, read both as UTF-8 and as
// Latin-1, against a fixed volume table. Every call must return; a
// conversion that succeeds must convert back to a path naming the same place.

#include "platform/PathStyles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const platform::VolumeTable& volumes() {
    static const platform::VolumeTable table = {
        {"Linux", "/"},
        {"USB", "/media/ann/USB"},
        {"Nested", "/media/ann/USB/inner"},
        {"Work:Disk", "/mnt/work"},
    };
    return table;
}

void exercise(const QString& text) {
    using namespace platform;
    const QString colon = posixToColonPath(text, volumes());
    const QString posix = colonToPosixPath(text, volumes());
    isPosixPathSource(text);
    volumeNameOfColonPath(text);
    parentFolderName(text);

    // A colon path we made must lead back to a path that converts to it again.
    if (!colon.isEmpty()) {
        const QString back = colonToPosixPath(colon, volumes());
        if (back.isEmpty() || posixToColonPath(back, volumes()) != colon) std::abort();
    }
    if (!posix.isEmpty()) posixToColonPath(posix, volumes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    exercise(QString::fromUtf8(chars, length));
    exercise(QString::fromLatin1(chars, length));
    return 0;
}
