/*
 * Reads an input script into a list of events in file order, with frames that do not decrease.
 * LoadInputScript opens the file and ParseInputScript takes it line by line: ReadLine enforces the
 * size limits, Fields splits off the words, and a LineParser checks them one at a time. The first
 * error throws an InputScriptError naming the source and the line, so a script is taken whole or
 * not at all.
 */
#include "app/input_script.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>
#include <string_view>

#include "engine/platform/input_limits.h"

namespace midges_app {
namespace {

constexpr std::size_t kShownTokenLength = 40;

// A token as it may appear in a one-line message: bytes outside printable ASCII escaped, and
// cut short, so that a binary file gives a readable error.
std::string Shown(std::string_view token) {
    // The limit counts bytes of the token, not of the result: 40 unprintable bytes become 160
    // characters, 163 with the dots. A byte of value 7 shows as \x07.
    std::string out;
    for (const char c : token.substr(0, kShownTokenLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += fmt::format("\\x{:02x}", byte);
        }
    }
    if (token.size() > kShownTokenLength) out += "...";
    return out;
}

// A finite decimal float, the whole token. Not from_chars: libc++ has no floating-point one.
// strtof alone would also take a '+', leading blanks and hexadecimal, which the format does not.
std::optional<float> DecimalFloat(std::string_view text) {
    if (text.empty() || text.front() == '+' || text.find_first_of("xX \t") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string copy(text);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so an older ERANGE would refuse a
    // good number.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    // Refuses trailing text such as 12px, a number out of range such as 1e50, and the words inf
    // and nan, which strtof accepts. A zero byte inside the token stops strtof early and is
    // refused the same way.
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<std::string_view> Fields(std::string_view line) {
    // A # starts a comment even inside a word, so a button name cannot contain one.
    if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
        line = line.substr(0, comment);
    }
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        // The carriage return counts as a blank, so lines ending in CR LF give the same fields.
        // For example, "12 press 100 200 # go" gives four fields: 12, press, 100 and 200.
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// The words a script may use for its events, matched exactly, case included. A new kind needs a
// row here, a case in ToString and its word in the error message of Kind, and a case in
// ParseInputScript unless it carries a position.
constexpr std::pair<std::string_view, ScriptEvent::Kind> kKinds[] = {
    {"press", ScriptEvent::Kind::Press},
    {"move", ScriptEvent::Kind::Move},
    {"release", ScriptEvent::Kind::Release},
    {"click", ScriptEvent::Kind::Click},
    {"focus_lost", ScriptEvent::Kind::FocusLost},
    {"focus_gained", ScriptEvent::Kind::FocusGained},
    {"key", ScriptEvent::Kind::Key},
};

// Read both ways: by name when parsing, by code in ScriptKeyName. Keep each code to one row, since
// the reverse search returns the first match.
constexpr std::pair<std::string_view, engine::KeyCode> kKeys[] = {
    {"escape", engine::KeyCode::Escape}, {"back", engine::KeyCode::Back},
    {"space", engine::KeyCode::Space},   {"return", engine::KeyCode::Return},
    {"left", engine::KeyCode::LeftArrow}, {"right", engine::KeyCode::RightArrow},
    {"up", engine::KeyCode::UpArrow},    {"down", engine::KeyCode::DownArrow},
    {"a", engine::KeyCode::A},           {"d", engine::KeyCode::D},
    {"r", engine::KeyCode::R},           {"s", engine::KeyCode::S},
    {"w", engine::KeyCode::W},
};

template <class T, std::size_t N>
std::optional<T> Named(const std::pair<std::string_view, T> (&table)[N], std::string_view name) {
    for (const auto& [entry, value] : table) {
        if (entry == name) return value;
    }
    return std::nullopt;
}

// Checks the fields of one line by position: the frame, the event, then what that event takes. It
// holds a reference to the source name and views into the line's text, so it must not outlive
// either.
class LineParser {
public:
    LineParser(const std::string& source, int line, std::vector<std::string_view> fields)
        : _source(source), _line(line), _fields(std::move(fields)) {}

    [[noreturn]] void Fail(std::string_view field, std::string_view what) const {
        throw InputScriptError(
            fmt::format("input script '{}' line {}, field '{}': {}", _source, _line, field, what));
    }

    std::string_view Field(std::size_t index, std::string_view name) const {
        if (index >= _fields.size()) Fail(name, "missing");
        return _fields[index];
    }

    int Frame(int previous) const {
        const std::string_view text = Field(0, "frame");
        int frame = 0;
        // from_chars takes no plus sign and reports a number too large for an int as an error;
        // comparing the end with the text's end refuses a token like 12a.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frame);
        if (error != std::errc() || end != text.data() + text.size() || frame < 1 ||
            frame > kMaxScriptFrame) {
            Fail("frame",
                 fmt::format("'{}' is not a frame number from 1 to {}", Shown(text), kMaxScriptFrame));
        }
        // Equal frames are allowed, so several events can share one; after frame 30, another 30
        // passes and 29 fails.
        if (frame < previous) {
            Fail("frame", fmt::format("{} comes after frame {}; frames must not decrease", frame, previous));
        }
        return frame;
    }

    ScriptEvent::Kind Kind() const {
        const std::string_view text = Field(1, "event");
        const std::optional<ScriptEvent::Kind> kind = Named(kKinds, text);
        if (!kind) {
            Fail("event", fmt::format("'{}' is not press, move, release, click, focus_lost, focus_gained or key",
                                      Shown(text)));
        }
        return *kind;
    }

    engine::KeyCode Key() const {
        const std::string_view text = Field(2, "key");
        const std::optional<engine::KeyCode> key = Named(kKeys, text);
        if (!key) Fail("key", fmt::format("'{}' is not a key a script can press", Shown(text)));
        return *key;
    }

    float Coordinate(std::size_t index, std::string_view name) const {
        const std::string_view text = Field(index, name);
        const std::optional<float> value = DecimalFloat(text);
        if (!value) Fail(name, fmt::format("'{}' is not a number of pixels", Shown(text)));
        return *value;
    }

    void NoMoreThan(std::size_t count) const {
        if (_fields.size() <= count) return;
        // Fields are numbered from 1 in the message: "5 focus_lost now" is allowed two fields, so
        // the error names field 3 and shows now.
        Fail(fmt::format("{}", count + 1),
             fmt::format("unexpected '{}' after the event", Shown(_fields[count])));
    }

private:
    const std::string& _source;
    int _line;
    std::vector<std::string_view> _fields;
};

// One line into `text`, without its newline; false at the end of the input. A line or a script
// past its limit is refused before it is held: `/dev/zero` has no newline at all.
bool ReadLine(std::istream& in, std::string& text, const std::string& source, int lineNumber, std::size_t& total) {
    text.clear();
    // Reads the buffer directly, a byte at a time, so a limit is noticed at the byte that breaks
    // it. The result is an int, so a byte of value 255 is not taken for the end.
    std::streambuf& bytes = *in.rdbuf();
    for (int c = bytes.sbumpc(); c != std::char_traits<char>::eof(); c = bytes.sbumpc()) {
        // The total runs across all lines of the script and includes newlines and comments.
        if (++total > engine::limits::kLargestScriptBytes) {
            throw InputScriptError(fmt::format("input script '{}' is longer than {} bytes (at line {})", source,
                                               engine::limits::kLargestScriptBytes, lineNumber));
        }
        if (c == '\n') return true;
        // Tested before the byte is added: a line of exactly the limit passes if its newline comes
        // next.
        if (text.size() == engine::limits::kLongestScriptLine) {
            throw InputScriptError(fmt::format("input script '{}' line {} is longer than {} bytes", source,
                                               lineNumber, engine::limits::kLongestScriptLine));
        }
        text.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts; the call after it finds no bytes and returns
    // false. A blank line in the middle has returned true above, so it does not end the script.
    return !text.empty();
}

}  // namespace

std::string_view ToString(ScriptEvent::Kind kind) {
    switch (kind) {
        case ScriptEvent::Kind::Press:
            return "press";
        case ScriptEvent::Kind::Move:
            return "move";
        case ScriptEvent::Kind::Release:
            return "release";
        case ScriptEvent::Kind::Click:
            return "click";
        case ScriptEvent::Kind::FocusLost:
            return "focus_lost";
        case ScriptEvent::Kind::FocusGained:
            return "focus_gained";
        case ScriptEvent::Kind::Key:
            return "key";
    }
    return "unknown";
}

std::string_view ScriptKeyName(engine::KeyCode key) {
    // A key that has no row in the table gives "none".
    for (const auto& [name, value] : kKeys) {
        if (value == key) return name;
    }
    return "none";
}

std::vector<ScriptEvent> ParseInputScript(std::istream& in, const std::string& source) {
    std::vector<ScriptEvent> events;
    int lineNumber = 0;
    // Starts at the lowest frame allowed, so the first event may name any valid frame.
    int previousFrame = 1;
    std::size_t total = 0;
    for (std::string text; ReadLine(in, text, source, lineNumber + 1, total);) {
        // Blank and comment lines are counted too, so the numbers in messages match those in an
        // editor.
        ++lineNumber;
        std::vector<std::string_view> fields = Fields(text);
        if (fields.empty()) continue;
        // The fields are views into text, which the next ReadLine overwrites; the parser therefore
        // lives for one pass of the loop.
        const LineParser line(source, lineNumber, std::move(fields));
        ScriptEvent event;
        event.line = lineNumber;
        event.frame = line.Frame(previousFrame);
        event.kind = line.Kind();
        switch (event.kind) {
            case ScriptEvent::Kind::Click:
                event.button = line.Field(2, "button");
                line.NoMoreThan(3);
                break;
            case ScriptEvent::Kind::FocusLost:
            case ScriptEvent::Kind::FocusGained:
                line.NoMoreThan(2);
                break;
            case ScriptEvent::Kind::Key:
                event.key = line.Key();
                line.NoMoreThan(3);
                break;
            // Press, move and release take a position. The braces evaluate left to right, so when
            // both coordinates are missing the error names x.
            default:
                event.position = {line.Coordinate(2, "x"), line.Coordinate(3, "y")};
                line.NoMoreThan(4);
                break;
        }
        previousFrame = event.frame;
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<ScriptEvent> LoadInputScript(const std::filesystem::path& file) {
    std::error_code error;
    // Some platforms let a folder be opened as a stream and then fail to read it, which would pass
    // for an empty script. If the path cannot be examined this gives false, and the open below
    // reports the failure.
    if (std::filesystem::is_directory(file, error)) {
        throw InputScriptError(fmt::format("input script '{}' is a folder, not a file", file.string()));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(fmt::format("input script '{}' cannot be read", file.string()));
    return ParseInputScript(in, file.string());
}

}  // namespace midges_app
