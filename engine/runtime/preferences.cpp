/*
 * Forwards each call to the current runtime's preference store, looked up anew every time. The
 * runtime builds that store on first use, so even a read creates it.
 */
#include "engine/runtime/preferences.h"

#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {
// The reference is good only while the runtime lives.
PreferenceStore& Store() { return Runtime::Current().GetPreferences(); }
}  // namespace

void Preferences::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
float Preferences::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
// Goes through the runtime rather than Store(), so saving before any preference was touched builds
// no store and returns true.
bool Preferences::Save() { return Runtime::Current().SavePreferences(); }

}  // namespace engine
