/*
 * Checks placeBundle and removeBundle on real files: an update either puts the carried bundle in
 * place or leaves the earlier copy as it was, and links are treated as links. The tests arrange
 * the support folder, call one of the two functions and compare contents. Several also compare a
 * folder's whole entry list, so that leftovers show. A failing copy is simulated by passing
 * another copy function as placeBundle's second argument.
 */
#include "BundleInstall.h"
#include "InstallerSandbox.h"

#include <QFile>

namespace installer::testing {
namespace {

// Leaves whatever the copy had reached, then fails as a full disk would.
std::error_code copyHalfThenFail(const fs::path& from, const fs::path& to) {
    // Something has to exist at `to` before the failure, or the test could not show that a half
    // copy is cleared away.
    fs::create_directories(to / "Contents");
    fs::copy_file(from / "Contents/Info.json", to / "Contents/Info.json");
    return std::make_error_code(std::errc::no_space_on_device);
}

class PlacingBundles : public InstallerSandbox {
protected:
    QString installOld() { return makeBundle(installedAt(), QStringLiteral("17.3.0"), "old library"); }
    QStringList xtensionsEntries() const {
        // Hidden and System bring in dot names and broken links, so a leftover under such a name
        // fails the comparison too.
        return QDir(xtensions()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }
};

TEST_F(PlacingBundles, FailedCopyDuringUpdateKeepsTheInstalledCopy) {
    const QString old = installOld();
    // The third member names the copy to replace. Here it is also the destination, so the old
    // library has to survive a copy that fails midway.
    const PlacementResult result = placeBundle({carried(), xtensions(), old}, copyHalfThenFail);

    EXPECT_EQ(result.failure, PlacementFailure::CopyFailed);
    EXPECT_EQ(result.error, std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(readFile(old + "/Contents/Linux/library.so"), "old library");
    EXPECT_EQ(xtensionsEntries(), QStringList{kProductBundleName}) << "no half copy left behind";
}

TEST_F(PlacingBundles, UpdateReplacesTheInstalledCopyWhereverItLies) {
    struct Case {
        const char* name;
        QString previous;
    } cases[] = {
        {"in XTensions", installedAt()},
        {"in a subfolder", support() + "/Disabled/Norvel Lumora 2026.xnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeBundle(c.previous, QStringLiteral("17.3.0"), "old library");
        // In the second case the old copy lies under Disabled, so nothing else has made the
        // XTensions folder.
        QDir().mkpath(xtensions());
        ASSERT_TRUE(placeBundle({carried(), xtensions(), c.previous}).ok());
        EXPECT_EQ(readFile(installedAt() + "/Contents/Linux/library.so"), "new library");
        EXPECT_EQ(xtensionsEntries(), QStringList{kProductBundleName});
        // In the first case the new copy now stands at this path, so only the second can expect it
        // to be gone.
        if (c.previous != installedAt()) {
            EXPECT_FALSE(QFileInfo::exists(c.previous));
        }
        // Clears the first round's result, which would otherwise hold the destination name in the
        // second.
        QDir(support()).removeRecursively();
    }
}

TEST_F(PlacingBundles, NeverOverwritesWhatItWasNotToldToReplace) {
    writeFile(installedAt(), "the user's own file");
    // An empty third member means there is no copy to replace, so whatever holds the name has to
    // stay and the call reports file_exists.
    const PlacementResult result = placeBundle({carried(), xtensions(), QString()});
    EXPECT_EQ(result.failure, PlacementFailure::CopyFailed);
    EXPECT_EQ(result.error, std::make_error_code(std::errc::file_exists));
    EXPECT_EQ(readFile(installedAt()), "the user's own file");
    EXPECT_EQ(xtensionsEntries(), QStringList{kProductBundleName});
}

TEST_F(PlacingBundles, FailedMoveIntoPlacePutsThePreviousCopyBack) {
    // The previous copy lies in a subfolder while a foreign file holds the name.
    const QString previous = makeBundle(support() + "/Disabled/Norvel Lumora 2026.xnt", QStringLiteral("17.0"));
    writeFile(installedAt(), "the user's own file");
    // Only the copy under Disabled may be replaced. The file at the destination is not that copy,
    // so the move has to fail.
    const PlacementResult result = placeBundle({carried(), xtensions(), previous});
    EXPECT_EQ(result.failure, PlacementFailure::CopyFailed);
    EXPECT_TRUE(QFileInfo::exists(previous + "/Contents/Info.json"));
    // The full list shows that the old copy is back under its own name, with no renamed or
    // temporary entry beside it.
    EXPECT_EQ(QDir(support() + "/Disabled").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Norvel Lumora 2026.xnt"});
    EXPECT_EQ(readFile(installedAt()), "the user's own file");
}

TEST_F(PlacingBundles, LinksInsideTheBundleAreCopiedAsLinks) {
    // Nothing exists at `outside`, so a copy that followed the link would have nothing to read.
    ASSERT_TRUE(QFile::link(path("outside"), carried() + "/Contents/Linux/current"));
    QDir().mkpath(xtensions());
    ASSERT_TRUE(placeBundle({carried(), xtensions(), QString()}).ok());
    EXPECT_EQ(QFileInfo(installedAt() + "/Contents/Linux/current").symLinkTarget(), path("outside"));
}

TEST_F(PlacingBundles, RemovingALinkedBundleLeavesItsTargetAlone) {
    const QString elsewhere = makeBundle(path("dev/Norvel Lumora 2027.xnt"), QStringLiteral("18.0.0"));
    QDir().mkpath(xtensions());
    ASSERT_TRUE(QFile::link(elsewhere, installedAt()));
    // The result is false when there was no error, so this expects the removal to succeed.
    EXPECT_FALSE(removeBundle(installedAt()));
    EXPECT_FALSE(QFileInfo(installedAt()).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/Contents/Linux/library.so"));
}

TEST_F(PlacingBundles, RemovingALinkInsideTheBundleLeavesItsTargetAlone) {
    const QString old = installOld();
    writeFile(path("pictures/keep.tif"), "picture");
    // The link leads to a folder, so a recursive removal that followed it would delete the
    // picture.
    ASSERT_TRUE(QFile::link(path("pictures"), old + "/Contents/Resources"));
    EXPECT_FALSE(removeBundle(old));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(readFile(path("pictures/keep.tif")), "picture");
    EXPECT_EQ(xtensionsEntries(), QStringList{});
}

TEST_F(PlacingBundles, ErrorTextNamesTheSystemsDescriptionAndCode) {
    // Nothing was installed, and removing a missing path counts as an error. On Linux its code,
    // ENOENT, is 2.
    EXPECT_EQ(errorText(removeBundle(installedAt())), "No such file or directory (2)");
}

}  // namespace
}  // namespace installer::testing
