/*
 * Checks how the printout pull-down sums up a selection: only highlighted records within the given
 * count have a say, and they must agree on suppressPrinting, or the choice is mixed.
 */
#include "browser/export/PrintoutSwitch.h"

#include <gtest/gtest.h>

namespace {

PicInfo record(bool hilited, bool suppressed) {
    PicInfo r;
    r.hilited = hilited;
    r.suppressPrinting = suppressed;
    return r;
}

TEST(PrintoutSwitch, PullDownMarksOnlyWhenEverySelectedPictureAgrees) {
    const struct {
        const char* name;
        std::vector<PicInfo> list;
        long count;
        PrintoutChoice expected;
    } cases[] = {
        {"none selected", {record(false, true)}, 1, PrintoutMixed},
        {"all print", {record(true, false), record(true, false), record(false, true)}, 3, PrintoutPrint},
        {"all suppressed", {record(true, true), record(false, false)}, 2, PrintoutSuppress},
        {"one of three suppressed", {record(true, false), record(true, true), record(true, false)}, 3, PrintoutMixed},
        // Entries past the count are stale and not selected.
        {"beyond the count", {record(true, false), record(true, true)}, 1, PrintoutPrint},
    };
    // One suppressed picture among three gives PrintoutMixed, as does an empty selection; the case
    // name tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(printoutStateOfSelection(c.list, c.count), c.expected) << c.name;
}

}  // namespace
