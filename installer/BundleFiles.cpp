/*
 * Supplies the copy, rename, delete and create steps that placing a bundle is built from, each
 * reporting through a std::error_code. The tests for something in the way use symlink_status, so a
 * dangling link counts as taken. Nothing here undoes partial work: a copy or removal that fails
 * midway leaves what it has done so far, and the caller clears up.
 */
#include "BundleFiles.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>

namespace installer {

std::error_code copyTree(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(from, error);
    if (error) return error;
    if (fs::exists(fs::symlink_status(to, error))) return std::make_error_code(std::errc::file_exists);
    // A missing target is the wanted case, yet looking it up can leave a not-found code in error.
    error.clear();
    switch (status.type()) {
        case fs::file_type::symlink:
            fs::copy_symlink(from, to, error);
            return error;
        case fs::file_type::regular:
            fs::copy_file(from, to, fs::copy_options::none, error);
            return error;
        case fs::file_type::directory:
            break;
        default:
            return std::make_error_code(std::errc::not_supported);
    }
    // create_directory answers false without an error when the directory exists. Copying into it
    // would mix two trees, so that becomes file_exists.
    if (!fs::create_directory(to, error) && !error) error = std::make_error_code(std::errc::file_exists);
    if (error) return error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        if (const std::error_code inner = copyTree(it->path(), to / it->path().filename())) return inner;
    }
    return error;
}

std::error_code renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int why = errno;
    // These two codes are taken to mean that the flag or the call is unsupported; others, such as
    // EEXIST for a taken target, are final.
    if (why != EINVAL && why != ENOSYS) return {why, std::generic_category()};
    // The file system cannot rename without replacing: check first. The window
    // between check and rename is the user's own folder, not a shared one.
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error))) return std::make_error_code(std::errc::file_exists);
    fs::rename(from, to, error);
    return error;
}

std::error_code removeTree(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) {
        return error ? error : std::make_error_code(std::errc::no_such_file_or_directory);
    }
    // remove_all removes a link itself and never descends through one.
    fs::remove_all(path, error);
    return error;
}

// For /a/X.xnt, the tag incoming and process 4711 the first try is /a/.X.xnt.incoming-4711, then
// the same with -1, -2 and so on. The name is not reserved, so whoever uses it must still refuse
// an existing target.
fs::path unusedSibling(const fs::path& near, const QString& tag) {
    const fs::path folder = near.parent_path();
    const std::string base = "." + near.filename().string() + "." + tag.toStdString() + "-" +
                             std::to_string(QCoreApplication::applicationPid());
    std::error_code ignored;
    for (int n = 0;; ++n) {
        fs::path candidate = folder / (base + (n ? "-" + std::to_string(n) : std::string()));
        if (!fs::exists(fs::symlink_status(candidate, ignored))) return candidate;
    }
}

std::error_code createFolders(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return {};
    // The recursion ends at the root, whose parent is itself, or at a relative name of one part,
    // which has no parent.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if ((error = createFolders(folder.parent_path()))) return error;
    }
    // Not create_directories: that would take a file in the way for success
    // on some levels and leave the mode to the umask.
    if (!fs::create_directory(folder, error) && !error) {
        if (!fs::is_directory(folder, error)) return std::make_error_code(std::errc::not_a_directory);
        return {};  // made by someone else meanwhile
    }
    if (error) return error;
    // Reached only for a folder made by this call, so existing ones keep their mode.
    fs::permissions(folder, fs::perms(0755), fs::perm_options::replace, error);
    return error;
}

QString errorText(const std::error_code& error) {
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(error.message())).arg(error.value());
}

}  // namespace installer
