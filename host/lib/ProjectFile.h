// Reading and writing the stand-in host's project files (docs/PROJECT_FORMAT.md).
#pragma once

#include "Model.h"

#include <QByteArray>
#include <QString>

namespace xthost {

// Parses project JSON. On failure returns false and sets *error to a message
// that names the place: a JSON path such as
// "layouts[0].spreads[1].boxes[2].picture.path: not an absolute path", or
// "line 3, column 7: ..." for a syntax error. Never throws, whatever the bytes.
bool parseProject(const QByteArray& json, Project* out, QString* error);

// The project as JSON text in the same format (indented, UTF-8).
QByteArray serializeProject(const Project& project);

// Reads and parses a project file; errors name the file as well.
bool readProjectFile(const QString& path, Project* out, QString* error);

// Writes a project file atomically (a temporary file renamed over the old one).
bool writeProjectFile(const Project& project, const QString& path, QString* error);

// Four-character codes as text ("JPEG") and back; false for anything that is
// not exactly four printable ASCII characters.
QString fourCCToText(uint32_t code);
bool fourCCFromText(const QString& text, uint32_t* out);

}  // namespace xthost
