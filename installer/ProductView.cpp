/*
 * Turns the facts of a refresh into the state of the plug-in's controls, and a message value into
 * its wording. It touches no widget and keeps no state, so the same input gives the same view.
 * Each branch changes only what differs from the defaults of ProductView.
 */
#include "ProductView.h"

#include "InstallerNames.h"

namespace installer {

ProductView decideProductView(bool hostKnown, const std::optional<InstalledProduct>& installed, bool hostRunning) {
    ProductView view;
    if (!hostKnown) return view;  // nothing to install into: both actions off, the rest as it was

    view.message = hostRunning ? ProductMessage::RestartWarning : ProductMessage::Hidden;
    view.installEnabled = true;
    if (!installed) {
        view.installTitle = QStringLiteral("Install");
        return view;
    }
    const QString version = installed->version.value_or(QStringLiteral("Unknown"));
    view.pathVisible = true;
    view.notFoundVisible = false;
    view.removeEnabled = true;
    view.versionText = QStringLiteral("Version: %1").arg(version);
    view.installTitle = QStringLiteral("Update");
    // Plain equality, not an ordering: with 2.0 carried, an installed 1.9 and an installed 2.1
    // both offer Update. A match also replaces the restart warning chosen above, even while the
    // host runs.
    if (version == kCarriedVersion) {
        view.installEnabled = false;
        view.message = ProductMessage::LatestVersion;
    }
    return view;
}

QString productMessageText(ProductMessage message) {
    switch (message) {
        case ProductMessage::RestartWarning:
            return QStringLiteral("You must restart QuarkXPress 2027 after making changes");
        case ProductMessage::LatestVersion:
            return QStringLiteral("You have the latest version installed");
        // Both give empty text, so a caller must tell "leave it" from "hide it" by the value
        // itself.
        case ProductMessage::Unchanged:
        case ProductMessage::Hidden:
            break;
    }
    return {};
}

}  // namespace installer
