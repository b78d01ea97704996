#pragma once
// The network probe of a page: a page can neither resolve names nor ping, so the browser's own
// word stands for both, navigator.onLine as the online and offline events keep it. A lookup
// answers at once, with the host itself as its address while online and a failure while offline;
// a ping is answered whenever the browser is online.

#include "engine/platform/network_probe.h"

namespace backend {

class WebNetworkProbe final : public engine::NetworkProbe {
public:
    WebNetworkProbe();
    std::unique_ptr<engine::HostLookup> Lookup(std::string_view host) override;
    std::unique_ptr<engine::Ping> StartPing(std::string_view address, std::span<const uint16_t> tcpPorts) override;

    static bool Online();
};

}  // namespace backend
