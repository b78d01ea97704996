#pragma once
// The data manager: the service through which persistent values are read and written. On creation
// it builds the plain and the encrypted store on the JSON service's client and binds each key that
// the settings describe to one of them (`encrypted` picks the encrypted store). The JSON service
// must exist before it.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "framework/data/data_container.h"
#include "framework/data/default_prefs_manager.h"
#include "framework/data/editor_prefs_key.h"
#include "framework/data/encrypted_prefs.h"

namespace tarnel {

class IDataManager {
public:
    virtual ~IDataManager() = default;
    virtual IPrefsManager& EncryptedPrefsManager() const = 0;
    virtual IPrefsManager& DefaultPrefsManager() const = 0;
    virtual tarnel::DataContainer& DataContainer() const = 0;
};

class DataManager final : public engine::Component, public IDataManager,
                          public engine::SingleInstance<DataManager, IDataManager> {
public:
    // Empty until the first manager is created; a destroyed manager still blocks a second one.
    static IDataManager* Instance() { return SingleInstance::Instance(); }

    IJsonConverter* DefaultJsonConverter() const { return _defaultJsonConverter; }
    IPrefsManager& EncryptedPrefsManager() const override { return *_encryptedPrefsManager; }
    IPrefsManager& DefaultPrefsManager() const override { return *_defaultPrefsManager; }
    tarnel::DataContainer& DataContainer() const override { return *_dataContainer; }

    // Open: the plain store, Encrypted: the encrypted store, any other value: empty.
    IPrefsManager* GetManager(PrefsContainerType prefsContainerType) const;
    // The store bound to the key, or empty when the settings do not describe it.
    IPrefsManager* GetManager(PrefsKey prefsKey) const;

    // Raises std::logic_error when the JSON service is missing, and engine::DataError naming the
    // settings file and the field at a key description whose name is no PrefsKey member or comes
    // twice; that description and the ones after it stay unbound, the rest stays usable.
    void Awake();

private:
    void BindKeys(const std::vector<EditorPrefsKey>& descriptions);

    std::map<PrefsKey, IPrefsManager*> _keyManagers;
    IJsonConverter* _defaultJsonConverter = nullptr;
    std::unique_ptr<EncryptedPrefs> _encryptedPrefsManager;
    std::unique_ptr<tarnel::DefaultPrefsManager> _defaultPrefsManager;
    std::unique_ptr<tarnel::DataContainer> _dataContainer;
};

}  // namespace tarnel
