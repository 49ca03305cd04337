#pragma once
// File operations on bundles that never overwrite and never follow a link out
// of the tree they work on. Errors come back as std::error_code so the user
// sees the system's own text and number.

#include <QString>
#include <filesystem>
#include <system_error>

namespace installer {

namespace fs = std::filesystem;

// Copies a folder tree to a path that must not exist yet. Links are copied as
// links; devices, pipes and sockets are refused.
std::error_code copyTree(const fs::path& from, const fs::path& to);

// Renames, failing with "File exists" instead of replacing the target.
std::error_code renameNoReplace(const fs::path& from, const fs::path& to);

// Removes a tree, or just the link when the path is one. A missing path is an
// error: the caller believed something was there.
std::error_code removeTree(const fs::path& path);

// Creates the folder and any missing parents with mode 0755; folders that
// exist are left as they are. A file in the way is an error.
std::error_code createFolders(const fs::path& folder);

// A name beside `near` (same folder) that does not exist yet, so a rename to
// it stays on the same file system.
fs::path unusedSibling(const fs::path& near, const QString& tag);

// "<description> (<code>)", as the alerts show a file-system error.
QString errorText(const std::error_code& error);

inline fs::path toPath(const QString& path) {
    return fs::path(path.toStdString());
}

}  // namespace installer
