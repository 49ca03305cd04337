/*
 * Builds an EPS file from three in-memory pieces. The body block is generated once and written
 * repeatedly between one header and one trailer, so the file grows by exactly 1 MiB a step.
 */
#include "bench/EpsBenchSupport.h"

#include <QByteArray>
#include <QFile>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QByteArray header() {
    return "%!PS-Adobe-3.0 EPSF-3.0\n"
           "%%Creator: Lumora bench\n"
           "%%BoundingBox: 0 0 612 792\n"
           "%%DocumentFonts: (atend)\n"
           "%%DocumentCustomColors: (PANTONE 185 C)\n"
           "%%+ (PANTONE 300 C)\n"
           "%%EndComments\n"
           "%%BeginProlog\n/bd { bind def } bind def\n%%EndProlog\n"
           "%ADOBeginSubsetFont: MinionPro-Regular Initial\n"
           "%ADOEndSubsetFont\n";
}

QByteArray trailer() {
    return "%%Trailer\n%%DocumentFonts: Helvetica\n%%+ Courier\n%%EOF\n";
}

// 1 MiB of body: hex image rows, with a PostScript comment now and then as
// real files have between image blocks.
QByteArray bodyBlock() {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray block;
    block.reserve(kMiB);
    unsigned seed = 12345;
    int row = 0;
    // Stopping 200 bytes short leaves room for the longest append, a 79-byte row, so the padding
    // count below stays positive and the block ends at exactly kMiB.
    while (block.size() < kMiB - 200) {
        if (++row % 512 == 0) {
            block += "% block boundary\ngsave 1 1 scale grestore\n";
            continue;
        }
        for (int i = 0; i < 78; ++i) {
            // The fixed seed gives the same bytes on every run, and unsigned overflow wraps by
            // definition.
            seed = seed * 1103515245u + 12345u;
            block += hex[(seed >> 16) & 15];
        }
        block += '\n';
    }
    block += QByteArray(kMiB - block.size() - 1, ' ');
    block += '\n';
    return block;
}

}  // namespace

bool makeLargeEps(const QString& path, int megabytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray block = bodyBlock();
    bool ok = file.write(header()) >= 0;
    for (int i = 0; ok && i < megabytes; ++i) ok = file.write(block) == block.size();
    ok = ok && file.write(trailer()) >= 0;
    // Flushing here lets a failure to write out buffered data reach the caller.
    return ok && file.flush();
}
