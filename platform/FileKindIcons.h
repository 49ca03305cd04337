#pragma once

// Icons for kinds of files (a TIFF, a PDF, a text), so a list of found files
// tells them apart. The desktop's icon theme comes first; a desktop whose
// theme draws no kinds (a bare X server has only "hicolor", offscreen has no
// theme at all) gets them from a theme the set-up installs, read from its
// folder, without changing any icon of the rest of the program.

#include <QIcon>
#include <QString>

namespace platform {

// Main thread: the icon of the kind the file's name says it is (its content
// is not read), or a null icon when no theme has one.
QIcon fileKindIcon(const QString& path);

}  // namespace platform
