#pragma once

#include "board/HardwareInterface.h"
#include "util/GenericMUTEX.h"

#include <memory>

class DeviceNode;

/// The I2C bus. Usable from any thread: each transaction holds the lock "I2C". Chips go by their 8-bit addresses, as
/// in their data sheets.
class I2C : public HardwareInterface {
public:
    /// Throws eERR_I2C_OPEN when the bus cannot be opened.
    explicit I2C(unsigned bus);
    ~I2C() override;

    /// On entry the buffer's first byte names the register to read. 0 or eERR_INVALID_RESPONSE.
    int Read(unsigned address, std::span<uint8_t> buffer);

    /// The register's number, then its value. 0 or eERR_FAILED.
    int Write(unsigned address, std::span<const uint8_t> data);

    /// The same for one register. A failed read leaves `value` as it was.
    int ReadRegister(unsigned address, uint8_t reg, uint8_t* value);
    int WriteRegister(unsigned address, uint8_t reg, uint8_t value);

private:
    // To the chip that is selected, with the lock held.
    int RxData(std::span<uint8_t> buffer) override;
    int TxData(std::span<const uint8_t> data) override;

    void SelectChip(unsigned address);

    std::unique_ptr<DeviceNode> m_device;
    GenericMUTEX m_mutex{"I2C"};
};

I2C* GetI2C();
