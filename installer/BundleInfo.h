#pragma once
// Reading what a bundle says about itself (Contents/Info.json).

#include <QString>
#include <optional>

namespace installer {

// A package is a folder named *.app or *.xnt that carries Contents/Info.json.
bool isPackage(const QString& path);

// The bundle's "version" entry; none when the file, the entry or a text value is missing.
std::optional<QString> bundleVersion(const QString& bundlePath);

// Major version of a host version text: the first of the prefixes "6".."9",
// then "10".."25" that the text starts with; 0 when none does.
int majorVersionOf(const QString& versionText);

// Major version of the host bundle at the path; 0 without a version.
int hostMajorVersion(const QString& bundlePath);

}  // namespace installer
