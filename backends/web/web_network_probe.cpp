/*
 * Answers lookups and pings from one flag kept on the page's Module object. The constructor sets
 * the flag and installs the listeners that update it, so a probe must be built before Online is
 * asked: until then the flag is undefined and reads as offline.
 */
#include "backends/web/web_network_probe.h"

#include <emscripten/em_js.h>

#include <stdexcept>
#include <string>

namespace backend {
namespace {

EM_JS(void, midges_watch_online, (), {
    Module.midgesOnline = navigator.onLine;
    addEventListener('online', () => { Module.midgesOnline = true; });
    addEventListener('offline', () => { Module.midgesOnline = false; });
});

EM_JS(int, midges_online, (), { return Module.midgesOnline ? 1 : 0; });

// Keeps the online state of the moment it was created: a lookup started offline still throws after
// the browser reconnects.
class BrowserLookup final : public engine::HostLookup {
public:
    BrowserLookup(std::string host, bool online) : _host(std::move(host)), _online(online) {}
    bool IsDone() const override { return true; }
    std::vector<std::string> Addresses() const override {
        if (!_online) throw std::runtime_error("the browser is offline (navigator.onLine)");
        return {_host};
    }

private:
    std::string _host;
    bool _online;
};

// Holds no state and reads the flag at each call, so a ping started offline becomes done once the
// online event arrives.
class BrowserPing final : public engine::Ping {
public:
    bool IsDone() const override { return WebNetworkProbe::Online(); }
    int Time() const override { return 0; }
};

}  // namespace

WebNetworkProbe::WebNetworkProbe() { midges_watch_online(); }

bool WebNetworkProbe::Online() { return midges_online() != 0; }

std::unique_ptr<engine::HostLookup> WebNetworkProbe::Lookup(std::string_view host) {
    return std::make_unique<BrowserLookup>(std::string(host), Online());
}

std::unique_ptr<engine::Ping> WebNetworkProbe::StartPing(std::string_view, std::span<const uint16_t>) {
    return std::make_unique<BrowserPing>();
}

}  // namespace backend
