/*
 * Translates between slash paths and colon paths, which start with a volume's name, by looking up
 * mount points in a table of volumes. The table is read from the mounted file systems when first
 * needed, then kept behind one mutex until it is reloaded or replaced. Conversions called without
 * a table work on a copy taken under that lock, so a reload cannot change it halfway through. An
 * absolute path that no volume holds gives an empty text.
 */
#include "platform/PathStyles.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <optional>

namespace platform {
namespace {

constexpr QChar kColon = u':';
constexpr QChar kSlash = u'/';

// File systems that hold no user files; a mount of one is not a volume.
bool isPseudoFileSystem(const QByteArray& type) {
    static const QByteArrayList pseudo = {"proc",    "sysfs",      "tmpfs",   "devtmpfs",    "devpts",  "mqueue",
                                          "debugfs", "securityfs", "pstore",  "bpf",         "tracefs", "configfs",
                                          "fusectl", "hugetlbfs",  "autofs",  "binfmt_misc", "nsfs",    "efivarfs",
                                          "ramfs",   "rpc_pipefs", "overlay", "selinuxfs"};
    return type.startsWith("cgroup") || pseudo.contains(type);
}

// Inside a colon path a ":" of a name is written as "/", and back.
QString toColonComponent(QString name) {
    return name.replace(kColon, kSlash);
}
QString toPosixComponent(QString name) {
    return name.replace(kSlash, kColon);
}

// Empty parts are dropped, so "/" gives an empty list and "//a/b/" gives "a" and "b".
QStringList posixComponents(const QString& path) {
    return path.split(kSlash, Qt::SkipEmptyParts);
}

// Compares whole names, so /mnt/a is no prefix of /mnt/ab; the empty list of "/" is a prefix of
// every path.
bool startsWithComponents(const QStringList& path, const QStringList& prefix) {
    if (prefix.size() > path.size()) return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (path[i] != prefix[i]) return false;
    }
    return true;
}

QString volumeNameFor(const QStorageInfo& storage, const QString& mountPoint) {
    if (!storage.name().isEmpty()) return storage.name();
    if (mountPoint == QLatin1String("/")) return QStringLiteral("Linux");
    // constLast needs a list that is not empty: "/" has returned above, and the caller passes
    // absolute mount points only.
    return posixComponents(mountPoint).constLast();
}

struct SharedTable {
    std::mutex mutex;
    std::optional<VolumeTable> volumes;
};

SharedTable& sharedTable() {
    static SharedTable table;
    return table;
}

}  // namespace

VolumeTable readMountedVolumes() {
    VolumeTable volumes;
    bool haveRoot = false;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString mountPoint = storage.rootPath();
        const bool isRoot = mountPoint == QLatin1String("/");
        // The root is kept whatever its type: in a container it is often an overlay, which the
        // list would drop.
        if (!isRoot && isPseudoFileSystem(storage.fileSystemType())) continue;
        // Containers bind single files (/etc/hosts); only folders are volumes.
        if (!mountPoint.startsWith(kSlash) || !QFileInfo(mountPoint).isDir()) continue;
        haveRoot = haveRoot || isRoot;
        Volume volume{volumeNameFor(storage, mountPoint), mountPoint};
        // A later mount on the same point hides the earlier one.
        auto same =
            std::find_if(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.mountPoint == mountPoint; });
        if (same != volumes.end())
            *same = volume;
        else
            volumes.append(volume);
    }
    // Without a root entry, a path outside the other mounts would have no volume to hold it.
    if (!haveRoot) volumes.append({QStringLiteral("Linux"), QStringLiteral("/")});
    return volumes;
}

VolumeTable currentVolumeTable() {
    SharedTable& table = sharedTable();
    std::lock_guard lock(table.mutex);
    // The first read happens under the lock, so threads that ask at the same time wait for it
    // instead of reading again.
    if (!table.volumes) table.volumes = readMountedVolumes();
    return *table.volumes;
}

void reloadVolumeTable() {
    VolumeTable fresh = readMountedVolumes();  // outside the lock: it may be slow
    SharedTable& table = sharedTable();
    std::lock_guard lock(table.mutex);
    table.volumes = std::move(fresh);
}

void setVolumeTable(const VolumeTable& volumes) {
    SharedTable& table = sharedTable();
    std::lock_guard lock(table.mutex);
    table.volumes = volumes;
}

QString posixToColonPath(const QString& posixPath, const VolumeTable& volumes) {
    if (!posixPath.startsWith(kSlash)) return {};
    const QStringList components = posixComponents(posixPath);

    const Volume* holder = nullptr;
    // Starts below 0 so that the root, at depth 0, can match. The deepest mount wins: /media/usb/a
    // belongs to /media/usb (2), not to "/" (0).
    qsizetype holderDepth = -1;
    for (const Volume& volume : volumes) {
        if (volume.name.isEmpty() || !volume.mountPoint.startsWith(kSlash)) continue;
        const QStringList mount = posixComponents(volume.mountPoint);
        if (mount.size() > holderDepth && startsWithComponents(components, mount)) {
            holder = &volume;
            holderDepth = mount.size();
        }
    }
    if (!holder) return {};

    // With volume "usb" at /media/usb, "/media/usb/a:b/c.tif" becomes "usb:a/b:c.tif", and the
    // mount point itself becomes "usb:".
    QString result = toColonComponent(holder->name) + kColon;
    for (qsizetype i = holderDepth; i < components.size(); ++i) {
        if (i > holderDepth) result += kColon;
        result += toColonComponent(components[i]);
    }
    return result;
}

QString posixToColonPath(const QString& posixPath) {
    return posixToColonPath(posixPath, currentVolumeTable());
}

QString colonToPosixPath(const QString& colonPath, const VolumeTable& volumes) {
    const qsizetype firstColon = colonPath.indexOf(kColon);
    // A text without a colon is taken as a single name, so "a/b" becomes "a:b".
    if (firstColon < 0) return toPosixComponent(colonPath);
    if (firstColon == 0) return {};

    const QString volumeName = colonPath.left(firstColon);
    const auto volume = std::find_if(volumes.begin(), volumes.end(), [&](const Volume& v) {
        // Names are compared in their colon form, as the path holds them; of two volumes with the
        // same name the first is taken.
        return !v.name.isEmpty() && v.mountPoint.startsWith(kSlash) && toColonComponent(v.name) == volumeName;
    });
    if (volume == volumes.end()) return {};

    QStringList components = posixComponents(volume->mountPoint);
    // Empty parts are skipped, so "usb:" gives just the mount point.
    const QStringList below = colonPath.mid(firstColon + 1).split(kColon, Qt::SkipEmptyParts);
    for (const QString& name : below) components.append(toPosixComponent(name));
    return kSlash + components.join(kSlash);
}

QString colonToPosixPath(const QString& colonPath) {
    return colonToPosixPath(colonPath, currentVolumeTable());
}

bool isPosixPathSource(const QString& text) {
    // The second form is one character followed by ":/", as in "C:/a".
    return text.startsWith(kSlash) || QStringView(text).mid(1).startsWith(u":/");
}

QString volumeNameOfColonPath(const QString& colonPath) {
    // A text without a colon comes back whole.
    return colonPath.section(kColon, 0, 0);
}

// "/a/b.tif" gives "a" and "/b.tif" gives "/", while "/" and a bare "b.tif" give an empty text.
QString parentFolderName(const QString& posixPath) {
    const QStringList components = posixComponents(posixPath);
    if (components.size() >= 2) return components[components.size() - 2];
    if (components.size() == 1 && posixPath.startsWith(kSlash)) return QString(kSlash);
    return {};
}

}  // namespace platform
