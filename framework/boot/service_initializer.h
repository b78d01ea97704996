#pragma once
// Loadable boot services: templates listed in the settings asset, instantiated and started by the
// boot component and polled once per frame until each reports that it has loaded. The framework
// defines none; games built on it do.

#include "engine/scene/scene_object.h"

namespace tarnel {

class ILoadableService {
public:
    virtual ~ILoadableService() = default;
    // Destroy the instance's component once it has loaded.
    virtual bool DestroyScriptInstance() const = 0;
    // Destroy the instance's whole scene object once it has loaded.
    virtual bool DestroyObjectInstance() const = 0;
    // `caller` is the boot component, on which the service may start routines.
    virtual void StartLoad(engine::Component& caller) = 0;
    virtual bool IsLoaded() const = 0;
};

class ServiceInitializer : public engine::Component, public ILoadableService {
public:
    bool DestroyScriptInstance() const override { return false; }
    bool DestroyObjectInstance() const override { return false; }
};

}  // namespace tarnel
