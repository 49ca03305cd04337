/*
 * Turns the indexed comments of an EPS into EpsFacts and works out the image resolution from them.
 * The marker index says where each comment starts; the parser cuts the text from there to the next
 * occurrence of the same marker, then splits it into lines and fields. Usable image data ends the
 * parse before the font and colour lists are read. Text stays as views into the caller's bytes
 * until a name is copied into a QString, so those bytes must stay in place during the parse.
 */
#include "core/eps/EpsReader.h"
#include "core/eps/EpsTextScan.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using eps::kMarkers;
using eps::MarkerIndex;
constexpr auto npos = std::string_view::npos;
constexpr int kMaxContinuationLines = 100;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimIf(std::string_view s, auto predicate) {
    while (!s.empty() && predicate(s.front())) s.remove_prefix(1);
    while (!s.empty() && predicate(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trimSpace(std::string_view s) {
    return trimIf(s, isSpace);
}

std::string_view trimChars(std::string_view s, std::string_view chars) {
    return trimIf(s, [chars](char c) { return chars.find(c) != npos; });
}

// Walks the lines of one piece; CR, LF and CRLF each end a line.
class LineReader {
public:
    explicit LineReader(std::string_view piece) : rest_(piece) {}

    // A piece without a final line end still yields its remainder, and an empty piece yields one
    // empty line; the call after that returns false.
    bool next(std::string_view& line) {
        if (done_) return false;
        const std::size_t end = rest_.find_first_of("\r\n");
        if (end == npos) {
            line = rest_;
            done_ = true;
            return true;
        }
        line = rest_.substr(0, end);
        std::size_t skip = end + 1;
        if (rest_[end] == '\r' && skip < rest_.size() && rest_[skip] == '\n') ++skip;
        rest_.remove_prefix(skip);
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

std::vector<std::string_view> splitAtSpace(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        if (space == npos) return fields;
        line.remove_prefix(space + 1);
    }
}

// Reads an integer the lenient way: leading blanks, a sign, the digits up to
// the first other character ("612.5" is 612, "(atend)" is 0), saturating.
long leadingInteger(std::string_view s) {
    s = trimSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // Capping at 2147483648 after each digit keeps the next multiplication by ten far inside
        // long long, however many digits follow. The cap is one above INT_MAX so that a negative
        // number can still reach INT_MIN; the last line brings positive ones down to INT_MAX.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX + 1LL);
    }
    if (negative) return static_cast<long>(std::max<long long>(-value, INT_MIN));
    return static_cast<long>(std::min<long long>(value, INT_MAX));
}

QString toQString(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString colorModelForMode(long mode, long depth) {
    switch (mode) {
        case 1:
            return depth == 1 ? QStringLiteral("Bitmap") : QStringLiteral("Grayscale");
        case 2:
            return QStringLiteral("LAB Color");
        case 3:
            return QStringLiteral("RGB");
        case 4:
            return QStringLiteral("CMYK");
        case 5:
            return QStringLiteral("Multichannel");
        default:
            return QStringLiteral("Unknown");
    }
}

class CommentParser {
public:
    CommentParser(std::string_view text, const MarkerIndex& index) : text_(text), index_(index) {}

    EpsFacts parse() {
        readBoundingBox();
        if (readImageData()) return facts_;  // image data wins over the lists
        readFontList();
        readColorList();
        readSubsetFonts();
        return facts_;
    }

private:
    bool found(eps::Marker m) const { return index_.first[m] != eps::kNotFound; }

    // Text after the first occurrence of the marker up to its next one.
    std::string_view firstPiece(eps::Marker m) const {
        // The caller has checked found(m), as the start is computed from first[m] without a test.
        // With no second occurrence the piece runs to the end of the text.
        const std::size_t start = index_.first[m] + kMarkers[m].size();
        const std::size_t end = index_.second[m] == npos ? text_.size() : index_.second[m];
        return text_.substr(start, end - start);
    }

    static std::string_view firstLine(std::string_view piece) {
        std::string_view line;
        LineReader(piece).next(line);
        return trimSpace(line);
    }

    void readBoundingBox() {
        if (!found(eps::BoundingBox)) return;
        const auto fields = splitAtSpace(firstLine(firstPiece(eps::BoundingBox)));
        if (fields.size() < 4) return;  // "(atend)" or incomplete
        // Each corner loses its fraction before the subtraction: "10.7 20 298.9 500" gives 298 -
        // 10 = 288 wide and 480 high.
        facts_.width = leadingInteger(fields[2]) - leadingInteger(fields[0]);
        facts_.height = leadingInteger(fields[3]) - leadingInteger(fields[1]);
        facts_.hasDimensions = true;
    }

    bool readImageData() {
        if (!found(eps::ImageData)) return false;
        const auto f = splitAtSpace(firstLine(firstPiece(eps::ImageData)));
        // A short comment counts as absent, so parse() goes on to the font and colour lists.
        if (f.size() < 6) return false;
        facts_.hasImageDataInfo = true;
        // The line "1200 900 8 3 0 1" gives a pixel width of 1200, the model "RGB" from mode 3 and
        // the JPEG format from the final 0 and 1. The depth, here 8, matters only for mode 1.
        facts_.imagePixelWidth = leadingInteger(f[0]);
        if (leadingInteger(f[4]) == 0 && leadingInteger(f[5]) == 1)
            facts_.formatOverride = QStringLiteral("EPS JPEG Compressed");
        facts_.colorModel = colorModelForMode(leadingInteger(f[3]), leadingInteger(f[2]));
        return true;
    }

    // The first line is one entry as written; "%%+" lines continue the list.
    static void readList(std::string_view piece, EpsNameList& list, std::string_view extraTrim,
                         std::string_view deferred) {
        list.found = true;
        LineReader lines(piece);
        std::string_view line;
        lines.next(line);
        line = trimChars(trimSpace(line), extraTrim);
        if (!line.empty() && line != deferred) list.names.append(toQString(line));
        for (int i = 0; i < kMaxContinuationLines && lines.next(line); ++i) {
            line = trimSpace(line);
            if (!line.starts_with("%%+")) break;
            // For colours, "%%+ (Warm Red)" loses the prefix, then the blank, then the
            // parentheses, and leaves "Warm Red". The prefix has to go first because trimming
            // works only from the ends.
            line = trimChars(trimSpace(trimChars(line, "%+")), extraTrim);
            list.names.append(toQString(line));
        }
    }

    void readFontList() {
        if (found(eps::DocumentFonts)) readList(firstPiece(eps::DocumentFonts), facts_.postScriptFonts, {}, "(atend)");
    }

    void readColorList() {
        // The parentheses are trimmed before the comparison, so a deferred "(atend)" arrives as
        // "atend"; the font list trims none and compares with the full form.
        if (found(eps::CustomColors)) readList(firstPiece(eps::CustomColors), facts_.customColors, "()", "atend");
    }

    // Every subset-font comment marked "Initial" names one embedded font; the
    // others only add glyphs to a font already named.
    void readSubsetFonts() {
        const std::vector<std::size_t>& at = index_.subsetFonts;
        if (at.empty()) return;
        facts_.embeddedFonts.found = true;
        const std::size_t markerSize = kMarkers[eps::SubsetFont].size();
        for (std::size_t i = 0; i < at.size(); ++i) {
            const std::size_t start = at[i] + markerSize;
            const std::size_t end = i + 1 < at.size() ? at[i + 1] : text_.size();
            const std::string_view line = firstLine(text_.substr(start, end - start));
            if (line.empty()) break;
            const auto fields = splitAtSpace(line);
            // "ABCDEF+Helvetica Initial" adds "ABCDEF+Helvetica"; a second field without "Initial"
            // in it adds nothing.
            if (fields.size() >= 2 && fields[1].find("Initial") != npos)
                facts_.embeddedFonts.names.append(toQString(fields[0]));
        }
    }

    std::string_view text_;
    // Held by reference, and the text as a view, so both must outlive the parser; parseComments
    // uses it within one expression.
    const MarkerIndex& index_;
    EpsFacts facts_;
};

}  // namespace

EpsFacts eps::parseComments(std::string_view text, const MarkerIndex& index) {
    return CommentParser(text, index).parse();
}

std::optional<EpsFacts> parseEpsBytes(std::string_view bytes) {
    if (!eps::isPureAscii(bytes)) return std::nullopt;
    const MarkerIndex index = eps::indexMarkers(bytes);
    return eps::parseComments(bytes, index);
}

EpsResolution epsResolution(const EpsFacts& facts, float horizontalScale, float verticalScale,
                            std::optional<long> recordWidth) {
    EpsResolution result;
    // The file's own box goes first; recordWidth counts only when the file has none, not when its
    // box is zero or negative.
    const std::optional<long> width = facts.hasDimensions ? std::optional<long>(facts.width) : recordWidth;
    // A box with its corners swapped gives no width to measure against.
    if (!facts.hasImageDataInfo || !width || *width <= 0) return result;
    // Multiply before dividing, in double: 1200 px over 288 pt is exactly 300 dpi.
    result.resolution =
        static_cast<float>(static_cast<double>(facts.imagePixelWidth) * 72.0 / static_cast<double>(*width));
    result.hasResolution = true;
    // A zero scale leaves only the plain resolution, which also keeps 0 out of the divisor. Scales
    // are percentages: 300 dpi at 80 and 120 gives 300 * 100 / 120 = 250 dpi.
    if (horizontalScale != 0 && verticalScale != 0) {
        const float larger = horizontalScale > verticalScale ? horizontalScale : verticalScale;
        result.effectiveResolution = result.resolution * 100.0f / larger;
        result.hasEffectiveResolution = true;
    }
    return result;
}
