/*
 * Answers lookups and pings from the scripted maps by comparing the probe's clock with times taken
 * at the start. ScriptedProbe copies the scripted answer into a new ScriptedLookup or
 * ScriptedPing, so scripting the same name again leaves those already started unchanged. Neither
 * holds a timer: each query reads the clock anew.
 */
#include "engine/platform/headless/scripted_probe.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

class ScriptedLookup final : public HostLookup {
public:
    ScriptedLookup(const std::function<double()>& clock, ScriptedProbe::LookupAnswer answer)
        : _clock(clock), _doneAt(clock() + answer.seconds), _answer(std::move(answer)) {}

    bool IsDone() const override { return _clock() >= _doneAt; }
    std::vector<std::string> Addresses() const override {
        if (!IsDone()) throw std::logic_error("host lookup: the addresses were asked for before it was done");
        if (_answer.error) throw std::runtime_error(*_answer.error);
        return _answer.addresses;
    }

private:
    const std::function<double()>& _clock;
    double _doneAt;
    ScriptedProbe::LookupAnswer _answer;
};

class ScriptedPing final : public Ping {
public:
    ScriptedPing(const std::function<double()>& clock, std::optional<double> roundTrip, std::shared_ptr<int> open)
        : _clock(clock), _start(clock()), _roundTrip(roundTrip), _open(std::move(open)) {
        ++*_open;
    }
    ~ScriptedPing() override { --*_open; }
    // A copy would lower the shared count a second time without having raised it.
    ScriptedPing(const ScriptedPing&) = delete;
    ScriptedPing& operator=(const ScriptedPing&) = delete;

    bool IsDone() const override { return _roundTrip && Elapsed() >= *_roundTrip; }
    int Time() const override {
        // Once done, the time stays at the round trip: 0.02 s gives 20, however much later it is
        // asked.
        return static_cast<int>(std::floor(1000.0 * (IsDone() ? *_roundTrip : Elapsed())));
    }

private:
    double Elapsed() const { return _clock() - _start; }

    const std::function<double()>& _clock;
    double _start;
    std::optional<double> _roundTrip;
    std::shared_ptr<int> _open;
};

}  // namespace

std::unique_ptr<HostLookup> ScriptedProbe::Lookup(std::string_view host) {
    ++_lookupCount;
    const auto found = _lookups.find(host);
    LookupAnswer answer = found != _lookups.end() ? found->second : LookupAnswer{{"127.0.0.1"}, std::nullopt, 0};
    return std::make_unique<ScriptedLookup>(_clock, std::move(answer));
}

std::unique_ptr<Ping> ScriptedProbe::StartPing(std::string_view address, std::span<const uint16_t>) {
    ++_pingCount;
    const auto found = _pings.find(address);
    // An address scripted with an empty optional never answers; only an unscripted one gets the
    // default.
    const std::optional<double> roundTrip = found != _pings.end() ? found->second : kDefaultRoundTrip;
    return std::make_unique<ScriptedPing>(_clock, roundTrip, _openPings);
}

}  // namespace engine
