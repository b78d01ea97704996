/*
 * Sets up the preference stores and answers which store holds a key. Awake takes the converter
 * from the JSON service, builds both stores on it and then lets BindKeys fill the key map from the
 * settings. The map holds plain pointers into the two stores this component owns, so they live
 * exactly as long as it does.
 */
#include "framework/data/data_manager.h"

#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "engine/scene/data_error.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/json/json_manager.h"

namespace tarnel {

void DataManager::Awake() {
    engine::Runtime::AtTeardown(&ResetInstance);
    // The test is on the reference alone: a registered manager that died still counts.
    if (_instance.IsAssigned()) {
        engine::Runtime::Current().GetWorld().Destroy(GetObject());
        return;
    }
    // Checked before it becomes the instance: a manager without its stores must not be found.
    const JsonManager* json = JsonManager::Instance();
    if (json == nullptr) {
        throw std::logic_error("DataManager: the JsonManager must be created before the DataManager");
    }
    // From here on the manager can be found, and it stays registered if BindKeys throws below. The
    // stores are therefore built before the keys are bound.
    _instance = this;
    engine::Runtime::Current().GetWorld().DontDestroyOnLoad(GetObject());
    _defaultJsonConverter = json->JsonClient();
    _encryptedPrefsManager = std::make_unique<EncryptedPrefs>(_defaultJsonConverter);
    _defaultPrefsManager = std::make_unique<tarnel::DefaultPrefsManager>(_defaultJsonConverter);
    _dataContainer = std::make_unique<tarnel::DataContainer>(*this);
    BindKeys(TarnelSettings::Instance()->GetPrefsKeys());
}

// Binds in list order and stops at the first bad description, with its index turned into the JSON
// pointer of the error.
void DataManager::BindKeys(const std::vector<EditorPrefsKey>& descriptions) {
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const EditorPrefsKey& description = descriptions[i];
        const auto fail = [&](std::string_view problem) {
            throw engine::DataError(TarnelSettings::FileName(), TarnelSettings::PrefsKeyNamePointer(i),
                                    "DataManager: the preference key '" + description.name + "' " +
                                        std::string(problem));
        };
        PrefsKey key{};
        if (!engine::TryParseEnum(description.name, key)) fail("is no PrefsKey member");
        // The cast gives both branches the common interface type, which the conditional operator
        // needs.
        IPrefsManager* manager = description.encrypted
                                     ? static_cast<IPrefsManager*>(_encryptedPrefsManager.get())
                                     : _defaultPrefsManager.get();
        // emplace leaves an existing entry alone, so the first description of a key keeps its
        // store when a second one is refused.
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
