#pragma once
// The running runtime's preference store, for code that holds no world: the engine's
// persistent store of integers, floats and strings. Reads never fail: a missing key (or one
// of another type) reads as the caller's default.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits now and waits until the changes last; false when they did not (logged).
    static bool Save();
};

}  // namespace engine
