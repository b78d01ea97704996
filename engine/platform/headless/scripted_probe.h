#pragma once
// The network probe of headless runs and tests: nothing is sent anywhere. Hosts and addresses
// answer as scripted, on the clock the probe is given (seconds; the runtime gives its unscaled
// time, so a headless run is the same run every time). Unscripted, every host resolves at once
// to 127.0.0.1 and every address answers after kDefaultRoundTrip: a network that is up.
// Lookups and pings read the probe's clock, so they must not outlive it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/network_probe.h"

namespace engine {

class ScriptedProbe final : public NetworkProbe {
public:
    struct LookupAnswer {
        std::vector<std::string> addresses;
        std::optional<std::string> error;  // Addresses() throws it in place of answering
        double seconds = 0;                // until the lookup is done
    };
    static constexpr double kDefaultRoundTrip = 0.02;

    explicit ScriptedProbe(std::function<double()> clock) : _clock(std::move(clock)) {}

    // Lookups started from now on answer so.
    void ScriptLookup(const std::string& host, LookupAnswer answer) { _lookups[host] = std::move(answer); }
    // Pings started from now on answer after `roundTrip` seconds; never, when it is empty.
    void ScriptPing(const std::string& address, std::optional<double> roundTrip) { _pings[address] = roundTrip; }

    std::unique_ptr<HostLookup> Lookup(std::string_view host) override;
    std::unique_ptr<Ping> StartPing(std::string_view address, std::span<const uint16_t> tcpPorts) override;

    int LookupCount() const { return _lookupCount; }
    int PingCount() const { return _pingCount; }
    // Pings started and not yet released.
    int OpenPings() const { return *_openPings; }

private:
    std::function<double()> _clock;
    std::map<std::string, LookupAnswer, std::less<>> _lookups;
    std::map<std::string, std::optional<double>, std::less<>> _pings;
    int _lookupCount = 0;
    int _pingCount = 0;
    std::shared_ptr<int> _openPings = std::make_shared<int>(0);
};

}  // namespace engine
