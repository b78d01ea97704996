/*
 * Checks how a level number, an offset and a level count become a scene name, and that a name
 * outside SceneName is refused with an exception.
 */
#include "framework/scenes/scene_load_condition.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

struct ConditionCase {
    int32_t level;
    int32_t offset;
    int32_t total;
    const char* name;
};

class FirstSceneLoadExampleConditionTest : public testing_support::RuntimeTest,
                                           public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(FirstSceneLoadExampleConditionTest, BuildsThePrefixFollowedByTheWrappedLevel) {
    auto& condition = World().CreateObject("Condition").AddComponent<FirstSceneLoadExampleCondition>();
    condition.currentLevelInLevelManager = GetParam().level;
    condition.offset = GetParam().offset;
    condition.totalLevelsCount = GetParam().total;
    EXPECT_EQ(condition.BuildSceneName(), GetParam().name);
    EXPECT_THROW(condition.GetSceneName(), std::invalid_argument) << "no level scene is a SceneName member";
}

// The level is wrapped first and the offset added after: 9 % 10 + 1 gives 10, not 0. The remainder
// keeps the sign, so -13 gives -3, and a total of 0 skips the wrap, which would otherwise divide
// by zero.
INSTANTIATE_TEST_SUITE_P(
    Levels, FirstSceneLoadExampleConditionTest,
    ::testing::Values(ConditionCase{0, 0, 10, "Level_0"}, ConditionCase{25, 0, 10, "Level_5"},
                      ConditionCase{-3, 0, 10, "Level_-3"}, ConditionCase{-13, 0, 10, "Level_-3"},
                      ConditionCase{7, 0, 0, "Level_7"}, ConditionCase{9, 1, 10, "Level_10"}));

}  // namespace
}  // namespace tarnel
