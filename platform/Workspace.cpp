// GIO first: its headers use names that Qt defines as macros.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/Workspace.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
namespace {

// Enough for every magic rule shared-mime-info uses on pictures.
constexpr size_t kSniffBytes = 4096;

// Desktop entries carry no standard application version ("Version" is the
// version of the entry format); these keys are what some entries add.
constexpr const char* kVersionKeys[] = {"X-AppVersion", "X-GNOME-Bugzilla-Version"};

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};
using AppInfoPtr = std::unique_ptr<GAppInfo, GObjectDeleter>;

// The first bytes of a file opened for reading; empty when they cannot be
// read. Non-blocking, so even a FIFO could never keep us waiting.
QByteArray readHead(int fd) {
    QByteArray head(kSniffBytes, Qt::Uninitialized);
    ssize_t count;
    do {
        count = ::read(fd, head.data(), kSniffBytes);
    } while (count < 0 && errno == EINTR);
    head.resize(count > 0 ? count : 0);
    return head;
}

// The first bytes of the file at `path` when it is a regular file (following
// links); none when it is not one. The path is opened without access
// (O_PATH) and only that descriptor is looked at and then opened for reading,
// through its /proc link: a FIFO or a device is never opened, not even one
// swapped in between, and the file is looked at once. Without /proc the path
// itself is opened and looked at again.
std::optional<QByteArray> readRegularFileHead(const QByteArray& path) {
    const int probe = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (probe < 0) return std::nullopt;
    struct stat info {};
    const bool regular = ::fstat(probe, &info) == 0 && S_ISREG(info.st_mode);
    int fd = -1;
    if (regular) {
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(probe);
        fd = ::open(link.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    ::close(probe);
    if (!regular) return std::nullopt;
    if (fd < 0) {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd);
            return std::nullopt;
        }
    }
    if (fd < 0) return QByteArray();  // a regular file we may not read: its type comes from its name
    QByteArray head = readHead(fd);
    ::close(fd);
    return head;
}

std::string contentTypeOf(const QByteArray& path, const QByteArray& head) {
    GCharPtr type(g_content_type_guess(path.constData(), reinterpret_cast<const guchar*>(head.constData()),
                                       static_cast<gsize>(head.size()), nullptr));
    return type ? std::string(type.get()) : std::string();
}

QString applicationPath(GAppInfo* app) {
    if (G_IS_DESKTOP_APP_INFO(app)) {
        if (const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app))) return QFile::decodeName(file);
    }
    const char* executable = g_app_info_get_executable(app);
    if (!executable) return {};
    GCharPtr resolved(g_find_program_in_path(executable));
    return QFile::decodeName(resolved ? resolved.get() : executable);
}

QString applicationVersion(GAppInfo* app) {
    if (!G_IS_DESKTOP_APP_INFO(app)) return {};
    for (const char* key : kVersionKeys) {
        GCharPtr value(g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(app), key));
        if (value && *value.get()) return QString::fromUtf8(value.get());
    }
    return {};
}

std::optional<DefaultApplication> lookUpDefault(const std::string& contentType) {
    AppInfoPtr app(g_app_info_get_default_for_type(contentType.c_str(), FALSE));
    if (!app) return std::nullopt;
    return DefaultApplication{applicationPath(app.get()), QString::fromUtf8(g_app_info_get_display_name(app.get())),
                              applicationVersion(app.get())};
}

// A rebuild asks for thousands of pictures that share a handful of types.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::optional<DefaultApplication>> byContentType;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

std::optional<DefaultApplication> defaultApplicationForFile(const QString& posixPath) {
    const QByteArray path = QFile::encodeName(posixPath);
    if (path.isEmpty() || path.contains('\0')) return std::nullopt;
    const std::optional<QByteArray> head = readRegularFileHead(path);
    if (!head) return std::nullopt;

    const std::string contentType = contentTypeOf(path, *head);
    if (contentType.empty()) return std::nullopt;

    Cache& shared = cache();
    {
        std::lock_guard lock(shared.mutex);
        const auto known = shared.byContentType.find(contentType);
        if (known != shared.byContentType.end()) return known->second;
    }
    // Looked up outside the lock: GIO may read many desktop entries the first time.
    std::optional<DefaultApplication> answer = lookUpDefault(contentType);
    std::lock_guard lock(shared.mutex);
    shared.byContentType.emplace(contentType, answer);
    return answer;
}

void clearDefaultApplicationCache() {
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    shared.byContentType.clear();
}

}  // namespace platform
