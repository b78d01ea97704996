#include "framework/data/data_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/data_error.h"
#include "framework/data/data_settings.h"
#include "framework/json/json_manager.h"
#include "framework/utilities/settings_part.h"

namespace tarnel {
namespace {

// The shipped settings file holds the built-in values, so a broken one is reported and the built-in
// values check in its place: what was stored stays readable, and nothing after the data manager
// in the boot finds it half made.
std::unique_ptr<EncryptedPrefs> MakeEncryptedStore(IJsonConverter* jsonConverter) {
    try {
        return std::make_unique<EncryptedPrefs>(jsonConverter);
    } catch (const engine::DataError& error) {
        engine::Log::Error("DataManager: {}; the encrypted store checks with its built-in settings", error.what());
        return std::make_unique<EncryptedPrefs>(jsonConverter, EncryptedPrefsSettings{});
    }
}

}  // namespace

void DataManager::Awake() {
    const JsonManager* json = nullptr;
    // Checked before it claims: a manager without its stores must not be found.
    const auto needsJson = [&json] {
        json = JsonManager::Instance();
        if (json == nullptr)
            throw std::logic_error("DataManager: the JsonManager must be created before the DataManager");
    };
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileClaimed, .removal = engine::ClaimRules::Removal::Destroy}, needsJson)) return;
    _defaultJsonConverter = json->JsonClient();
    _encryptedPrefsManager = MakeEncryptedStore(_defaultJsonConverter);
    _defaultPrefsManager = std::make_unique<tarnel::DefaultPrefsManager>(_defaultJsonConverter);
    _dataContainer = std::make_unique<tarnel::DataContainer>(*this);
    BindKeys(SettingsPart<DataSettings>::Instance()->GetPrefsKeys());
}

void DataManager::BindKeys(const std::vector<EditorPrefsKey>& descriptions) {
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const EditorPrefsKey& description = descriptions[i];
        const auto fail = [&](std::string_view problem) {
            throw engine::DataError(SettingsAsset::FileName(), DataSettings::PrefsKeyNamePointer(i),
                                    "DataManager: the preference key '" + description.name + "' " +
                                        std::string(problem));
        };
        PrefsKey key{};
        if (!engine::TryParseEnum(description.name, key)) fail("is no PrefsKey member");
        IPrefsManager* manager = description.encrypted
                                     ? static_cast<IPrefsManager*>(_encryptedPrefsManager.get())
                                     : _defaultPrefsManager.get();
        if (!_keyManagers.emplace(key, manager).second) fail("is described twice");
    }
}

IPrefsManager* DataManager::GetManager(PrefsContainerType prefsContainerType) const {
    switch (prefsContainerType) {
        case PrefsContainerType::Open:
            return _defaultPrefsManager.get();
        case PrefsContainerType::Encrypted:
            return _encryptedPrefsManager.get();
    }
    // Reached only by a number cast to the enum that matches neither member.
    return nullptr;
}

IPrefsManager* DataManager::GetManager(PrefsKey prefsKey) const {
    const auto found = _keyManagers.find(prefsKey);
    return found != _keyManagers.end() ? found->second : nullptr;
}

}  // namespace tarnel
