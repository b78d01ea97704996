#include "engine/scene/data_text.h"

#include <string>
#include <vector>

#include "engine/scene/data_error.h"

namespace engine {
namespace {

// Builds the document as the library's own parser does and keeps track of where in it the
// parser stands, so that a fault of one value can name that value's pointer.
class PointerTrackingSax {
public:
    explicit PointerTrackingSax(Json& document) : _dom(document, false) {}

    bool null() { return Scalar(_dom.null()); }
    bool boolean(bool value) { return Scalar(_dom.boolean(value)); }
    bool number_integer(Json::number_integer_t value) { return Scalar(_dom.number_integer(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Scalar(_dom.number_unsigned(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return Scalar(_dom.number_float(value, text));
    }
    bool string(Json::string_t& value) { return Scalar(_dom.string(value)); }
    bool binary(Json::binary_t& value) { return Scalar(_dom.binary(value)); }
    bool start_object(std::size_t size) {
        _levels.push_back({false, 0, {}});
        return _dom.start_object(size);
    }
    bool key(Json::string_t& value) {
        _levels.back().key = value;
        return _dom.key(value);
    }
    bool end_object() { return EndContainer(_dom.end_object()); }
    bool start_array(std::size_t size) {
        _levels.push_back({true, 0, {}});
        return _dom.start_array(size);
    }
    bool end_array() { return EndContainer(_dom.end_array()); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        _problem = error.what();
        _pointer = Pointer();
        return false;
    }

    const std::string& Problem() const { return _problem; }
    const std::string& FaultPointer() const { return _pointer; }

private:
    struct Level {
        bool array;
        std::size_t next;  // index of the element being read, in an array
        std::string key;   // the member being read, in an object
    };

    bool Scalar(bool going) {
        if (!_levels.empty() && _levels.back().array) ++_levels.back().next;
        return going;
    }
    bool EndContainer(bool going) {
        _levels.pop_back();
        return Scalar(going);
    }
    std::string Pointer() const {
        std::string pointer;
        for (const Level& level : _levels) {
            pointer += '/';
            if (level.array) {
                pointer += std::to_string(level.next);
                continue;
            }
            for (char c : level.key) {
                if (c == '~') pointer += "~0";
                else if (c == '/') pointer += "~1";
                else pointer += c;
            }
        }
        return pointer;
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    std::vector<Level> _levels;
    std::string _problem;
    std::string _pointer;
};

}  // namespace

Json ParseDataText(std::string_view text, std::string_view file) {
    Json document;
    PointerTrackingSax sax(document);
    if (Json::sax_parse(text, &sax)) return document;
    // Syntax faults name a byte position in their text; a pointer would point at half a member.
    const bool syntax = sax.Problem().find(".parse_error.") != std::string::npos;
    throw DataError(file, syntax ? "" : sax.FaultPointer(), "not valid JSON: " + sax.Problem());
}

}  // namespace engine
