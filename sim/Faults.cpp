#include "sim/Faults.h"

namespace sim {

Faults::Faults(const RootFolder& root, Bench& bench) : m_flashFault(root.StatePath("flash-fault"), 1, 0)
{
    m_on[static_cast<size_t>(Fault::Flash)] = m_flashFault.Bytes()[0] != 0;

    bench.Add("fault", [this](BenchRequest& request) {
        const int fault = request.Choice({"spi", "i2c", "vxp", "edid", "panel", "ddr", "flash", "sdi", "vxp-mezz"});
        const bool on = request.Choice({"off", "on"}) == 1;
        request.End();

        m_on[fault] = on;
        if (static_cast<Fault>(fault) == Fault::Flash)
            m_flashFault.Bytes()[0] = on;
        return Lines{};
    });
}

} // namespace sim
