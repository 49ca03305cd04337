#include "ProductView.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(ProductView, DecisionTableAfterARefresh) {
    const std::optional<InstalledProduct> none;
    const auto installed = [](std::optional<QString> version) {
        return std::optional<InstalledProduct>(InstalledProduct{QStringLiteral("/x/Norvel Lumora 2027.xnt"), version});
    };
    struct Case {
        const char* name;
        bool hostKnown;
        std::optional<InstalledProduct> product;
        bool running;
        std::optional<QString> installTitle;
        bool installEnabled;
        bool removeEnabled;
        ProductMessage message;
        QString versionText;
    } cases[] = {
        {"no host", false, installed("17.0"), true, std::nullopt, false, false, ProductMessage::Unchanged, ""},
        {"nothing installed", true, none, false, "Install", true, false, ProductMessage::Hidden, ""},
        {"nothing installed, host running", true, none, true, "Install", true, false, ProductMessage::RestartWarning,
         ""},
        {"latest", true, installed("18.0.0"), false, "Update", false, true, ProductMessage::LatestVersion,
         "Version: 18.0.0"},
        {"latest, host running", true, installed("18.0.0"), true, "Update", false, true, ProductMessage::LatestVersion,
         "Version: 18.0.0"},
        {"older", true, installed("17.5.1"), false, "Update", true, true, ProductMessage::Hidden, "Version: 17.5.1"},
        {"older, host running", true, installed("17.5.1"), true, "Update", true, true, ProductMessage::RestartWarning,
         "Version: 17.5.1"},
        {"no version", true, installed(std::nullopt), false, "Update", true, true, ProductMessage::Hidden,
         "Version: Unknown"},
        {"newer than carried", true, installed("18.0.1"), false, "Update", true, true, ProductMessage::Hidden,
         "Version: 18.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProductView view = decideProductView(c.hostKnown, c.product, c.running);
        EXPECT_EQ(view.installTitle, c.installTitle);
        EXPECT_EQ(view.installEnabled, c.installEnabled);
        EXPECT_EQ(view.removeEnabled, c.removeEnabled);
        EXPECT_EQ(view.message, c.message);
        EXPECT_EQ(view.versionText, c.versionText);
        const bool found = c.hostKnown && c.product;
        EXPECT_EQ(view.pathVisible, found);
        EXPECT_EQ(view.notFoundVisible, !found);
    }
}

}  // namespace
}  // namespace installer
