#pragma once
// A part of the framework's settings asset (resources "TarnelSettings"): the fields one service
// reads, declared beside that service. The boot's settings hold every part and lend each here
// when they come into use, so a service reads its own part without knowing the whole; until
// then, or without a boot, a part has its defaults.

#include <memory>
#include <string>
#include <string_view>

namespace tarnel {

class SettingsAsset {
public:
    static constexpr std::string_view ResourcesPath = "TarnelSettings";
    // For errors: the file the settings are read from.
    static std::string FileName();
    // Registers a reset run when the runtime is torn down.
    static void AtTeardown(void (*reset)());
};

template <class Part>
class SettingsPart {
public:
    static const std::shared_ptr<Part>& Instance() {
        if (!_inUse) Set(std::make_shared<Part>());
        return _inUse;
    }
    static void Set(std::shared_ptr<Part> part) {
        SettingsAsset::AtTeardown(&Reset);
        _inUse = std::move(part);
    }

private:
    static void Reset() { _inUse.reset(); }

    static inline std::shared_ptr<Part> _inUse;
};

}  // namespace tarnel
