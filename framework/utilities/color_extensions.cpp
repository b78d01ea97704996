/*
 * Converts 8-bit colours to hexadecimal text and back. ToColor strips the prefixes, checks the
 * length, then has ParsePair check and convert each pair of characters.
 */
#include "framework/utilities/color_extensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tarnel {
namespace {

void RemoveAll(std::string& text, std::string_view part) {
    // Each search restarts at the beginning, so a match formed by an earlier removal goes too:
    // "00xx" becomes "0x" and then empty.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
}

uint8_t ParsePair(std::string_view pair, std::string_view whole) {
    const auto first = pair.find_first_not_of(" \t\r\n\v\f");
    const auto last = pair.find_last_not_of(" \t\r\n\v\f");
    const std::string_view digits =
        first == std::string_view::npos ? std::string_view() : pair.substr(first, last - first + 1);
    // The empty test is needed because all_of is true for an empty range. Checking each character
    // also rejects text that stoi would accept, such as "+5" or "1g". The cast keeps negative char
    // values out of isxdigit, where they are undefined.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        throw std::invalid_argument(
            fmt::format("ToColor: '{}' in '{}' is not a hexadecimal number", pair, whole));
    }
    // At most two digits arrive here, so the value is at most 255 and fits the cast.
    return static_cast<uint8_t>(std::stoi(std::string(digits), nullptr, 16));
}

}  // namespace

std::string ColorExtensions::ToHex(engine::Color32 color) {
    // Each channel is padded to two digits: 255, 128, 0 gives "FF8000".
    return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
}

engine::Color32 ColorExtensions::ToColor(std::string_view hex) {
    std::string text(hex);
    RemoveAll(text, "0x");
    RemoveAll(text, "#");
    // Six characters are enough for the three substr calls below; the alpha pair is read only at a
    // length of eight.
    if (text.size() < 6) {
        throw std::out_of_range(fmt::format("ToColor: '{}' has fewer than six hexadecimal digits", hex));
    }
    const std::string_view digits = text;
    engine::Color32 color;
    color.r = ParsePair(digits.substr(0, 2), hex);
    color.g = ParsePair(digits.substr(2, 2), hex);
    color.b = ParsePair(digits.substr(4, 2), hex);
    if (digits.size() == 8) color.a = ParsePair(digits.substr(6, 2), hex);
    return color;
}

}  // namespace tarnel
