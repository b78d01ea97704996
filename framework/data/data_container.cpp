/*
 * Each volume call asks the data manager for its plain store and passes the value through
 * unclamped, so nothing is cached here and the manager's stores must exist before the first call.
 */
#include "framework/data/data_container.h"

#include "framework/data/data_manager.h"

namespace tarnel {

float DataContainer::MasterVolume() const {
    return _dataManager.DefaultPrefsManager().GetFloat(PrefsKey::MasterVolume, 1.0f);
}
void DataContainer::SetMasterVolume(float value) {
    _dataManager.DefaultPrefsManager().SetFloat(PrefsKey::MasterVolume, value);
}
float DataContainer::MusicVolume() const {
    return _dataManager.DefaultPrefsManager().GetFloat(PrefsKey::MusicVolume, 1.0f);
}
void DataContainer::SetMusicVolume(float value) {
    _dataManager.DefaultPrefsManager().SetFloat(PrefsKey::MusicVolume, value);
}

}  // namespace tarnel
