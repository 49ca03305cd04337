// GIO first: its headers use names that Qt defines as macros.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/Applications.h"
#include "platform/RegularFile.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// Keeps apart a reference that yields no usable entry and a program that GIO could not start.
constexpr long kNoSuchApplication = -10400;
constexpr long kLaunchFailed = -10401;
// Far more than any desktop entry.
constexpr qint64 kDesktopEntrySizeLimit = 1024 * 1024;

// Drops the one reference the pointer owns. unique_ptr skips its deleter for null, so a failed
// look-up needs no check here.
struct GObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};
using AppInfoPtr = std::unique_ptr<GAppInfo, GObjectDeleter>;

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

// Frees the nodes and the reference each one holds, so a GAppInfo taken from the list is valid
// only while the list lives.
struct AppListDeleter {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using AppListPtr = std::unique_ptr<GList, AppListDeleter>;

// Only desktop entries: the list keeps their file, and only they say how a
// program takes its files.
ApplicationEntry entryOf(GAppInfo* app) {
    // The id, file, name and icon are borrowed from app and are copied here, so the entry may
    // outlive it. The icon's text is the exception: it is newly allocated and has to be freed.
    ApplicationEntry entry;
    if (const char* id = g_app_info_get_id(app)) entry.id = QString::fromUtf8(id);
    if (const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app)))
        entry.filePath = QFile::decodeName(file);
    if (const char* name = g_app_info_get_display_name(app)) entry.name = QString::fromUtf8(name);
    if (GIcon* icon = g_app_info_get_icon(app)) {
        // Gives null for an icon that has no text form; the icon name then stays empty.
        GCharPtr text(g_icon_to_string(icon));
        if (text) entry.iconName = QString::fromUtf8(text.get());
    }
    return entry;
}

// Accepts two forms: an absolute path is loaded as a file, and a name ending in ".desktop" is
// looked up by id. Anything else, such as "eog" or a relative path without that ending, gives
// null.
AppInfoPtr loadDesktopEntry(const QString& reference) {
    // GIO takes C strings, which end at the first NUL, so it would look up a shorter name than the
    // one passed in.
    if (reference.isEmpty() || reference.contains(QChar(0))) return nullptr;
    GDesktopAppInfo* info = nullptr;
    // GIO would wait on a FIFO and read a device to its end.
    if (reference.startsWith('/')) {
        if (!CheckRegularFile(reference, kDesktopEntrySizeLimit)) return nullptr;
        info = g_desktop_app_info_new_from_filename(QFile::encodeName(reference).constData());
    } else if (reference.endsWith(".desktop"))
        info = g_desktop_app_info_new(reference.toUtf8().constData());
    AppInfoPtr app(info ? G_APP_INFO(info) : nullptr);
    // An entry without a command line cannot open anything.
    if (app && !g_app_info_get_commandline(app.get())) app.reset();
    return app;
}

bool opensFiles(GAppInfo* app) {
    return g_app_info_supports_files(app) || g_app_info_supports_uris(app);
}

void appendOnce(QList<ApplicationEntry>& list, GAppInfo* app) {
    if (!app || !G_IS_DESKTOP_APP_INFO(app)) return;
    ApplicationEntry entry = entryOf(app);
    // The file path is both the stored reference and the key for finding repeats, so an entry
    // without one cannot be listed.
    if (entry.filePath.isEmpty()) return;
    const bool known = std::any_of(list.cbegin(), list.cend(),
                                   [&](const ApplicationEntry& e) { return e.filePath == entry.filePath; });
    if (!known) list.append(std::move(entry));
}

// Compares whole names after splitting, so "Graphics" does not match in "RasterGraphics;GTK;". The
// cast needs a desktop entry, which the caller must check first.
bool hasCategory(GAppInfo* app, const char* category) {
    const char* categories = g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(app));
    return categories && QString::fromUtf8(categories).split(';').contains(QString::fromUtf8(category));
}

}  // namespace

Result<ApplicationEntry> applicationEntry(const QString& reference) {
    AppInfoPtr app = loadDesktopEntry(reference);
    if (!app) return Failure{kNoSuchApplication, QStringLiteral("No application entry \"%1\".").arg(reference)};
    return entryOf(app.get());
}

QList<ApplicationEntry> installedApplicationsOpeningFiles() {
    QList<ApplicationEntry> list;
    AppListPtr all(g_app_info_get_all());
    for (GList* item = all.get(); item; item = item->next) {
        GAppInfo* app = G_APP_INFO(item->data);
        if (g_app_info_should_show(app) && opensFiles(app)) appendOnce(list, app);
    }
    QCollator collator;
    // Compares digit runs as numbers, so "Editor 9" comes before "Editor 10".
    collator.setNumericMode(true);
    std::sort(list.begin(), list.end(), [&](const ApplicationEntry& a, const ApplicationEntry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return list;
}

QList<ApplicationEntry> recommendedPictureApplications() {
    QList<ApplicationEntry> list;
    AppInfoPtr viewer(g_app_info_get_default_for_type("image/jpeg", FALSE));
    appendOnce(list, viewer.get());

    AppListPtr recommended(g_app_info_get_recommended_for_type("image/jpeg"));
    for (GList* item = recommended.get(); item; item = item->next) {
        GAppInfo* app = G_APP_INFO(item->data);
        // The type test must come first, since hasCategory casts without checking. Skipping the
        // viewer matters when it is itself a raster editor: appendOnce would drop it as a repeat
        // and the loop would end without an editor.
        if (G_IS_DESKTOP_APP_INFO(app) && g_app_info_should_show(app) && hasCategory(app, "RasterGraphics") &&
            !(viewer && g_app_info_equal(app, viewer.get()))) {
            appendOnce(list, app);
            break;
        }
    }

    AppInfoPtr browser(g_app_info_get_default_for_uri_scheme("https"));
    // A browser that is already listed as the viewer or editor is dropped by its file path, so the
    // result holds from zero to three entries.
    appendOnce(list, browser.get());
    return list;
}

bool isApplicationReferenceValid(const QString& reference, const TrashLocations& trash) {
    AppInfoPtr app = loadDesktopEntry(reference);
    if (!app) return false;
    const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app.get()));
    if (!file) return false;
    const QString path = QFile::decodeName(file);
    // Tests the file that GIO resolved, not the reference, so a desktop id is checked against the
    // trash as well.
    return QFileInfo(path).isFile() && !isPathInTrash(path, trash);
}

Result<void> launchApplication(const QString& reference, const QStringList& filePaths) {
    AppInfoPtr app = loadDesktopEntry(reference);
    if (!app)
        return Failure{kNoSuchApplication,
                       QStringLiteral("“%1” could not be opened: it is no usable application entry").arg(reference)};

    // Owns the URI bytes. The list below only points into them, so they must stay unchanged until
    // the launch call returns.
    std::vector<QByteArray> uris;
    for (const QString& path : filePaths) {
        GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
        GCharPtr uri(g_file_get_uri(file));
        g_object_unref(file);
        uris.emplace_back(uri.get());
    }
    GList* uriList = nullptr;
    // Prepending in reverse keeps the order without walking the list: for a, b, c it adds c, then
    // b, then a. With no files the list stays null, and the program is started without any.
    for (auto it = uris.rbegin(); it != uris.rend(); ++it) uriList = g_list_prepend(uriList, it->data());

    GError* error = nullptr;
    const gboolean started = g_app_info_launch_uris(app.get(), uriList, nullptr, &error);
    // Frees the nodes alone; their data belongs to uris.
    g_list_free(uriList);
    if (started) return Success();
    const char* name = g_app_info_get_display_name(app.get());
    // Copies the message before the error is freed. The fixed text covers a failure that sets no
    // error.
    const QString reason = error ? QString::fromUtf8(error->message) : QStringLiteral("it did not start");
    if (error) g_error_free(error);
    return Failure{
        kLaunchFailed,
        QStringLiteral("“%1” could not be opened: %2").arg(name ? QString::fromUtf8(name) : reference, reason)};
}

}  // namespace platform
