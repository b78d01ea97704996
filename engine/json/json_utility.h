#pragma once
// The engine's own JSON form of declared data (structs and components that declare their fields):
// compact text for saving small records, e.g. in the preference store.
//
// How it differs from writing the declaration with the general JSON library:
// - fields come in declaration order, not sorted by name;
// - a float is written in the shortest text that reads back as the same float ("0.3", not
//   "0.30000001192092896", "-0.0" for negative zero);
// - reading is forgiving about the shape: a member that names no field is ignored (data saved by
//   another version still reads), a field missing from the text keeps its current value, and
//   empty text (or only white space) changes nothing;
// - it is strict about content: text that is not JSON, is not one object, or gives a field a
//   value of the wrong kind, a number out of the field's range (1e39 for a float) or an
//   enumeration value that names no member raises engine::DataError naming the field's JSON path;
// - writing refuses what reading refuses: a float that is not finite, or an enumeration value that
//   names no member, raises engine::DataError naming the field's JSON path.
// Enumerations are written by member name where they name their members; references are written
// as null and are not restored.

#include <string>
#include <string_view>

#include "engine/scene/codecs.h"
#include "engine/scene/contexts.h"

namespace engine {

class JsonUtility {
public:
    template <DescribedStruct T>
    static std::string ToJson(const T& value) {
        return ToJson(StructFields<T>(), &value);
    }

    template <DescribedStruct T>
    static T FromJson(std::string_view text) {
        T value{};
        FromJsonOverwrite(text, StructFields<T>(), &value);
        return value;
    }

    // Reads the fields present in `text` into `value`, leaving the others as they are.
    template <DescribedStruct T>
    static void FromJsonOverwrite(std::string_view text, T& value) {
        FromJsonOverwrite(text, StructFields<T>(), &value);
    }

    // The same on a type-erased owner: `owner` is an instance of the type that `fields` declares.
    static std::string ToJson(const FieldList& fields, const void* owner);
    static void FromJsonOverwrite(std::string_view text, const FieldList& fields, void* owner);
};

// A read context for JSON text that stands alone: `source` names it in errors, and references to
// objects or templates cannot be resolved in it (null reads as an empty reference).
ReadContext StandaloneReadContext(std::string source);

}  // namespace engine
