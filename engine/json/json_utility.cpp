/*
 * Turns declared fields into compact JSON text and back through each field's type-erased access
 * object. Writing asks the access object for a Json value and prints it recursively, with its own
 * number format. Reading parses the whole text before it touches the owner, then fills the fields
 * one by one, so an error in a later field leaves the earlier ones already read.
 */
#include "engine/json/json_utility.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/scene/data_error.h"
#include "engine/scene/data_text.h"

namespace engine {
namespace {

constexpr std::string_view Source = "JsonUtility";

void AppendNumber(double number, std::string& out) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // "-0" would read back as the integer 0.
    if (number == 0 && std::signbit(number)) {
        out += "-0.0";
        return;
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 are enough.
    std::array<char, 32> buffer{};
    // The widened 0.3f survives the trip through float and prints as 0.3; the double 0.1 does not
    // survive it and prints with double precision.
    const auto narrow = static_cast<float>(number);
    // Every float of a declaration arrives here widened to double; print it at float precision.
    const auto result = static_cast<double>(narrow) == number
                            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), narrow)
                            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out.append(buffer.data(), result.ptr);
}

void AppendValue(const Json& value, std::string& out) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ',';
                first = false;
                // Dumping the key as a JSON string adds the quotes and escapes.
                out += Json(key).dump();
                out += ':';
                AppendValue(member, out);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) out += ',';
                AppendValue(value[i], out);
            }
            out += ']';
            break;
        }
        case Json::value_t::number_float:
            AppendNumber(value.get<double>(), out);
            break;
        default:
            out += value.dump();
            break;
    }
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::string JsonUtility::ToJson(const FieldList& fields, const void* owner) {
    std::string out = "{";
    bool first = true;
    for (const FieldInfo& field : fields.All()) {
        if (!first) out += ',';
        first = false;
        out += Json(field.name).dump();
        out += ':';
        try {
            AppendValue(field.access->Write(owner), out);
        } catch (const DataError& error) {
            // The error's pointer starts inside the field, so the field's name goes in front: "/x"
            // raised within "pos" becomes "/pos/x".
            throw DataError(Source, "/" + field.name + error.Pointer(), error.Problem());
        }
    }
    out += '}';
    return out;
}

void JsonUtility::FromJsonOverwrite(std::string_view text, const FieldList& fields, void* owner) {
    if (IsBlank(text)) return;
    const Json document = ParseDataText(text, Source);
    if (!document.is_object()) throw DataError(Source, "", "expected one JSON object");
    ReadContext context = StandaloneReadContext(std::string(Source));
    for (const FieldInfo& field : fields.All()) {
        // Looking up declared fields in the text, not the reverse, is what makes unknown members
        // harmless and leaves missing fields alone.
        if (const auto member = document.find(field.name); member != document.end()) {
            field.access->Read(owner, *member, context, "/" + field.name);
        }
    }
}

ReadContext StandaloneReadContext(std::string source) {
    // The lambda holds its own copy of the source name because the context outlives this call.
    return ReadContext(source, [source](std::string_view path) -> SceneObject& {
        throw DataError(source, "", "JSON text cannot refer to the template @" + std::string(path));
    });
}

}  // namespace engine
