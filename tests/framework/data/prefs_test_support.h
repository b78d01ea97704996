#pragma once
// A record to store as JSON and the raw preference store of the test's runtime.

#include <string>

#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"

namespace data_tests {

struct Progress {
    int32_t level = 0;
    std::string name;
    bool operator==(const Progress&) const = default;
    template <class B>
    static void Describe(B& type) {
        type.Field("level", &Progress::level).Field("name", &Progress::name);
    }
};

inline engine::PreferenceStore& Store() {
    return engine::Runtime::Current().GetPreferences();
}

}  // namespace data_tests
