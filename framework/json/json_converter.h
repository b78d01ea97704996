#pragma once
// Conversion of declared data to JSON text and back, behind one interface, so that the JSON
// implementation can change without touching its users. A type goes through a converter when it
// declares its fields once (`template <class B> static void Describe(B& type)`); each converter
// writes its own JSON form and reads back what it wrote (see the clients for how they differ).

#include <string>
#include <string_view>

#include "engine/scene/codecs.h"

namespace tarnel {

template <class T>
concept JsonConvertible = engine::DescribedStruct<T>;

class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    // The JSON text of `value`.
    template <JsonConvertible T>
    std::string Serialize(const T& value) const {
        return SerializeObject(engine::StructFields<T>(), &value);
    }

    // A new T read from `json`. Text that is not JSON or does not fit T raises an exception.
    template <JsonConvertible T>
    T Deserialize(std::string_view json) const {
        T value{};
        DeserializeObject(json, engine::StructFields<T>(), &value);
        return value;
    }

    // The type-erased core behind the templates: `object` points at an instance of the type whose
    // declaration is `fields`; reading starts from that instance's current values.
    virtual std::string SerializeObject(const engine::FieldList& fields, const void* object) const = 0;
    virtual void DeserializeObject(std::string_view json, const engine::FieldList& fields,
                                   void* object) const = 0;
};

}  // namespace tarnel
