/*
 * Checks the value helpers for colours, bit flags, numbers and enum names against fixed inputs and
 * exact results. The enums and their member tables stand first, because a specialization has to be
 * declared before the first use that would instantiate it. Colour parsing takes its cases as test
 * parameters, while the flag test loops over its own at four integer widths. The tests share no
 * mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/utilities/color_extensions.h"
#include "framework/utilities/convert_extensions.h"
#include "framework/utilities/flag_extensions.h"
#include "framework/utilities/math_extensions.h"

namespace tarnel {
namespace {

enum class Weather : int32_t { Sun = 0, Rain = 1, Snow = 2 };
enum class Wind : int32_t { Calm = 0, Gale = 1 };

}  // namespace
}  // namespace tarnel

// The tarnel namespaces are closed here because a specialization must be declared in a namespace
// that encloses the engine template.
template <>
struct engine::EnumMembers<tarnel::Weather> {
    static constexpr std::array values{std::pair{std::string_view("Sun"), tarnel::Weather::Sun},
                                       std::pair{std::string_view("Rain"), tarnel::Weather::Rain},
                                       std::pair{std::string_view("Snow"), tarnel::Weather::Snow}};
};

template <>
struct engine::EnumMembers<tarnel::Wind> {
    static constexpr std::array values{std::pair{std::string_view("Calm"), tarnel::Wind::Calm},
                                       std::pair{std::string_view("Gale"), tarnel::Wind::Gale}};
};

namespace tarnel {
namespace {

struct HexCase {
    const char* text;
    engine::Color32 color;
};

class ToColor : public ::testing::TestWithParam<HexCase> {};

TEST_P(ToColor, ParsesPairsAfterRemovingPrefixes) {
    EXPECT_EQ(ColorExtensions::ToColor(GetParam().text), GetParam().color);
}

// A # is dropped wherever it stands, so FF#80#00 reads as FF8000. The rest is cut into pairs: FF
// is 255, 80 is 128. Alpha is read from exactly eight characters; seven or ten give 255. A space
// may fill the first place of a pair, so " F" is 15.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToColor,
    ::testing::Values(HexCase{"#FF8000", {255, 128, 0, 255}}, HexCase{"#FF800080", {255, 128, 0, 128}},
                      HexCase{"0xFF8000", {255, 128, 0, 255}}, HexCase{"0xFF800080", {255, 128, 0, 128}},
                      HexCase{"ff8000", {255, 128, 0, 255}}, HexCase{"FF#80#00", {255, 128, 0, 255}},
                      HexCase{"FF80000", {255, 128, 0, 255}}, HexCase{"FF800080FF", {255, 128, 0, 255}},
                      HexCase{" F 0 1", {15, 0, 1, 255}}));

// #FF80 leaves four characters, so the pair for blue is missing, and 0x# leaves none; both end in
// out_of_range.
TEST(ColorExtensions, ToColorFailsOnShortTextAndOnDigitsThatAreNotHexadecimal) {
    EXPECT_THROW(ColorExtensions::ToColor("#FF80"), std::out_of_range);
    EXPECT_THROW(ColorExtensions::ToColor("0x#"), std::out_of_range);
    EXPECT_THROW(ColorExtensions::ToColor("#GG8000"), std::invalid_argument);
    EXPECT_THROW(ColorExtensions::ToColor("#FF8000ZZ"), std::invalid_argument)
        << "eight characters: alpha is read";
}

TEST(ColorExtensions, ToHexWritesRedGreenBlueInUpperCase) {
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color32{255, 128, 0, 10}), "FF8000");
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color{1.0f, 0.5f, 0.0f, 1.0f}), "FF8000");
    // Components are limited to 0..1, so 2 gives FF and -1 gives 00. 0.1 * 255 is 25.5, which
    // becomes 26, or 1A.
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color{2.0f, -1.0f, 0.1f, 1.0f}), "FF001A");
    engine::Color color{0.1f, 0.2f, 0.3f, 1.0f};
    ColorExtensions::SetAlpha(color, 0.25f);
    EXPECT_EQ(color, (engine::Color{0.1f, 0.2f, 0.3f, 0.25f}));
    EXPECT_EQ(ColorExtensions::GetWithAlpha(color, 1.0f), (engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST(FlagExtensions, EveryCheckedBitMustBeSetAtEveryWidth) {
    struct Case {
        int64_t val;
        int64_t check;
        bool expected;
    };
    // The rule is (val & check) == check: 6 & 3 is 2, not 3, so the result is false, and a check
    // of 0 holds even for 0. All values lie in -1..127, so the casts to int8_t keep them.
    for (const Case c : {Case{6, 2, true}, Case{6, 3, false}, Case{6, 0, true}, Case{0, 0, true},
                         Case{-1, -1, true}, Case{0x7F, -1, false}, Case{-1, 0x40, true}}) {
        EXPECT_EQ(FlagExtensions::HasFlag(static_cast<int8_t>(c.val), static_cast<int8_t>(c.check)),
                  c.expected)
            << c.val << " " << c.check;
        EXPECT_EQ(FlagExtensions::HasFlag(static_cast<int16_t>(c.val), static_cast<int16_t>(c.check)),
                  c.expected);
        EXPECT_EQ(FlagExtensions::HasFlag(static_cast<int32_t>(c.val), static_cast<int32_t>(c.check)),
                  c.expected);
        EXPECT_EQ(FlagExtensions::HasFlag(c.val, c.check), c.expected);
    }
    // Only the operand's own width counts: a sign bit of an 8-bit value is bit 7, not bit 31.
    EXPECT_TRUE(FlagExtensions::HasFlag(static_cast<int8_t>(-128), static_cast<int8_t>(-128)));
    EXPECT_FALSE(FlagExtensions::HasFlag(int64_t{1} << 40, int64_t{1} << 41));
}

TEST(MathExtensions, FracAndClampBetweenBordersInEitherOrder) {
    EXPECT_FLOAT_EQ(MathExtensions::Frac(3.75f), 0.75f);
    // The fraction counts up from the next lower whole number: -0.25 - (-1) is 0.75.
    EXPECT_FLOAT_EQ(MathExtensions::Frac(-0.25f), 0.75f);
    EXPECT_FLOAT_EQ(MathExtensions::Frac(-2.0f), 0.0f);
    const engine::Vector3 value{5, 5, 5};
    // The borders are ordered per component: z runs from -1 to 0 and turns 5 into 0, although here
    // the first border has the larger z.
    EXPECT_EQ(MathExtensions::Clamp(value, {0, 0, 0}, {2, 10, -1}), engine::Vector3(2, 5, 0));
    EXPECT_EQ(MathExtensions::Clamp(value, {2, 10, -1}, {0, 0, 0}), engine::Vector3(2, 5, 0));
}

TEST(ConvertExtensions, BoolsIntegersAndMemberNames) {
    EXPECT_EQ(ConvertExtensions::ToInt(true), 1);
    EXPECT_EQ(ConvertExtensions::ToInt(false), 0);
    EXPECT_TRUE(ConvertExtensions::ToBool(-7));
    EXPECT_FALSE(ConvertExtensions::ToBool(0));
    EXPECT_EQ(ConvertExtensions::StringToEnum<Weather>("Rain"), Weather::Rain);
    EXPECT_THROW(ConvertExtensions::StringToEnum<Weather>("rain"), std::invalid_argument);
    EXPECT_EQ(EnumExtensions::GetEnumElementsCount<Weather>(), 3);
    // The argument only selects the enum type: Gale has the value 1, yet the count is 2.
    EXPECT_EQ(EnumExtensions::GetEnumElementsCount(Wind::Gale), 2);
}

}  // namespace
}  // namespace tarnel
