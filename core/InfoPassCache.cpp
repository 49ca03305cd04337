/*
 * Answers repeated questions during one walk from hash tables, asking the host or the system only
 * the first time a key turns up. Paths, sizes and applications are stored by path, formatted
 * numbers and dates by their value. Answers are never dropped while the object lives, failed ones
 * included, so a file that changes during the walk keeps its first answer.
 */
#include "core/InfoPassCache.h"

#include "core/PictureTexts.h"
#include "core/host/HostGroups.h"
#include "platform/PathStyles.h"
#include "platform/Workspace.h"

#include <QFileInfo>
#include <QLocale>

#include <bit>

// Runs make only when the key is new, and hands out the stored string, so equal keys share one
// text buffer.
template <typename Key, typename Make>
QString InfoPassCache::memo(QHash<Key, QString>& texts, Key key, Make make) {
    auto it = texts.constFind(key);
    if (it == texts.constEnd()) it = texts.insert(key, make());
    return *it;
}

InfoPassCache::PathTexts InfoPassCache::pathTexts(const QString& source) {
    auto it = paths_.constFind(source);
    if (it != paths_.constEnd()) return *it;
    PathTexts texts;
    // The source is kept unchanged in its own style and only the other style is converted. A
    // source that is not a POSIX path is taken as a colon path.
    if (platform::isPosixPathSource(source)) {
        texts.posixPath = source;
        texts.colonPath = platform::posixToColonPath(source);
    } else {
        texts.colonPath = source;
        texts.posixPath = platform::colonToPosixPath(source);
    }
    texts.fileName = QFileInfo(texts.posixPath).fileName();
    // Covers a source whose POSIX form is empty or ends in a slash, since neither yields a file
    // name.
    if (texts.fileName.isEmpty()) texts.fileName = QStringLiteral("[Not a picture file]");
    if (!texts.colonPath.isEmpty()) texts.volume = platform::volumeNameOfColonPath(texts.colonPath);
    if (!texts.posixPath.isEmpty()) texts.folder = platform::parentFolderName(texts.posixPath);
    return *paths_.insert(source, texts);
}

std::optional<int64_t> InfoPassCache::fileSize(const HostGroups& host, XTFileRef* file, const QString& hostPath) {
    auto it = sizes_.constFind(hostPath);
    if (it == sizes_.constEnd()) {
        int64_t size = 0;
        const bool read = host.xtfile_funchndl->size(file, &size) == 0;
        // A failed query is stored as an empty optional, so the host is not asked again for this
        // path.
        it = sizes_.insert(hostPath, read ? std::optional<int64_t>(size) : std::nullopt);
    }
    return *it;
}

bool InfoPassCache::hostHasFile(const QString& hostPath) const {
    const auto it = sizes_.constFind(hostPath);
    // False also for a path fileSize has not been asked about yet, so fileSize has to run first.
    return it != sizes_.constEnd() && it->has_value();
}

InfoPassCache::AppFacts InfoPassCache::application(const QString& posixPath, bool hostHasFile) {
    auto it = applications_.constFind(posixPath);
    if (it != applications_.constEnd()) return *it;
    AppFacts facts;
    // The flag matters only on the first call for a path; later calls return the stored facts
    // whichever value they pass.
    const auto app = hostHasFile ? platform::defaultApplicationForKnownFile(posixPath)
                                 : platform::defaultApplicationForFile(posixPath);
    if (app) {
        facts.found = true;
        facts.path = app->path;
        facts.name = app->displayName;
        facts.version = app->version.isEmpty() ? QStringLiteral("Unknown") : app->version;
    }
    return *applications_.insert(posixPath, facts);
}

QString InfoPassCache::sizeText(qint64 bytes) {
    return memo(sizeTexts_, bytes, [bytes] { return stringFromFileSize(bytes); });
}

QString InfoPassCache::dateText(const QDateTime& date) {
    // The key is the instant, so the same moment given in two time zones shares one text in local
    // time.
    return memo(dateTexts_, date.toMSecsSinceEpoch(), [&] {
        const QLocale locale;
        if (dateFormat_.isEmpty()) dateFormat_ = MediumDateFormat(locale);
        const QDateTime local = date.toTimeZone(localZone_);
        const QString text = locale.toString(local.date(), dateFormat_) + QStringLiteral(" ") +
                             locale.toString(local.time(), QLocale::ShortFormat);
        // When both parts format to nothing, only the joining space is left, so the text is
        // trimmed before the test.
        return text.trimmed().isEmpty() ? QStringLiteral("?") : text;
    });
}

QString InfoPassCache::scalingText(float horizontalScale, float verticalScale) {
    // Packs the exact bits of both floats, horizontal in the upper half: 1.0 and 0.5 give
    // 0x3F8000003F000000, while the swapped pair gives another key.
    const quint64 key = quint64(std::bit_cast<quint32>(horizontalScale)) << 32 | std::bit_cast<quint32>(verticalScale);
    // The leading :: picks the free function; the bare name would find this method and recurse.
    return memo(scalingTexts_, key, [=] { return ::scalingText(horizontalScale, verticalScale); });
}

QString InfoPassCache::angleText(float degrees) {
    return memo(angleTexts_, std::bit_cast<quint32>(degrees), [degrees] { return ::angleText(degrees); });
}

QString InfoPassCache::resolutionText(float dpi) {
    return memo(resolutionTexts_, std::bit_cast<quint32>(dpi), [dpi] { return ::resolutionText(dpi); });
}

QString InfoPassCache::shared(const QString& text) {
    auto it = texts_.constFind(text);
    if (it == texts_.constEnd()) it = texts_.insert(text);
    // Returns the stored copy, so the caller's own buffer can go when an equal text was already
    // there.
    return *it;
}
