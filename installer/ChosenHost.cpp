/*
 * Reads and writes a single path as UTF-8 text; whatever fails a check on reading counts as no
 * stored host.
 */
#include "ChosenHost.h"

#include "BundleInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace installer {

namespace {
constexpr qint64 kLongestPath = 4096;
}  // namespace

QString readChosenHost(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) return {};
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly)) return {};
    // One byte beyond the limit is read, so a longer ASCII path arrives as 4097 characters and is
    // refused instead of being cut short.
    const QString host = QString::fromUtf8(stored.read(kLongestPath + 1)).trimmed();
    if (host.size() > kLongestPath || !QDir::isAbsolutePath(host) || !isPackage(host)) return {};
    return QDir::cleanPath(host);
}

bool storeChosenHost(const QString& file, const QString& host) {
    if (file.isEmpty()) return false;
    if (host.isEmpty()) return !QFileInfo::exists(file) || QFile::remove(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSaveFile saved(file);
    if (!saved.open(QIODevice::WriteOnly)) return false;
    saved.write(host.toUtf8());
    // QSaveFile replaces the old file only here, and commit also reports an earlier failed write.
    return saved.commit();
}

}  // namespace installer
