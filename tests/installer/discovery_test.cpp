/*
 * Checks how the installer finds a host in the application roots and the product below the support
 * folder, how it reads a major version, and how it tells that a host is running. The tests build
 * small trees, or a made-up process table, and pass their paths to the search functions. Both
 * searches answer with an empty string when they find nothing.
 */
#include "Discovery.h"
#include "BundleInfo.h"
#include "InstallerSandbox.h"

#include <QFile>

namespace installer::testing {
namespace {

using Discovery = InstallerSandbox;

TEST_F(Discovery, FindsTheHostOnlyByItsExactNameAtTheTopOfARoot) {
    struct Case {
        const char* bundle;
        bool found;
    } cases[] = {
        {"QuarkXPress 2027.app", true},
        {"QuarkXPress 2025.app", false},
        {"quarkxpress 2027.app", false},
        {"Quark/QuarkXPress 2027.app", false},
    };
    for (const Case& c : cases) {
        // A new root for each case, so the bundle that matches in the first cannot be found in the
        // later ones.
        QTemporaryDir apps;
        makeBundle(apps.filePath(c.bundle), QStringLiteral("23.0.0"));
        const QString found = findHost({apps.path()});
        EXPECT_EQ(found.isEmpty(), !c.found) << c.bundle;
    }
}

TEST_F(Discovery, HostFolderWithoutBundleInformationIsNoHost) {
    QDir().mkpath(path("Applications/QuarkXPress 2027.app/Contents"));
    EXPECT_TRUE(findHost(where.applicationRoots).isEmpty());
}

TEST_F(Discovery, EarlierRootWins) {
    const QString first = makeBundle(path("a/QuarkXPress 2027.app"), QStringLiteral("23.0.0"));
    makeBundle(path("b/QuarkXPress 2027.app"), QStringLiteral("23.0.0"));
    // A root that does not exist is passed over. Both `a` and `b` match, so the order of the list
    // decides.
    EXPECT_EQ(findHost({path("missing"), path("a"), path("b")}), first);
}

// Zero stands for a version outside the range: "5.0" and "26.0" both give 0. "21.0" has to give
// 21, although "2" alone gives 0, and "25" needs no dot.
TEST(MajorVersion, TriesSingleDigitsSixToNineThenTenToTwentyFive) {
    struct Case {
        const char* text;
        int major;
    } cases[] = {
        {"23.0.1", 23}, {"5.0", 0}, {"10.2", 10}, {"21.0", 21}, {"2", 0},
        {"1.0", 0},     {"9.5", 9}, {"25", 25},   {"26.0", 0},  {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(majorVersionOf(QString::fromLatin1(c.text)), c.major) << c.text;
}

TEST_F(Discovery, HostWithoutVersionHasMajorZero) {
    EXPECT_EQ(hostMajorVersion(makeBundle(path("X.app"), std::nullopt)), 0);
    EXPECT_EQ(hostMajorVersion(makeHost()), 23);
}

TEST_F(Discovery, InstalledProductIsFoundInASubfolder) {
    const QString disabled =
        makeBundle(support() + "/XTensions (Disabled)/Norvel Lumora 2026.xnt", QStringLiteral("17.2.0"));
    // The 2026 name differs from that of the carried bundle, yet it counts as the product, and the
    // path comes back as found.
    EXPECT_EQ(scanInstalledProduct(support()), disabled);
}

TEST_F(Discovery, OtherPackagesAreNotEntered) {
    // A product bundle inside another package is that package's business.
    makeBundle(support() + "/XTensions/Other.xnt", QStringLiteral("1.0"));
    makeBundle(support() + "/XTensions/Other.xnt/Norvel Lumora 2027.xnt", QStringLiteral("18.0.0"));
    EXPECT_TRUE(scanInstalledProduct(support()).isEmpty());
}

TEST_F(Discovery, MissingSupportFolderFindsNothing) {
    EXPECT_TRUE(scanInstalledProduct(support()).isEmpty());
}

TEST_F(Discovery, LinkedFolderIsNotEnteredButALinkedProductIsFound) {
    // A link back up the tree would otherwise send the search round forever.
    QDir().mkpath(support() + "/XTensions");
    ASSERT_TRUE(QFile::link(support(), support() + "/XTensions/loop"));
    EXPECT_TRUE(scanInstalledProduct(support()).isEmpty());

    const QString elsewhere = makeBundle(path("dev/Norvel Lumora 2027.xnt"), QStringLiteral("18.0.0"));
    ASSERT_TRUE(QFile::link(elsewhere, installedAt()));
    // The result is the path of the link, not of its target. The loop is still in place, so the
    // search has to pass over one link and accept the other.
    EXPECT_EQ(scanInstalledProduct(support()), installedAt());
}

TEST_F(Discovery, HostRunsWhenAProcessProgramLiesInsideItsBundle) {
    const QString host = makeHost();
    // This path begins with the host's whole path, so comparing prefixes without a closing slash
    // would take the sibling for the host.
    const QString sibling = makeBundle(path("Applications/QuarkXPress 2027.app.old"), QStringLiteral("23.0.0"));
    const auto processTable = [&](const QString& program) {
        QDir().mkpath(path("proc/self"));  // not a process: ignored
        QDir().mkpath(path("proc/4242"));
        // QFile::link fails when the name is taken, so the link from the previous call has to go
        // first.
        QFile::remove(path("proc/4242/exe"));
        // EXPECT, because ASSERT cannot be used in a lambda that returns a value. The program
        // itself is never created; only the link's target path matters.
        EXPECT_TRUE(QFile::link(program, path("proc/4242/exe")));
        return path("proc");
    };
    EXPECT_TRUE(applicationIsRunning(host, processTable(host + "/Contents/Linux/xthost")));
    EXPECT_FALSE(applicationIsRunning(host, processTable(sibling + "/Contents/Linux/xthost")));
}

}  // namespace
}  // namespace installer::testing
