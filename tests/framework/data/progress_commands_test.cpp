/*
 * Runs the print and reset commands against the runtime's preference store and compares their
 * output word for word. The helpers expect a return value of 0 from each call, so finding nothing
 * stored counts as success too.
 */
#include "framework/data/progress_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/runtime_fixture.h"

namespace {

class ProgressCommandsTest : public testing_support::RuntimeTest {
protected:
    // Fetched anew on each call, so it refers to the current runtime after a Restart.
    engine::PreferenceStore& Store() { return Engine().GetPreferences(); }
    std::string Print() {
        std::ostringstream out;
        EXPECT_EQ(tarnel::PrintProgress(Engine(), out), 0);
        return out.str();
    }
    std::string Reset() {
        std::ostringstream out;
        EXPECT_EQ(tarnel::ResetProgress(Engine(), out), 0);
        return out.str();
    }
};

TEST_F(ProgressCommandsTest, PrintsTheStoredProgress) {
    EXPECT_EQ(Print(), "LevelIndex: not stored\nLevelCounter: not stored\n");
    // A stored 0 must print as 0: the key's presence decides, not its value.
    Store().SetInt("LevelIndex", 0);
    Store().SetInt("LevelCounter", 12);
    EXPECT_EQ(Print(), "LevelIndex: 0\nLevelCounter: 12\n");
}

TEST_F(ProgressCommandsTest, ResetRemovesOnlyTheProgressAndSaysWhat) {
    Store().SetInt("LevelIndex", 2);
    Store().SetInt("LevelCounter", 7);
    Store().SetString("LevelCounter_encryption_check", "0123");
    Store().SetInt("LevelCounter_used_key", 3);
    Store().SetFloat("MusicVolume", 0.3f);
    EXPECT_EQ(Reset(), "removed LevelIndex (was 2)\nremoved LevelCounter (was 7)\n");
    // The restart shows that the removal was saved and not just made in memory.
    Restart();
    EXPECT_EQ(Print(), "LevelIndex: not stored\nLevelCounter: not stored\n");
    // Reset removes the check entries as well, though its output doesn't mention them.
    EXPECT_FALSE(Store().HasKey("LevelCounter_encryption_check"));
    EXPECT_FALSE(Store().HasKey("LevelCounter_used_key"));
    EXPECT_EQ(Store().GetFloat("MusicVolume"), 0.3f);
    EXPECT_EQ(Reset(), "no level progress was stored\n");
}

}  // namespace
