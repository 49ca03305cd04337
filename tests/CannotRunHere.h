#pragma once

// For a test that cannot run on this machine because something the set-up
// provides is missing (a tool, a display, a device, a build option) or the
// machine lacks what the test needs (extended attributes, sparse files):
//
//     if (tool.isEmpty()) CANNOT_RUN_HERE() << "xdotool is not installed";
//
// On a developer's machine it skips with the reason. Under CI=true, or with
// LUMORA_REQUIRE_TOOLS=1 (the fresh-machine check sets it), it fails with the
// reason instead: there the set-up has installed everything, and a skip would
// pass a run in which the test never ran. A skip that no machine can mend (a
// test that cannot run as root) stays a GTEST_SKIP.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace lumora_test {

inline bool everyTestMustRun() {
    const auto is = [](const char* name, const char* value) {
        const char* set = std::getenv(name);
        return set && std::strcmp(set, value) == 0;
    };
    return is("CI", "true") || is("LUMORA_REQUIRE_TOOLS", "1");
}

inline ::testing::TestPartResult::Type cannotRunOutcome() {
    return everyTestMustRun() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

}  // namespace lumora_test

// Returns from the test (or its SetUp) as GTEST_SKIP() and FAIL() do; the
// reason streams after it.
#define CANNOT_RUN_HERE() return GTEST_MESSAGE_("cannot run on this machine:", ::lumora_test::cannotRunOutcome())
