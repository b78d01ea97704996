#pragma once
// The internet-availability monitor: looks up the settings' probe host, pings its first address
// and keeps the answer in HasConnection, announcing every change; then waits a second of game
// time and probes again, for as long as the application runs. The lookup and the ping run on
// the platform's probe and are polled once per frame, so no frame waits on the network; the flag
// changes only after a lookup or at the end of a ping. A second monitor removes itself.

#include "engine/core/handle.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "framework/utilities/event.h"

namespace tarnel {

class NetworkManager final : public engine::Component,
                             public engine::SingleInstance<NetworkManager> {
public:
    // The registered monitor; empty before the first one and once it is destroyed.
    static NetworkManager* Instance() { return SingleInstance::Instance(); }

    bool HasConnection() const { return _hasConnection; }
    EventView<bool> OnChangeInternetAvailability() { return EventView(_onChangeInternetAvailability); }

    void Awake();

    // A ping that reports more than this many milliseconds without an answer counts as none.
    static constexpr int kPingWaitLimit = 4999;
    // Scaled: at time scale 0 the next probe waits until time moves again.
    static constexpr float kPauseBetweenProbes = 1.0f;

private:
    void SetHasConnection(bool hasConnection);
    // Each run starts its successor as it ends, so exactly one run exists at any moment.
    void StartProbe();
    engine::Routine ProbeRoutine();

    bool _hasConnection = false;
    Event<bool> _onChangeInternetAvailability;
};

}  // namespace tarnel
