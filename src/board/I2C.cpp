#include "board/I2C.h"

#include "platform/Platform.h"
#include "util/SysPrint.h"

namespace {

// Driver requests
constexpr unsigned kSelectChip = 0x703;
constexpr unsigned kSetReadMode = 0x709;

/// A read first sends the buffer's first byte, as the number of the register.
constexpr unsigned kRegisterReads = 0;

std::unique_ptr<DeviceNode> OpenBus(unsigned bus)
{
    auto device = GetPlatform().OpenDevice("/dev/i2c" + std::to_string(bus));
    if (!device) {
        ErrorPrintf("i2c open failed\n");
        throw eERR_I2C_OPEN;
    }
    return device;
}

} // namespace

I2C* GetI2C()
{
    static auto* const instance = new I2C(0);
    return instance;
}

I2C::I2C(unsigned bus) : m_device(OpenBus(bus))
{
    m_device->Request(kSetReadMode, kRegisterReads);
}

I2C::~I2C() = default;

int I2C::Read(unsigned address, std::span<uint8_t> buffer)
{
    const MutexGuard guard(m_mutex);
    SelectChip(address);
    return RxData(buffer);
}

int I2C::Write(unsigned address, std::span<const uint8_t> data)
{
    const MutexGuard guard(m_mutex);
    SelectChip(address);
    return TxData(data);
}

int I2C::ReadRegister(unsigned address, uint8_t reg, uint8_t* value)
{
    std::array buffer{reg};
    const int status = Read(address, buffer);
    if (status == eSUCCESS)
        *value = buffer[0];
    return status;
}

int I2C::WriteRegister(unsigned address, uint8_t reg, uint8_t value)
{
    return Write(address, std::array{reg, value});
}

int I2C::RxData(std::span<uint8_t> buffer)
{
    return m_device->Read(buffer) == std::ssize(buffer) ? eSUCCESS : eERR_INVALID_RESPONSE;
}

int I2C::TxData(std::span<const uint8_t> data)
{
    return m_device->Write(data) == std::ssize(data) ? eSUCCESS : eERR_FAILED;
}

void I2C::SelectChip(unsigned address)
{
    // The driver wants the 7-bit form.
    m_device->Request(kSelectChip, address >> 1);
}
