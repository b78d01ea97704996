#pragma once
// The haptics front end: hands each requested pattern to the client the settings asset names,
// while the settings' `tapticEnabled` is set. The flag is read on every call, so switching it
// off (the vibration toggle) silences haptics at once. A second front end removes itself.

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "framework/haptics/taptic_client.h"

namespace tarnel {

class TapticManager final : public engine::Component,
                            public engine::SingleInstance<TapticManager> {
public:
    // The registered front end; empty before the first one and once it is destroyed.
    static TapticManager* Instance() { return SingleInstance::Instance(); }

    // Plays nothing while haptics are off or the client is unset or destroyed.
    void Call(TapticType tapticType);
    // Takes the client from the settings asset again.
    void Init();

    void Awake();

private:
    engine::Ref<TapticClient> _tapticClient;
};

}  // namespace tarnel
