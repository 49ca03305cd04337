#include "platform/metadata/ImageMetadataFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace image_metadata {
namespace {

// Far more than any picture's metadata segments hold.
constexpr std::int64_t kMetadataReadBudget = 16 * 1024 * 1024;

void prepareExiv2Once() {
    static std::once_flag once;
    std::call_once(once, [] {
        // exiv2 writes warnings about damaged files to stderr by default.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // The XMP toolkit must be set up once before any thread uses it.
        Exiv2::XmpParser::initialize();
    });
}

// A file reader with a budget: the metadata of a picture sits in a few
// segments or is mapped (TIFF), so a parser that reads byte by byte through
// megabytes of a damaged or enormous file is stopped at the budget and sees
// the end of the file instead of taking minutes.
class BudgetedFileIo : public Exiv2::FileIo {
public:
    explicit BudgetedFileIo(const std::string& path) : Exiv2::FileIo(path) {}

    long read(Exiv2::byte* buffer, long count) override {
        if (count <= 0 || remaining_ <= 0) return 0;
        const long granted = long(std::min<std::int64_t>(count, remaining_));
        const long got = Exiv2::FileIo::read(buffer, granted);
        if (got > 0) remaining_ -= got;
        return got;
    }

    Exiv2::DataBuf read(long count) override {
        if (count < 0 || std::size_t(count) > size()) throw Exiv2::Error(Exiv2::kerInvalidMalloc);
        Exiv2::DataBuf buffer(count);
        buffer.size_ = std::max(read(buffer.pData_, count), 0L);
        return buffer;
    }

    int getb() override {
        if (remaining_ <= 0) return EOF;
        --remaining_;
        return Exiv2::FileIo::getb();
    }

    bool eof() const override { return remaining_ <= 0 || Exiv2::FileIo::eof(); }
    bool budgetSpent() const { return remaining_ <= 0; }

private:
    std::int64_t remaining_ = kMetadataReadBudget;
};

// exiv2 0.27 takes and gives ownership through std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::unique_ptr<Exiv2::Image> openImage(BudgetedFileIo* reader) {
    return std::unique_ptr<Exiv2::Image>(Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(reader)).release());
}
#pragma GCC diagnostic pop

}  // namespace

bool isRegularFile(const QString& path) {
    if (path.isEmpty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
}

std::unique_ptr<Exiv2::Image> openImageMetadata(const QString& path) {
    if (!isRegularFile(path)) return nullptr;
    prepareExiv2Once();
    try {
        // A reader of our own: exiv2's path overload would read "-" as standard
        // input and "http://…" or "data:…" as something to fetch or decode.
        auto* reader = new BudgetedFileIo(QFile::encodeName(path).toStdString());
        std::unique_ptr<Exiv2::Image> image = openImage(reader);
        if (!image) return nullptr;
        image->readMetadata();
        // What was read before the budget ran out may be cut anywhere.
        if (reader->budgetSpent()) return nullptr;
        return image;
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
        // Allocation failures and the like from a damaged file.
    }
    return nullptr;
}

QString textFromMetadataBytes(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::optional<QString> exifText(const Exiv2::ExifData& exif, const char* key) {
    const auto item = exif.findKey(Exiv2::ExifKey(key));
    if (item == exif.end()) return std::nullopt;
    // Cameras pad their fixed-size text fields with blanks or NULs
    // ("NIKON D100 "); the padding is no part of the value.
    QString text = textFromMetadataBytes(item->toString());
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QChar(0))) --end;
    text.truncate(end);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> iptcText(const Exiv2::IptcData& iptc, const char* key) {
    const auto item = iptc.findKey(Exiv2::IptcKey(key));
    if (item == iptc.end()) return std::nullopt;
    return textFromMetadataBytes(item->toString());
}

std::optional<QString> xmpText(const Exiv2::XmpData& xmp, const char* key) {
    const auto item = xmp.findKey(Exiv2::XmpKey(key));
    if (item == xmp.end()) return std::nullopt;
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&item->value())) {
        if (alternatives->value_.empty()) return std::nullopt;
        const auto preferred = alternatives->value_.find("x-default");
        const auto chosen = preferred != alternatives->value_.end() ? preferred : alternatives->value_.begin();
        return textFromMetadataBytes(chosen->second);
    }
    return textFromMetadataBytes(item->toString());
}

}  // namespace image_metadata
