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

bool isRegularFile(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The first bytes of a regular file; empty when it cannot be read. Opened
// non-blocking and checked again after opening, so a FIFO or device swapped
// in after the first check never blocks us.
QByteArray readHead(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray head;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        head.resize(kSniffBytes);
        ssize_t count;
        do {
            count = ::read(fd, head.data(), kSniffBytes);
        } while (count < 0 && errno == EINTR);
        head.resize(count > 0 ? count : 0);
    }
    ::close(fd);
    return head;
}

std::string contentTypeOf(const QByteArray& path, const QByteArray& head) {
    GCharPtr type(g_content_type_guess(path.constData(), reinterpret_cast<const guchar*>(head.constData()),
                                       static_cast<gsize>(head.size()), nullptr));
    return type ? std::string(type.get()) : std::string();
}

// The type the file's name alone tells for certain, or empty. GIO takes a
// name that matches one type as it is, whatever the first bytes say, so a
// well-named file is never opened.
std::string certainContentTypeOfName(const QByteArray& path) {
    gboolean uncertain = TRUE;
    GCharPtr type(g_content_type_guess(path.constData(), nullptr, 0, &uncertain));
    return type && !uncertain ? std::string(type.get()) : std::string();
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

std::optional<DefaultApplication> defaultApplication(const QString& posixPath, bool knownRegularFile) {
    const QByteArray path = QFile::encodeName(posixPath);
    if (path.isEmpty() || path.contains('\0')) return std::nullopt;
    if (!knownRegularFile && !isRegularFile(path)) return std::nullopt;

    std::string contentType = certainContentTypeOfName(path);
    if (contentType.empty()) {
        // Only a file made sure of is opened.
        if (knownRegularFile && !isRegularFile(path)) return std::nullopt;
        contentType = contentTypeOf(path, readHead(path));
    }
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

}  // namespace

std::optional<DefaultApplication> defaultApplicationForFile(const QString& posixPath) {
    return defaultApplication(posixPath, false);
}

std::optional<DefaultApplication> defaultApplicationForKnownFile(const QString& posixPath) {
    return defaultApplication(posixPath, true);
}

void clearDefaultApplicationCache() {
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    shared.byContentType.clear();
}

}  // namespace platform
