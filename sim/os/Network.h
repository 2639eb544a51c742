#pragma once

#include "sim/Machine.h"

#include <array>
#include <optional>
#include <vector>

namespace sim {

/// eth0 with its routes, and the programs that configure it: ifup and route. The addresses are only reported; all
/// traffic stays on loopback.
class Network {
public:
    explicit Network(Machine& machine);

    /// False while the bench has the network down, or before eth0 has been configured.
    bool HasAddress() const { return GetState().address.has_value(); }

private:
    using Address = std::array<uint8_t, 4>;

    InterfaceState GetState() const;
    int Ifup(const Program& program);
    int Route(const Program& program);

    /// The caller holds m_mutex.
    void PublishRoutes() const;

    const RootFolder& m_root;
    mutable VMutex m_mutex;
    bool m_up = true;
    std::optional<Address> m_address;
    Address m_netmask{};
    std::vector<Address> m_gateways; ///< of the default routes
};

} // namespace sim
