/*
 * Runs the monitor as a chain of coroutines: Awake starts the first, and each reads the settings,
 * probes once, pauses and starts the next. Every outcome, including a missing host or a failed
 * lookup, goes through SetHasConnection, the only place that writes the flag and tells
 * subscribers.
 */
#include "framework/network/network_manager.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/network_probe.h"
#include "engine/routines/waits.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"
#include "framework/network/network_settings.h"
#include "framework/utilities/settings_part.h"

namespace tarnel {

void NetworkManager::Awake() {
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileAlive, .removal = engine::ClaimRules::Removal::DeactivateAndDestroy})) return;
    // Said once: the monitor is on by default, and a settings asset without a host (or none at
    // all) is no fault to repeat every second.
    if (SettingsPart<NetworkSettings>::Instance()->networkProbeHost.empty()) {
        engine::Log::Warning(
            "NetworkManager: no probe host is set (networkProbeHost in the settings asset is empty); "
            "HasConnection stays false until one is");
    }
    StartProbe();
}

void NetworkManager::SetHasConnection(bool hasConnection) {
    // The flag starts as false, so a first probe that finds no connection announces nothing.
    if (hasConnection == _hasConnection) return;
    // Set before the event, so a subscriber that reads HasConnection already sees the new value.
    _hasConnection = hasConnection;
    engine::Trace::Emit("internet_availability", {{"connected", hasConnection}});
    _onChangeInternetAvailability.Invoke(hasConnection);
}

void NetworkManager::StartProbe() {
    StartRoutine(ProbeRoutine());
}

engine::Routine NetworkManager::ProbeRoutine() {
    const std::shared_ptr<NetworkSettings> settings = SettingsPart<NetworkSettings>::Instance();
    engine::NetworkProbe& probe = GetObject().GetWorld().GetServices().Get<engine::NetworkProbe>();
    // Stays empty when there is no host, the lookup throws or it yields no addresses; all three
    // then count as no connection.
    std::string address;
    // No host is a host without addresses.
    if (!settings->networkProbeHost.empty()) {
        try {
            const std::unique_ptr<engine::HostLookup> lookup = probe.Lookup(settings->networkProbeHost);
            if (!lookup->IsDone()) co_await engine::WaitUntil([&lookup] { return lookup->IsDone(); });
            const std::vector<std::string> addresses = lookup->Addresses();
            if (!addresses.empty()) address = addresses.front();
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
        }
    }
    if (address.empty()) {
        SetHasConnection(false);
    } else {
        std::unique_ptr<engine::Ping> ping = probe.StartPing(address, settings->networkProbePorts);
        // The limit is exclusive: at 4999 ms the wait goes on, at 5000 ms it ends.
        const auto ended = [&ping] { return ping->IsDone() || ping->Time() > kPingWaitLimit; };
        if (!ended()) co_await engine::WaitUntil(ended);
        // After a timeout IsDone is still false, which makes the result "no connection".
        SetHasConnection(ping->IsDone());
        // Released here because the coroutine's locals would otherwise keep the ping through the
        // pause.
        ping.reset();
    }
    co_await engine::WaitSeconds(kPauseBetweenProbes);
    StartProbe();
}

}  // namespace tarnel
