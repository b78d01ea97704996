#pragma once
// What plays a haptic pattern: a component, so that the settings asset can name the one the
// application uses (its `tapticClient` field). The client that drives the device is
// VendorTapticClient.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/haptics/taptic_type.h"

namespace tarnel {

class TapticClient : public engine::Component {
public:
    // The platforms (Application::Platform() names) the client plays on; nothing at run time
    // reads it.
    virtual std::vector<std::string> AvailablePlatforms() const = 0;
    virtual void Call(TapticType tapticType) = 0;
};

// Plays each pattern on the platform's haptics device, with a plain vibration where the device
// has no haptic engine and no game-controller rumble.
class VendorTapticClient final : public TapticClient {
public:
    std::vector<std::string> AvailablePlatforms() const override;
    void Call(TapticType tapticType) override;
};

}  // namespace tarnel
