#pragma once

#include "board/HardwareInterface.h"
#include "util/GenericMUTEX.h"

#include <memory>

class DeviceNode;

/// An SPI bus. Usable from any thread: each transfer holds the lock "SPI".
class SPI : public HardwareInterface {
public:
    /// `mode` and `option` go to the driver as they are. Throws eERR_SPI_OPEN when the bus cannot be opened.
    SPI(unsigned bus, unsigned clockHz, unsigned mode, unsigned option);
    ~SPI() override;

    /// Full duplex: clocks out what the buffer holds, and leaves in it what was clocked in.
    int RxData(std::span<uint8_t> buffer) override;
    int TxData(std::span<const uint8_t> data) override;

private:
    std::unique_ptr<DeviceNode> m_device;
    GenericMUTEX m_mutex{"SPI"};
};
