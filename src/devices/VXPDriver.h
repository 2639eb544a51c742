#pragma once

#include "devices/GSPI.h"
#include "devices/VXPTypes.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

class VideoFormat;

/// A command or a reply as it lies in the mailbox. Word 0 holds the number of data words less one (bits 15-12) and the
/// code (bits 11-0); the data words and a checksum follow.
struct VXPFrame {
    static constexpr size_t kMaxDataWords = 16;

    VXPFrame() = default;

    /// A command with 1 to 16 parameters, without its checksum. Each parameter is cut to 16 bits.
    VXPFrame(uint16_t code, std::initializer_list<int64_t> parameters);
    VXPFrame(uint16_t code, std::span<const uint16_t> parameters);

    uint16_t Code() const { return words[0] & 0x0FFF; }
    size_t DataCount() const { return (words[0] >> 12) + 1U; }
    uint16_t operator[](size_t index) const { return words[index]; }

    std::array<uint16_t, kMaxDataWords + 2> words{};
};

/// Speaks the host-command protocol of one GF9450 video processor (VXP). Callers hold the command lock.
///
/// Every operation returns 0, eERR_OUT_OF_RANGE for a parameter that it refuses (nothing is sent then), or the failure
/// of its exchange.
class VXPDriver {
public:
    /// The flash driver's file is an image of the SRAM, which the processor keeps for itself below kFlashDriverStart.
    static constexpr uint32_t kFlashDriverStart = 0x800;
    static constexpr uint32_t kSRAMSize = 0x4000;
    static constexpr uint32_t kSRAMBlockSize = 16;

    /// The part of the firmware that holds its header.
    static constexpr uint32_t kFirmwareHeadSize = 0x10000;
    static constexpr uint32_t kFlashBlockSize = 32;
    /// The flash block that holds the firmware's date.
    static constexpr uint32_t kFirmwareDateBlock = 0x20;

    /// `status` is that of opening its channel.
    VXPDriver(FPGA& fpga, int& status, bool mezz);

    /// Opens the channel again, for one that the bus kept from opening.
    int Open() { return m_gspi.Open(); }

    // The mailbox (VXPDriver.cpp)

    /// From then on a command first reads stale replies away.
    void SetInitializationComplete(bool complete) { m_initializationComplete = complete; }
    bool GetInitializationComplete() const { return m_initializationComplete; }

    /// What makes the frame's words add up to 0.
    static uint16_t CalcGFChecksum(const VXPFrame& frame);

    int SetWriteStatus();
    int ClearReadStatus();
    bool IsVXPRxDataAvail();
    int SendCmd(const VXPFrame& cmd, bool drain = true);

    /// Reads one reply and checks its checksum, but not its code.
    int WaitForResponse(VXPFrame& reply, int timeoutMs);

    /// One exchange. A command that is refused or not answered is sent once more, and a processor that keeps failing
    /// is reset.
    int SendCmdGetResp(const VXPFrame& cmd, VXPFrame& reply, int timeoutMs = kDefaultTimeoutMs);
    int SendCmdGetACK(const VXPFrame& cmd, int timeoutMs = kDefaultTimeoutMs);

    /// Resets the processor so that it boots from its flash. Does not wait for it.
    int RestartInMainCode();

    // The input ports (VXPDriverInput.cpp)

    int SetInputPort(int port, const VXPInputPort& setup);
    int SetInputColorMatrix(int port, tag_eCSCMatrixSelect select, const VXPColorMatrix& coefficients);
    int SetInputBlackRemoval(int port, const VXPTriple& levels);
    int SetInputPictureLevel(int port, const VXPTriple& gains, const VXPTriple& offsets, const VXPTriple& limits);
    int QueryInputPictureLevel(int port);
    int SetInputAutoConfig(int port, const VXPAutoConfig& config);
    int SetInputResolutionIndex(uint8_t index);
    int SetInputResolutionTiming(int port, const VideoFormat& format);
    int QueryInputResolutionTiming(int port);
    int SetNoiseReductionLevel(int port, uint16_t level);
    int SetDetailEnhancementAndNoiseThreshold(int port, uint16_t detail, uint16_t threshold);
    int SetDeinterlacerMode(int port, tag_e_VXP_IFMD mode, uint8_t level);
    int SetFieldDetectMode(int port, tag_eVXP_FIELDID id, uint8_t first, uint8_t second);
    int SetPullDownCompMode(int port, uint8_t mode);
    int SetAspectRatioMode(int port, uint8_t mode);
    int SetCleanAperture(int port, const VXPWindow& aperture);
    int GetProductionAperture(int port, VXPWindow& aperture);
    int AutoCenter(int port);

    /// The measured values are not returned.
    int RequestPixelMeasurement(int port, uint16_t x, uint16_t y);

    // The output (VXPDriverOutput.cpp)

    int SetOutputResolution(const VideoFormat* format);
    int QueryOutputResolutionTiming();
    int SetOutputWindow(int layer, const VXPWindow& window);
    int SetOutputImageParam(int layer, bool secondImage, tag_eVXPImageSelect select, const VXPWindow& window);
    int SetImageSelect(int image, tag_eVXPImageSelect select);
    int SetImageBorder(int image, eMode mode, uint8_t size, const VXPTriple& color);
    int QueryOutputImageContent();
    int SetBackground(uint8_t red, uint8_t green, uint8_t blue);
    int SetTextString(int layer, int hpos, int vpos, int index);
    int SendGenlockCmd(const VideoFormat* format, tag_eVXPLockType lock, tag_eVXPReferenceTiming reference);
    int SendLowLatencyCmd(char scan, uint16_t outVTotal, uint16_t outVActive);
    int SetMemoryBitDepth(tag_eMemoryBitDepth depth);

    // Fades return when they are over. Times are in frames, at most 1023.
    int TransitionDown(int layer, uint16_t time);
    int TransitionUp(int layer, uint16_t time);
    int Transition(int layerDown, int layerUp, uint16_t time);

    /// Where both layers have the same window, only layer 0, the upper one, needs to fade.
    int TransitionSameOWin(int layerDown, int layerUp, uint16_t time);

    // Booting and loading firmware (VXPDriverFlash.cpp). Images are the files' bytes: words with the low byte first.

    int SoftResetRunBootCode();

    /// Awaits no reply.
    int HardReset();
    int ReadConfigStatus(VXPFrame& reply);

    /// The image from `start` on must be whole SRAM blocks.
    int LoadFlashDriverToSRAM(std::span<const uint8_t> image, uint32_t start);
    int VerifyFlashDriverInSRAM(std::span<const uint8_t> image, uint32_t start);
    int ExecuteFlashDriver(uint32_t address, VXPFrame& reply);

    /// Sets the flash driver up for a range, which it erases for programming. `type` is 5 or 7.
    int SetISPMode(uint32_t start, uint32_t end, tag_eISPMode mode, uint16_t type);

    /// The image must be whole flash blocks, and no shorter than its head. Erases the old date first, and writes the
    /// block with the date last of all.
    int LoadFirmwareToFlash(std::span<const uint8_t> image);
    int VerifyFirmwareInFlash(std::span<const uint8_t> image);

    /// Whether the processor was reset since the last call: it has lost its settings, its layers are all up.
    bool TakeReset() { return std::exchange(m_wasReset, false); }

    static bool IsLoadableFlashDriver(size_t size, uint32_t start = kFlashDriverStart);
    static bool IsLoadableFirmware(size_t size);

private:
    static constexpr int kDefaultTimeoutMs = 100;

    enum class FadeDirection { Up = 0, Down = 1 };

    int ReadReply(VXPFrame& reply);
    int DrainReplies(int& readStatus);
    int Resend(const VXPFrame& cmd, VXPFrame& reply, int timeoutMs);
    void ResetAsLastResort();

    // These put the port into the top bit of the first parameter, and refuse a port that does not exist.
    int SetOnPort(int port, VXPFrame cmd);
    int QueryPort(int port, VXPFrame cmd, VXPFrame& reply);

    int SetUpFade(int layer, FadeDirection direction, uint16_t time);
    int StartFades(std::initializer_list<int> layers);
    int WaitForFades(std::initializer_list<int> layers, const char* name);
    int Fade(int layer, FadeDirection direction, uint16_t time);

    int WriteFlashBlocks(std::span<const uint8_t> image, uint32_t& address, uint32_t end);
    /// Sets up the write of a part of the first 64 KB, and writes it.
    int WriteHeadPart(std::span<const uint8_t> image, uint32_t address, uint32_t end);

    GSPI m_gspi;
    FPGA& m_fpga;
    const bool m_mezz;
    bool m_initializationComplete = false;
    int m_failedResends = 0;
    bool m_wasReset = false;
};
