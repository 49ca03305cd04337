#pragma once

// The colon-separated path style our picture records show beside the POSIX
// path: "<volume name>:<component>:...:<file>".
//
// A path is split at the mount point that holds it (the longest matching one)
// and written as that volume's name followed by the components below it,
// joined by ":". A ":" inside a component is written as "/", and back, so the
// two styles convert into each other without loss. A volume root is written
// with a trailing colon ("USB:"), which is what tells it from a bare name.
//
// An empty result always means "no conversion": the caller decides what to
// show instead. Every function accepts any text (empty, colons only, very
// long, unpaired surrogates) and never fails in any other way.

#include <QList>
#include <QString>

namespace platform {

struct Volume {
    QString name;        // as shown in a colon path, e.g. "Linux" or "USB"
    QString mountPoint;  // absolute POSIX path, e.g. "/" or "/media/ann/USB"
};
using VolumeTable = QList<Volume>;

// The mounted volumes without pseudo file systems, root always included.
// A volume's name is its label, else the last component of its mount point;
// an unlabelled root is "Linux".
VolumeTable readMountedVolumes();

// The table the one-argument conversions use: read from the system on first
// use; reloadVolumeTable() reads it again and setVolumeTable() installs a
// fixed one (tests, fuzzing). Safe to call from any thread.
VolumeTable currentVolumeTable();
void reloadVolumeTable();
void setVolumeTable(const VolumeTable& volumes);

// "/home/ann/a:b.jpg" -> "Linux:home:ann:a/b.jpg". Empty for a path that is
// not absolute or that no volume in the table holds.
QString posixToColonPath(const QString& posixPath, const VolumeTable& volumes);
QString posixToColonPath(const QString& posixPath);

// The inverse. A text without any colon is a bare relative name and converts
// to itself (with "/" turned back into ":"). Empty for an empty text, a
// relative colon path (leading ":") or an unknown volume name. Empty
// components are skipped.
QString colonToPosixPath(const QString& colonPath, const VolumeTable& volumes);
QString colonToPosixPath(const QString& colonPath);

// True for text our records take as POSIX: it begins with "/" or has ":/"
// at its second character.
bool isPosixPathSource(const QString& text);

// The first ":"-separated component as written (empty for an empty text).
QString volumeNameOfColonPath(const QString& colonPath);

// Name of the folder holding the file: "/home/ann/a.jpg" -> "ann". "/" for a
// file directly under the root; empty when the path names no folder.
QString parentFolderName(const QString& posixPath);

}  // namespace platform
