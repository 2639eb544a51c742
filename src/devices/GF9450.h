#pragma once

#include "common/SysErrors.h"
#include "devices/VXPDriver.h"
#include "video/VideoFormat.h"
#include "video/VideoMisc.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>

// The processors' numbers, for GetGF9450() and GetScaler().
constexpr int kMainVXP = 0;
constexpr int kMezzVXP = 1;

// The mezzanine's processor uses one port, with the layer of the same number, and one image.
constexpr int kMezzPort = 0;
constexpr int kMezzImage = 1;

/// The picture controls of an RGB input. The masters are percentages, neutral at 100; the channels' values are offsets
/// to them, neutral at 0.
struct RGBPicture {
    float brightness = 100;
    float contrast = 100;
    float brightnessRed = 0;
    float brightnessGreen = 0;
    float brightnessBlue = 0;
    float contrastRed = 0;
    float contrastGreen = 0;
    float contrastBlue = 0;
};

/// When a processor's firmware was built.
struct VXPTimeStamp {
    int month = 0;
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    time_t time = 0; ///< the same as a calendar time
};

/// One GF9450 video processor (VXP): two input ports, scaled into two layers of one output. Callers hold the command
/// lock. Timing and enhancement operations fail until the firmware has been checked: with the bus's failure when the
/// driver could not be opened, else with eERR_INIT_NOT_DONE.
class GF9450 {
public:
    /// Brings the processor up, and reflashes it when its firmware is not the unit's, which takes minutes.
    GF9450(int& status, bool mezz);

    // Timing

    /// `noEnhancement` also switches the port's noise reduction and detail enhancement off.
    int UpdateInputTiming(int port, const VideoFormat* format, bool noEnhancement);
    int UpdateOutputTiming(const VideoFormat* format);

    // These send a timing, and once more if that fails.
    int SetInputSection(int port, const VideoFormat& format);
    int SetOutputSection(const VideoFormat& format);

    /// Null for a port that does not exist.
    const VideoFormat* GetInVideoFormat(int port) const;
    const VideoFormat* GetOutVideoFormat() const { return &m_outputFormat; }
    int GetInputResolution(int port) { return m_driver.QueryInputResolutionTiming(port); }

    /// The highest sample clock that an input may have, in Hz.
    static constexpr unsigned GetMaxSampleClock() { return kMaxSampleClockHz; }

    // Ports and picture (GF9450Picture.cpp)

    int SetupInputPort(int port, tag_e_9450_PORT_TYPE type);

    // A level that the port already has is not sent again.
    int SetNoiseReductionLevel(int port, uint16_t level);
    int SetDetailEnhancementAndNoiseThreshold(int port, uint16_t detail, uint16_t threshold);
    uint16_t GetNoiseReductionLevel(int port) const;
    uint16_t GetDetailEnhancementLevel(int port) const;
    uint16_t GetNoiseThresholdLevel(int port) const;

    // Percentages, neutral at 100. `sd` chooses the colorimetry of standard definition.
    int SetRGBBrightnessContrast(int port, const RGBPicture& picture);
    int SetSMPTEBrightnessContrast(int port, float brightness, float contrast, bool sd);
    int SetSaturation(int port, int saturation, bool sd);

    int SetPullDownCompMode(int port, uint8_t mode) { return m_driver.SetPullDownCompMode(port, mode); }
    int SetAspectRatioMode(int port, uint8_t mode) { return m_driver.SetAspectRatioMode(port, mode); }
    int AutoCenter(int port) { return m_driver.AutoCenter(port); }
    int GetProductionAperture(int port, VXPWindow& aperture) { return m_driver.GetProductionAperture(port, aperture); }
    int SetCleanAperture(int port, int hpos, int vpos, int hsize, int vsize);
    int SetMemoryBitDepth(tag_eMemoryBitDepth depth);
    tag_eMemoryBitDepth GetMemoryBitDepth() const { return m_memoryBitDepth; }
    static eSampleFormat TranslateColorspaceToSampleFormat(tag_eColorspaceName colorspace, const VideoFormat& format);

    // Windows and images

    /// Fits a picture into a window of hsize x vsize, offset from the centre of an output of width x height.
    int SetOWin(int layer, float inputAspect, int hsize, int vsize, int hoffset, int voffset, int width, int height,
                eInputFillMode fill);
    bool OWinIsSameForBothImages() const { return m_windows[0] == m_windows[1]; }

    /// `image` is 1 or 2 (see GetImage()).
    int SetImageSelect(int image, tag_eVXPImageSelect select);
    /// Whether the processor was reset as a last resort since the last call. It has lost what it was given: what it
    /// had acknowledged is forgotten, its own settings are owed to GiveBackLostSettings(), and the caller sets up again
    /// what it shows.
    bool TakeReset();
    /// Sends the settings of its bring-up again if a reset lost them, and the output timing if a reset lost it or the
    /// processor did not take it; until the processor takes them. A processor whose driver could not be opened is
    /// brought up first.
    int GiveBackLostSettings();
    /// Opens the driver that the bus kept from opening at start, and brings the processor up as the start would
    /// have. From then on TakeReset() reports it once, since it has had nothing of what the commands meant for it.
    int FinishBringUp();
    int GetImageContentStatus() { return m_driver.QueryOutputImageContent(); }
    int SetBackground(uint8_t red, uint8_t green, uint8_t blue) { return m_driver.SetBackground(red, green, blue); }
    int SetTextString(int layer, int hpos, int vpos, int index);
    int SendLowLatencyCmd(char scan, uint16_t outVTotal, uint16_t outVActive);

    // Fades return when they are over. `layer` is 0, 1 or kVXPBothLayers; `time` is in frames.
    int TransitionUp(int layer, uint16_t time);
    int TransitionDown(int layer, uint16_t time);
    int Transition(int layerDown, int layerUp, uint16_t time);

    // Genlock

    /// Only stores the two, for SendGenlockCmd().
    int SetGenlockFlag(tag_eVXPLockType lock, tag_eVXPReferenceTiming reference);
    tag_eVXPLockType GetGenlockType() const { return m_genlockType; }
    int SendGenlockCmd(const VideoFormat* format);

    // State and firmware (GF9450Firmware.cpp)

    /// A status: 0, the failure that kept the driver from opening, or eERR_INIT_NOT_DONE.
    int IsInitDone() const;
    void SetInitDone(bool done) { m_initDone = done; }

    int SetToISPMode();
    int SetToMainCode();

    /// 0 as soon as the processor answers, else eERR_TIMEOUT.
    int WaitVXPReady(int timeoutMs);
    int ResetChip(uint16_t delayMs);
    void FigureOutVXPType(uint16_t deviceCode);

    /// When the running firmware was built. `time` is left alone on a failure.
    int GetVXPDate(time_t& time);

    /// Reflashes the processor unless it runs the firmware of the unit's file. `skipCompare` reflashes it in any case.
    int VerifyAndLoadFirmware(bool skipCompare);

    // These need the processor in ISP mode.
    int LoadFirmware();
    int LoadVerifyFlashDriverToSRAM(bool verify);
    int LoadVerifyFirmwareToFlash();

    // These take a reply of VXPDriver::ReadConfigStatus().
    static int ExtractVXPFirmwareTimeStamp(const VXPFrame& configStatus, VXPTimeStamp& stamp);
    static void checkOSDMemoryDevices(const VXPFrame& configStatus);

private:
    /// Lets the processor finish the previous command.
    static constexpr std::chrono::milliseconds kSettleTime{8};

    /// For a reply that is already there.
    static constexpr int kPendingReplyTimeoutMs = 5;

    enum class ChipType { Unknown = 0, GF9351 = 0x9351, GF9450 = 0x9450 };

    struct Detail {
        uint16_t level = 0;
        uint16_t noiseThreshold = 0;

        bool operator==(const Detail&) const = default;
    };

    struct Port {
        VideoFormat format;

        // What the processor last acknowledged; nothing before the first time.
        std::optional<uint16_t> noiseReduction;
        std::optional<Detail> detail;
    };

    int BringUp();
    int SendInitialSettings();
    int SetUpPorts();
    int CheckFirmware(std::span<const uint8_t> header, bool skipCompare);
    int CompareFirmware(std::span<const uint8_t> header, bool skipCompare, bool& matches);
    int Reflash();

    const bool m_mezz;
    VXPDriver m_driver;
    bool m_initDone = false;
    ChipType m_type = ChipType::Unknown;
    std::array<Port, kVXPPortCount> m_ports;
    VideoFormat m_outputFormat;
    std::array<VXPWindow, kVXPLayerCount> m_windows;
    tag_eVXPLockType m_genlockType = tag_eVXPLockType::FreeRun;
    tag_eVXPReferenceTiming m_genlockReference = tag_eVXPReferenceTiming::First;
    tag_eMemoryBitDepth m_memoryBitDepth = tag_eMemoryBitDepth::Bits10;
    int m_openStatus = eSUCCESS;     ///< of the driver's last attempt to open, while it has not opened
    bool m_cameUpLate = false;       ///< brought up by FinishBringUp(), and not yet taken by TakeReset()
    bool m_settingsLost = false;     ///< by a reset or a failed bring-up, and not yet given back
    bool m_outputTimingOwed = false; ///< lost by a reset, or refused
};

/// The processor kMainVXP or kMezzVXP. Only the call that creates it can give null, when the bus fails meanwhile; later
/// calls give the object all the same, and its operations report their own failures.
GF9450* GetGF9450(int n);
