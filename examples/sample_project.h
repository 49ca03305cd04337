// The sample project document: two layouts whose boxes show the pictures in
// a "Links" folder in every state the host can report.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QJsonObject>

namespace sample {

// Seconds since 1904-01-01 UTC, the host's date unit.
qint64 hostSeconds(const QDateTime& time);

// Builds the project; present files get their real date and size so they read
// OK, except "Modified.jpg", whose stored values are deliberately stale.
QJsonObject buildSampleProject(const QDir& links);

}  // namespace sample
