/*
 * Checks the parser of input scripts, which turns lines such as "5 press 540 480" into events with
 * a line, a frame, a kind and a position, button or key. Parse feeds it text from memory, and
 * LoadInputScript is used where a path matters. A bad script raises an InputScriptError, so most
 * failing cases catch it and look into its message for the place and the reason.
 */
#include "app/input_script.h"
#include "engine/platform/input_limits.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using midges_app::InputScriptError;
using midges_app::ParseInputScript;
using midges_app::ScriptEvent;
using Kind = ScriptEvent::Kind;

std::vector<ScriptEvent> Parse(const std::string& text) {
    std::istringstream in(text);
    // The name is the one the error messages carry; the text itself comes from memory.
    return ParseInputScript(in, "demo.txt");
}

TEST(InputScript, ReadsEveryKindOfEventAndSkipsCommentsAndBlankLines) {
    // The lines mix leading spaces, a tab, a comment after an event and a carriage return, and two
    // events may share a frame.
    const std::vector<ScriptEvent> events = Parse(
        "# tap, drag and lift\n"
        "\n"
        "5 press 540 480\n"
        "  6\tmove 550.5 -3   # off the bottom edge\n"
        "6 release 550.5 -3\r\n"
        "90 click ContinueButton\n"
        "120 focus_lost\n"
        "150 focus_gained\n"
        "151 key escape\n"
        "151 key back\n");
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].line, 3);
    EXPECT_EQ(events[0].frame, 5);
    EXPECT_EQ(events[0].kind, Kind::Press);
    EXPECT_EQ(events[0].position, engine::Vector2(540.0f, 480.0f));
    EXPECT_EQ(events[1].kind, Kind::Move);
    EXPECT_EQ(events[1].position, engine::Vector2(550.5f, -3.0f));
    EXPECT_EQ(events[2].kind, Kind::Release);
    EXPECT_EQ(events[2].frame, 6);
    EXPECT_EQ(events[3].kind, Kind::Click);
    EXPECT_EQ(events[3].button, "ContinueButton");
    EXPECT_EQ(events[4].kind, Kind::FocusLost);
    EXPECT_EQ(events[4].frame, 120);
    EXPECT_EQ(events[5].kind, Kind::FocusGained);
    EXPECT_EQ(events[6].kind, Kind::Key);
    EXPECT_EQ(events[6].key, engine::KeyCode::Escape);
    EXPECT_EQ(events[7].key, engine::KeyCode::Back);
    EXPECT_TRUE(Parse("").empty());
}

TEST(InputScript, ErrorsNameTheFileTheLineAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is only a part of the full text. A missing or bad field goes by its name, a
    // surplus one by its position counted from 1, as in "5 move 1 2 3", whose last 3 is field 5.
    const Case cases[] = {
        {"x press 1 2", "line 1, field 'frame': 'x' is not a frame number from 1 to 100000000"},
        {"0 press 1 2", "line 1, field 'frame': '0' is not a frame number"},
        {"99999999999 press 1 2", "field 'frame': '99999999999' is not a frame number"},
        {"+5 press 1 2", "field 'frame': '+5'"},
        {"5", "line 1, field 'event': missing"},
        {"5 tap 1 2", "field 'event': 'tap' is not press, move, release, click, focus_lost, focus_gained or key"},
        {"5 press 1", "field 'y': missing"},
        {"5 press abc 2", "field 'x': 'abc' is not a number of pixels"},
        {"5 press 1 2px", "field 'y': '2px' is not a number of pixels"},
        {"5 press nan 2", "field 'x': 'nan'"},
        {"5 press 1e999 2", "field 'x': '1e999'"},
        {"5 press +1 2", "field 'x': '+1' is not a number of pixels"},
        {"5 press 0x10 2", "field 'x': '0x10' is not a number of pixels"},
        {"5 move 1 2 3", "field '5': unexpected '3' after the event"},
        {"5 click", "field 'button': missing"},
        {"5 click Continue Button", "field '4': unexpected 'Button'"},
        {"5 focus_lost now", "field '3': unexpected 'now' after the event"},
        {"5 key", "field 'key': missing"},
        {"5 key Escape", "field 'key': 'Escape' is not a key a script can press"},
        {"5 key back twice", "field '4': unexpected 'twice'"},
        {"9 press 1 2\n\n5 move 1 2",
         "line 3, field 'frame': 5 comes after frame 9; frames must not decrease"},
        {"5 press \x01\xff 2", "field 'x': '\\x01\\xff' is not a number"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const InputScriptError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix.
            EXPECT_EQ(message.rfind("input script 'demo.txt' line ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            // An error stays on one line, even where the script has several lines or control
            // bytes.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

// Refused as they are read, before the line or the script is held: /dev/zero has no newline.
TEST(InputScript, ALineOrAScriptPastItsLimitIsRefused) {
    constexpr std::size_t kLine = engine::limits::kLongestScriptLine;
    // The comment sign and the space plus 4094 bytes of filler make 4096, the limit itself, which
    // is still accepted with or without a newline after it.
    const std::string longest = "# " + std::string(kLine - 2, 'x');
    EXPECT_TRUE(Parse(longest + "\n" + longest).empty());
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"1 press 1 2\n" + longest + "x\n", "input script 'demo.txt' line 2 is longer than 4096 bytes"},
        {std::string(engine::limits::kLargestScriptBytes + 1, '\n'), "input script 'demo.txt' is longer than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "no error for a script of " << c.text.size() << " bytes";
        } catch (const InputScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    try {
        midges_app::LoadInputScript("/dev/zero");
        ADD_FAILURE() << "/dev/zero was read as a script";
    } catch (const InputScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("'/dev/zero' line 1 is longer than 4096 bytes"), std::string::npos)
            << error.what();
    }
}

TEST(InputScript, AFileThatCannotBeReadIsAnError) {
    EXPECT_THROW(midges_app::LoadInputScript("/no/such/script.txt"), InputScriptError);
    // A directory can be opened for reading on Linux but gives no bytes, so a failed read must
    // count as an error just as a failed open does.
    EXPECT_THROW(midges_app::LoadInputScript("/tmp"), InputScriptError);
}

}  // namespace
