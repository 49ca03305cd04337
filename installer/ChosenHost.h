#pragma once
// The host the user chose by hand, kept in a small file of the user's
// settings: an update relaunches the installer, and a fresh process must
// still know the host that is not where the scan looks.

#include <QString>

namespace installer {

// The stored host, or empty when none is stored or it is no host bundle any
// more. The file is the user's to change: only an absolute path to a package
// is taken, and nothing but showing and looking beside it is done with it.
QString readChosenHost(const QString& file);

// Stores `host` (empty forgets it); false when it could not be written.
bool storeChosenHost(const QString& file, const QString& host);

}  // namespace installer
