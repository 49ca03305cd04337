// A test that starts and ends with a new plug-in object: no lists, filters,
// settings or replaced services left over from another test, and none left
// behind for the next.
#pragma once

#include "plugin/LumoraPlugin.h"

#include <gtest/gtest.h>

namespace lumora_test {

class FreshRootTest : public ::testing::Test {
protected:
    void SetUp() override { LumoraPlugin::renew(); }
    void TearDown() override { LumoraPlugin::renew(); }
};

}  // namespace lumora_test
