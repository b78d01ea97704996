#pragma once
// The network monitor's part of the settings asset.

#include <cstdint>
#include <string>
#include <vector>

namespace tarnel {

struct NetworkSettings {
    // The probe: the host it looks up and pings (none: the monitor says so once and finds no
    // connection), and the ports a TCP connection tries where ICMP may not be sent.
    std::string networkProbeHost;
    std::vector<uint16_t> networkProbePorts{443, 80};
};

}  // namespace tarnel
