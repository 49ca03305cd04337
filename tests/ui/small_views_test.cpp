/*
 * Checks which edits of a number field the formatter accepts for a given range, and the message it
 * gives when it refuses one.
 */
#include "ui/SmallViews.h"

#include "TestApplication.h"

#include <gtest/gtest.h>

namespace {

// The whole resulting text is judged, not just the typed part: 4096 lies within 0 to 9999, 40960
// does not. A minus sign is refused as a non-integer before the range matters.
TEST(NumberFormatterTest, IntegerEditsWithinRange) {
    lumora_test::App();
    const NumberFormatterSubclass formatter(0, 9999);
    struct Case {
        const char* name;
        QString original;
        int originalStart;
        QString partial;
        int proposedStart;
        QString error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {"letter after digits", "12", 2, "12a", 3, "Input is not an integer"},
        {"four digits pasted", "", 0, "4096", 4, ""},
        {"five digits pasted", "", 0, "40960", 5, "Input is out of range"},
        {"deletion", "4096", 4, "409", 3, ""},
        {"all deleted reads as 0", "4", 1, "", 0, ""},
        {"minus sign", "", 0, "-1", 2, "Input is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<void> edit =
            formatter.isPartialStringValid(c.partial, c.proposedStart, c.original, c.originalStart);
        EXPECT_EQ(edit.ok(), c.error.isEmpty());
        EXPECT_EQ(edit.message(), c.error);
    }
    // An emptied field counts as 0, which is acceptable from 0 to 9999 but lies below a minimum of
    // 10.
    const NumberFormatterSubclass from10(10, 20);
    const Result<void> empty = from10.isPartialStringValid(QString(), 0, QStringLiteral("1"), 1);
    EXPECT_FALSE(empty.ok());
    EXPECT_EQ(empty.message(), QStringLiteral("Input is out of range"));
}

}  // namespace
