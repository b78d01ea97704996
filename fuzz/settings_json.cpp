// The engine's JSON utility on fuzzed text, read into the framework's settings asset and its key
// types. Text that does not fit must end in engine::DataError; whatever was read must write back
// as text that reads again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_utility.h"
#include "engine/scene/data_error.h"
#include "framework/boot/framework_types.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/data/editor_prefs_key.h"
#include "framework/data/encrypted_prefs_settings.h"
#include "framework/data/prefs_key.h"
#include "fuzz_support.h"

namespace {

// The key enumerations reach JSON only as fields of a declared struct.
struct KeyFields {
    tarnel::PrefsKey key = tarnel::PrefsKey::MasterVolume;
    std::vector<tarnel::PrefsKey> keys;
    tarnel::PrefsDataType dataType = tarnel::PrefsDataType::Int;
    tarnel::PrefsContainerType container = tarnel::PrefsContainerType::Open;

    template <class B>
    static void Describe(B& type) {
        type.Field("key", &KeyFields::key)
            .Field("keys", &KeyFields::keys)
            .Field("dataType", &KeyFields::dataType)
            .Field("container", &KeyFields::container);
    }
};

// False when `text` does not fit T, which is an expected outcome.
template <engine::DescribedStruct T>
bool ReadWriteAndReadBack(std::string_view text, T& value) {
    try {
        engine::JsonUtility::FromJsonOverwrite(text, value);
    } catch (const engine::DataError&) {
        return false;
    }
    // Not caught: what the utility writes, it must read.
    engine::JsonUtility::FromJson<T>(engine::JsonUtility::ToJson(value));
    return true;
}

template <engine::DescribedStruct T>
void ReadWriteAndReadBack(std::string_view text) {
    T value{};
    ReadWriteAndReadBack(text, value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SilenceLog();
    tarnel::RegisterFrameworkTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto text = fuzz_support::Bytes(data, size);
    ReadWriteAndReadBack<tarnel::TarnelSettings>(text);
    ReadWriteAndReadBack<tarnel::EditorPrefsKey>(text);
    ReadWriteAndReadBack<KeyFields>(text);
    tarnel::EncryptedPrefsSettings settings;
    if (ReadWriteAndReadBack(text, settings)) {
        try {
            settings.Validate("fuzz");
        } catch (const engine::DataError&) {
        }
    }
    return 0;
}
