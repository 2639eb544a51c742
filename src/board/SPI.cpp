#include "board/SPI.h"

#include "board/DriverRequests.h"
#include "platform/Platform.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

std::unique_ptr<DeviceNode> OpenBus(unsigned bus)
{
    const std::string path = "/dev/spi" + std::to_string(bus);
    printf("Opening file %s in SPI::SPI\n", path.c_str());

    auto device = GetPlatform().OpenDevice(path);
    if (!device) {
        printf("SPI::spi %u open failed\n", bus);
        ErrorPrintf("spi %u open failed\n", bus);
        throw eERR_SPI_OPEN;
    }
    return device;
}

} // namespace

SPI::SPI(unsigned bus, unsigned clockHz, unsigned mode, unsigned option) : m_device(OpenBus(bus))
{
    m_device->Request(spi_request::kSetClock, clockHz);
    m_device->Request(spi_request::kSetMode, mode);
    m_device->Request(spi_request::kSetOption, option);
}

SPI::~SPI() = default;

int SPI::RxData(std::span<uint8_t> buffer)
{
    const MutexGuard guard(m_mutex);
    return m_device->Read(buffer) == std::ssize(buffer) ? eSUCCESS : eERR_INVALID_RESPONSE;
}

int SPI::TxData(std::span<const uint8_t> data)
{
    const MutexGuard guard(m_mutex);
    return m_device->Write(data) == std::ssize(data) ? eSUCCESS : eERR_FAILED;
}
