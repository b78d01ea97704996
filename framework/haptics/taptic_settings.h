#pragma once
// The haptics front end's part of the settings asset.

#include "engine/core/handle.h"
#include "framework/haptics/taptic_client.h"

namespace tarnel {

struct TapticSettings {
    bool tapticEnabled = false;  // read on every haptic call: the vibration toggle writes it
    engine::Ref<TapticClient> tapticClient;
};

}  // namespace tarnel
