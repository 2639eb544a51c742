// The ports through which the inputs' EDID memories are read and written, a byte at a time.

#include "board/FPGA.h"

namespace {

/// Holds the requests of all channels. The FPGA clears a request's bit when the access is done.
constexpr int kControl = 0x0340;

struct Port {
    int data; ///< the byte's address above the byte
    uint16_t writeRequest;
    uint16_t readRequest;
};

/// By channel, from 1.
constexpr Port kPorts[] = {
    {0x0346, 0x0010, 0x0040}, {0x0348, 0x0020, 0x0080}, {0x034A, 0x0100, 0x0400}, {0x034C, 0x0200, 0x0800},
    {0x0342, 0x0001, 0x0004}, {0x0344, 0x0002, 0x0008}, {0x034E, 0x1000, 0x4000}, {0x0350, 0x2000, 0x8000},
};

const Port* PortOf(int channel)
{
    return channel >= 1 && channel <= std::ssize(kPorts) ? &kPorts[channel - 1] : nullptr;
}

int SetRequest(FPGA& fpga, int channel, uint16_t Port::*request, bool on)
{
    if (!on)
        return fpga.Write(kControl, 0);
    const Port* port = PortOf(channel);
    return port ? fpga.Write(kControl, port->*request) : eERR_OUT_OF_RANGE;
}

} // namespace

int FPGA::WriteInputEDID(int channel, uint8_t address, uint8_t data)
{
    const Port* port = PortOf(channel);
    return port ? Write(port->data, static_cast<uint16_t>(address << 8 | data)) : eERR_OUT_OF_RANGE;
}

int FPGA::ReadInputEDID(int channel, uint8_t* address, uint8_t* data)
{
    const Port* port = PortOf(channel);
    uint16_t word = 0;
    const int status = port ? Read(port->data, &word) : eERR_OUT_OF_RANGE;
    if (status == eSUCCESS) {
        *address = static_cast<uint8_t>(word >> 8);
        *data = static_cast<uint8_t>(word);
    }
    return status;
}

int FPGA::SetEDIDWriteMode(int channel, bool on)
{
    return SetRequest(*this, channel, &Port::writeRequest, on);
}

int FPGA::SetEDIDReadMode(int channel, bool on)
{
    return SetRequest(*this, channel, &Port::readRequest, on);
}

int FPGA::GetEDIDWriteActiveMode(int channel, bool* active)
{
    const Port* port = PortOf(channel);
    return port ? ReadFlag(kControl, port->writeRequest, active) : eERR_OUT_OF_RANGE;
}

int FPGA::GetEDIDReadActiveMode(int channel, bool* active)
{
    const Port* port = PortOf(channel);
    return port ? ReadFlag(kControl, port->readRequest, active) : eERR_OUT_OF_RANGE;
}
