#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class FPGA;

/// A channel to one Gennum chip through a GSPI master in an FPGA: a command word, then 16-bit data words.
/// Up to three chips share a master and a transfer takes many register accesses, so callers hold the command lock.
class GSPI {
public:
    /// The master's chip selects.
    enum class Device : uint8_t { GS2961 = 0, GS2962 = 1, VXP = 2 };

    static constexpr size_t kMaxFrameWords = 32; ///< the master's FIFO
    static constexpr size_t kMaxWriteWords = 30; ///< what a command word and an address word leave of it

    /// Opens the channel (see Open()). Addresses have 20 bits in extended mode, else 12.
    GSPI(Device device, bool extAddressMode, FPGA& fpga, int& status, bool mezz);

    /// Leaves the master idle and selected on `device`. May be repeated when the bus failed the first time.
    int Open();

    // These return eERR_OUT_OF_RANGE for no words or too many, eERR_TIMEOUT, or the status of a failed FPGA access.
    int Write(uint32_t address, std::span<const uint16_t> data);
    int Read(uint32_t address, std::span<uint16_t> data);

    /// Sends a frame that the caller has built, command word included.
    int TxData(std::span<const uint16_t> words);

    int WriteWord(uint32_t address, uint16_t word) { return Write(address, {&word, 1}); }
    int ReadWord(uint32_t address, uint16_t& word) { return Read(address, {&word, 1}); }

    void SetExtAddressMode(bool on) { m_extAddressMode = on; }
    bool GetExtAddressMode() const { return m_extAddressMode; }

private:
    int Transfer(std::span<const uint16_t> frame, size_t readCount);
    int WaitUntilIdle(bool reading);

    FPGA& m_fpga;
    const Device m_device;
    bool m_extAddressMode;
    const bool m_mezz;
};
