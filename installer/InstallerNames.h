#pragma once
// Fixed names the installer looks for and writes. The host and the plug-in
// agree on these; changing one here means changing it in the bundles too.

#include <QString>

namespace installer {

inline const QString kHostBundleName = QStringLiteral("QuarkXPress 2027.app");
inline const QString kHostDisplayName = QStringLiteral("QuarkXPress 2027");
inline const QString kHostVendorFolder = QStringLiteral("Quark");
inline const QString kXTensionsFolderName = QStringLiteral("XTensions");
inline const QString kProductPrefix = QStringLiteral("Norvel Lumora");
inline const QString kProductBundleName = QStringLiteral("Norvel Lumora 2027.xnt");
inline const QString kPayloadFolderName = QStringLiteral("ForQuark2027");
inline const QString kCarriedVersion = QStringLiteral("18.0.0");
inline constexpr int kRequiredHostMajor = 23;
inline const QString kMakerAddress = QStringLiteral("https://www.norvelsoftware.com");

}  // namespace installer
