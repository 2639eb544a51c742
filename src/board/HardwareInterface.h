#pragma once

#include <cstdint>
#include <span>

/// A bus device. Each call is one transfer.
class HardwareInterface {
public:
    virtual ~HardwareInterface() = default;

    /// 0, or eERR_INVALID_RESPONSE when fewer bytes came than the buffer holds.
    virtual int RxData(std::span<uint8_t> buffer) = 0;

    /// 0, or eERR_FAILED when not every byte went out.
    virtual int TxData(std::span<const uint8_t> data) = 0;
};
