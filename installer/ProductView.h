#pragma once
// What the window shows for the plug-in, decided from what a refresh found.
// Kept apart from the widgets so the whole table can be checked at once.

#include <QString>
#include <optional>

namespace installer {

struct InstalledProduct {
    QString path;
    std::optional<QString> version;  // none when the bundle names no version
};

enum class ProductMessage { Unchanged, Hidden, RestartWarning, LatestVersion };

struct ProductView {
    bool pathVisible = false;
    bool notFoundVisible = true;
    QString versionText;                  // empty: hidden
    std::optional<QString> installTitle;  // none: left as it is
    bool installEnabled = false;
    bool removeEnabled = false;
    ProductMessage message = ProductMessage::Unchanged;
};

ProductView decideProductView(bool hostKnown, const std::optional<InstalledProduct>& installed, bool hostRunning);

QString productMessageText(ProductMessage message);

}  // namespace installer
