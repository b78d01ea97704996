#pragma once
// Typed access to the framework's own preference keys, the two volumes, always through the plain
// store. A volume that was never saved reads as 1.0.

namespace tarnel {

class IDataManager;

class DataContainer {
public:
    explicit DataContainer(IDataManager& dataManager) : _dataManager(dataManager) {}

    float MasterVolume() const;
    void SetMasterVolume(float value);
    float MusicVolume() const;
    void SetMusicVolume(float value);

private:
    IDataManager& _dataManager;
};

}  // namespace tarnel
