// The processor's state, and keeping its firmware the same as the unit's file.

#include "devices/GF9450.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "platform/File.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "util/xstdlib.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// Compares the build date that the processor reports with the one in the header of the firmware
// file, and reflashes the processor when they differ or when it does not run its main code.
// VerifyAndLoadFirmware() reads the header, CheckFirmware() decides, and Reflash() does the work.
// Reflashing has a fixed order: enter ISP mode, load and start a flash driver in SRAM, write and
// verify the firmware, then return to the main code. m_initDone is set once the check has run,
// whatever its result, and IsInitDone() answers from it.
constexpr const char* kFirmwareFile = "Device5.bin";
constexpr const char* kFlashDriverFile = "GF9450_CFI_DRIVER.BIN";

// The firmware's header has its month, day, hour, minute and second, a byte each, but no year.
constexpr size_t kHeaderSize = 199;
// Bytes 42 to 46 hold month, day, hour, minute and second, in that order.
constexpr size_t kHeaderDate = 42;

/// The words of a configuration status.
enum ConfigStatusWord : size_t {
    kModeWord = 1,
    kDeviceCodeWord = 2,
    kYearWord = 5,
    // Two decimal digits per value, with the first value in the high byte: 0x1231 is month 12, day
    // 31. The hour and minute share their word in the same way.
    kMonthDayWord = 6,
    kHourMinuteWord = 7,
    // The second is in the high byte of this word.
    kSecondWord = 8,
    kMemoryStatusWord = 14,
};
// A mask, not a value to equal: any bit set in the low byte means main code. 0x0001 counts as main
// code, 0x0100 as ISP mode.
constexpr uint16_t kMainCodeRunning = 0x00FF;

// The high byte of the device code
constexpr int kFamilyGF9351 = 0x93;
constexpr int kFamilyGF9450 = 0x94;

constexpr int kReadyTimeoutMs = 1000;
constexpr int kReadyPollIntervalMs = 100;
// With 1 ms between the polls, ResetChip() waits about 202 ms for the announcement, on top of its
// delay.
constexpr int kResetPolls = 202;

/// Stops at the first digit that is not decimal.
int FromBCD(unsigned value, int digits)
{
    int number = 0;
    // Goes from the highest digit down. For 0x2015 and 4 digits the shifts are 12, 8, 4 and 0, and
    // the number grows 2, 20, 201, 2015.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        // Bits above the requested digits are ignored, so callers need not mask: 0x1231 with 2
        // digits gives 31.
        const int digit = static_cast<int>((value >> shift) & 0xF);
        // The digits before the bad one are kept: 0x1A gives 1, and 0xA1 gives 0.
        if (digit > 9)
            break;
        number = number * 10 + digit;
    }
    return number;
}

File OpenImage(const char* name)
{
    // Folder and name are joined as they are, so the folder must end in a separator.
    File file(GetGennumPath() + name, File::Mode::Read);
    if (!file)
        printf("open %s failed\n", name);
    return file;
}

/// Reads a whole file of the firmware folder. `noMemory` is the message for one that does not fit, with its size.
int ReadImage(const char* name, const char* noMemory, std::vector<uint8_t>& image)
{
    File file = OpenImage(name);
    if (!file)
        return eERR_FAILED;
    const auto info = GetFileInfo(GetGennumPath() + name);
    if (!info) {
        printf("File Stat %s error\n", name);
        return eERR_FAILED;
    }
    // Capped to what an int holds, since the messages print the size with %d and the byte count is
    // compared with it as an int.
    const auto size = static_cast<int>(std::min<uint64_t>(info->size, INT32_MAX));
    try {
        image.resize(size);
    } catch (const std::bad_alloc&) {
        // The caller's text is the format itself, so it must contain exactly one %d.
        printf(noMemory, size);
        return eERR_MEM_ALLOC_FAILED;
    }

    const auto count = static_cast<int>(file.Read(image.data(), image.size()));
    if (count < 0)
        printf("read %s error\n", name);
    else if (count < size)
        printf("Failed to get data from file. %d of %d bytes read\r\n", count, size);
    // A partial read is a failure too, so a caller never goes on with an image whose end is
    // missing.
    return count == size ? eSUCCESS : eERR_FAILED;
}

bool AcceptFlashDriverSize(size_t size)
{
    // This comparison only chooses the message. IsLoadableFlashDriver() alone decides whether the
    // size is accepted.
    if (size > VXPDriver::kSRAMSize)
        printf("Flash Driver size too big (%zu bytes) - SRAM size only: 16K\r\n", size);
    else if (!VXPDriver::IsLoadableFlashDriver(size))
        printf("%s is damaged (%zu bytes)\r\n", kFlashDriverFile, size);
    return VXPDriver::IsLoadableFlashDriver(size);
}

bool AcceptFirmwareSize(size_t size)
{
    if (!VXPDriver::IsLoadableFirmware(size))
        printf("%s is damaged (%zu bytes)\r\n", kFirmwareFile, size);
    return VXPDriver::IsLoadableFirmware(size);
}

/// A file that is missing passes here; the load reports it.
bool FileSizesAreLoadable()
{
    const auto firmware = GetFileInfo(GetGennumPath() + kFirmwareFile);
    const auto driver = GetFileInfo(GetGennumPath() + kFlashDriverFile);
    // Firmware of a bad size ends the check, and the flash driver's size is then not looked at.
    return (!firmware || AcceptFirmwareSize(static_cast<size_t>(firmware->size))) &&
           (!driver || AcceptFlashDriverSize(static_cast<size_t>(driver->size)));
}

void showDetectionStatus(const char* name, bool detected)
{
    printf("%s%s\n", name, detected ? "Detected" : "Not Detected");
}

} // namespace

int GF9450::IsInitDone() const
{
    if (m_initDone)
        return eSUCCESS;
    // What kept the driver from opening, rather than a start that never ends.
    return m_openStatus < 0 ? m_openStatus : eERR_INIT_NOT_DONE;
}

int GF9450::SetToISPMode()
{
    // Returns without waiting for the processor, so Reflash() calls WaitVXPReady() next.
    return GetFPGA()->ResetIntoISPMode(m_mezz);
}

int GF9450::SetToMainCode()
{
    // The wait runs even if the restart failed, and the earlier of two failures is the one
    // returned.
    FirstFailure result;
    result.Note(m_driver.RestartInMainCode());
    result.Note(WaitVXPReady(kReadyTimeoutMs));
    return result.Status();
}

int GF9450::WaitVXPReady(int timeoutMs)
{
    VXPFrame reply;
    int status = m_driver.ReadConfigStatus(reply);
    // For 1000 ms, retry runs from 0 to 10: up to 11 further reads after the first, with 1.1 s of
    // pauses plus the time of the reads themselves. Even a time-out of 0 allows one retry.
    for (int retry = 0; status < 0 && retry <= timeoutMs / kReadyPollIntervalMs; ++retry) {
        TimeDelay_ms(kReadyPollIntervalMs);
        status = m_driver.ReadConfigStatus(reply);
    }
    // The reason of the last failure is dropped: callers see only eERR_TIMEOUT.
    return status < 0 ? eERR_TIMEOUT : eSUCCESS;
}

int GF9450::ResetChip(uint16_t delayMs)
{
    GetFPGA()->ResetDeinterlacer(m_mezz);
    if (delayMs != 0)
        TimeDelay_ms(delayMs);

    for (int poll = 0; poll < kResetPolls; ++poll) {
        // After a reset the processor sends its configuration status unasked, and its device code
        // tells the chip type.
        if (m_driver.IsVXPRxDataAvail()) {
            VXPFrame configStatus;
            if (m_driver.WaitForResponse(configStatus, kPendingReplyTimeoutMs) >= 0)
                FigureOutVXPType(configStatus[kDeviceCodeWord]);
            // The announcement alone proves that the processor is back. If it could not be read,
            // m_type just keeps its earlier value.
            return eSUCCESS;
        }
        TimeDelay_ms(1);
    }
    return eERR_TIMEOUT;
}

// An unknown code leaves m_type as it was. The type matters to UpdateInputTiming(), which resets
// only a GF9351.
void GF9450::FigureOutVXPType(uint16_t deviceCode)
{
    if (deviceCode >> 8 == kFamilyGF9351)
        m_type = ChipType::GF9351;
    else if (deviceCode >> 8 == kFamilyGF9450)
        m_type = ChipType::GF9450;
    else
        DebugPrintf("Unknown Gennum 0x%x\r\n", deviceCode);
}

int GF9450::GetVXPDate(time_t& time)
{
    VXPFrame configStatus;
    VXPTimeStamp stamp;
    int status = m_driver.ReadConfigStatus(configStatus);
    if (status >= 0)
        status = ExtractVXPFirmwareTimeStamp(configStatus, stamp);
    if (status >= 0)
        time = stamp.time;
    return status;
}

int GF9450::ExtractVXPFirmwareTimeStamp(const VXPFrame& configStatus, VXPTimeStamp& stamp)
{
    stamp.year = FromBCD(configStatus[kYearWord], 4);
    stamp.month = FromBCD(configStatus[kMonthDayWord] >> 8, 2);
    stamp.day = FromBCD(configStatus[kMonthDayWord], 2);
    stamp.hour = FromBCD(configStatus[kHourMinuteWord] >> 8, 2);
    stamp.minute = FromBCD(configStatus[kHourMinuteWord], 2);
    stamp.second = FromBCD(configStatus[kSecondWord] >> 8, 2);
    // The fields of the stamp are filled even when the conversion fails, and CompareFirmware()
    // prints them in that case.
    return ConvertTimeFormat(stamp.month, stamp.day, stamp.year, stamp.hour, stamp.minute, stamp.second, &stamp.time)
               ? eSUCCESS
               : eERR_FAILED;
}

void GF9450::checkOSDMemoryDevices(const VXPFrame& configStatus)
{
    // One bit each, from bit 0 on.
    constexpr std::array kMemories{"Video DDR SDRAM 1 ", "Video DDR SDRAM 2 ", "Video DDR SDRAM 3 ",
                                   "Video DDR SDRAM 4 ", "Video DDR SDRAM 5 ", "OSD DDR SDRAM 1   ",
                                   "OSD DDR SDRAM 2   "};

    printf("uiConfigStatus parameters:\n");
    for (size_t i = 0; i <= kMemoryStatusWord; ++i)
        printf("parameter %zu: 0x%X\n", i, configStatus[i]);
    const uint16_t detected = configStatus[kMemoryStatusWord];
    printf("OSD Memory Device Status 0x%X\n", detected);
    // A status of 0x0021 has bits 0 and 5 set, so the first video memory and the first OSD memory
    // are shown as detected.
    for (size_t bit = 0; bit < kMemories.size(); ++bit)
        showDetectionStatus(kMemories[bit], (detected >> bit & 1) != 0);
}

int GF9450::VerifyAndLoadFirmware(bool skipCompare)
{
    File file = OpenImage(kFirmwareFile);
    // m_initDone is not touched on this path, so a processor whose check has never run keeps
    // refusing timing operations.
    if (!file)
        return eERR_FAILED;
    printf("VerifyAndLoadFirmware - Opened Device5.bin\n");
    std::array<uint8_t, kHeaderSize> header{};
    if (file.Read(header.data(), header.size()) < 0) {
        printf("read error\n");
        return eERR_FAILED;
    }

    // A processor that fails from here on is used all the same; its operations report their own failures.
    const int status = CheckFirmware(header, skipCompare);
    // BringUp() and GiveBackLostSettings() use this flag to tell a check that failed from a file
    // that could not be read.
    m_initDone = true;
    return status;
}

int GF9450::CheckFirmware(std::span<const uint8_t> header, bool skipCompare)
{
    // Silence is only logged. CompareFirmware() then finds no match if the processor still does
    // not answer, and the reflash is the attempt to recover it.
    if (WaitVXPReady(kReadyTimeoutMs) < 0)
        ErrorPrintf("VXP not responding! Try to recover.\r\n");

    bool matches = false;
    // Only a build date that cannot be converted ends here. The processor then keeps its firmware
    // instead of being reflashed.
    if (const int status = CompareFirmware(header, skipCompare, matches); status < 0)
        return status;
    if (!matches)
        return Reflash();
    printf("Detect VXP firmware match\r\n");
    return WaitVXPReady(kReadyTimeoutMs);
}

/// A processor that does not answer, or is not in its main code, is no failure: it just does not match.
int GF9450::CompareFirmware(std::span<const uint8_t> header, bool skipCompare, bool& matches)
{
    VXPFrame configStatus;
    if (m_driver.ReadConfigStatus(configStatus) < 0)
        return eSUCCESS;
    FigureOutVXPType(configStatus[kDeviceCodeWord]);
    if ((configStatus[kModeWord] & kMainCodeRunning) == 0) {
        printf("VXP in ISP mode (boot mode)\r\n");
        return eSUCCESS;
    }
    printf("VXP in Main code\n");
    // Leaving matches false is what makes CheckFirmware() reflash without a comparison.
    if (skipCompare)
        return eSUCCESS;

    VXPTimeStamp stamp;
    if (ExtractVXPFirmwareTimeStamp(configStatus, stamp) < 0) {
        DebugPrintf("VXP: Extract VXP timestamp! (%d/%d/%d_%d:%d:%d)\r\n", stamp.month, stamp.day, stamp.year,
                    stamp.hour, stamp.minute, stamp.second);
        return eERR_FAILED;
    }
    // The order must be that of the header bytes. The header holds plain binary values while the
    // processor reports decimal digits, so the decoded stamp is compared: 12/31 8:05:09 matches
    // the bytes 12, 31, 8, 5, 9. The year takes no part.
    const std::array date{stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second};
    matches = std::equal(date.begin(), date.end(), header.begin() + kHeaderDate);
    printf("Date = %d/%d %d:%d:%d\n", stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
    printf("%s", matches ? "Dates compared okay\n" : "Dates didn't compared okay\n");
    return eSUCCESS;
}

int GF9450::Reflash()
{
    // Old firmware is better than a flash that was erased for a file that cannot be loaded.
    if (!FileSizesAreLoadable())
        return eERR_OUT_OF_RANGE;

    SetToISPMode();
    // The load has not begun at this point, so giving up leaves the flash as it was.
    if (WaitVXPReady(kReadyTimeoutMs) < 0) {
        printf("VXP not ready after reset. quit.\r\n");
        return eERR_FAILED;
    }

    printf("Starting VXP Binary File Load to Flash\r\n");
    // Keeps the failure of the load even if the return to the main code fails as well, or
    // succeeds.
    FirstFailure result;
    const bool passed = result.Note(LoadFirmware()) >= 0;
    printf("VXP Binary File Load %s\r\n", passed ? "Passed" : "Failed");

    // Passed or not: left in ISP mode, the processor would refuse every command.
    result.Note(SetToMainCode());
    return result.Status();
}

int GF9450::LoadFirmware()
{
    // The firmware is written with the help of the flash driver that this starts in SRAM, so a
    // failure here must end the load before the flash is touched.
    const int status = LoadVerifyFlashDriverToSRAM(true);
    return status < 0 ? status : LoadVerifyFirmwareToFlash();
}

int GF9450::LoadVerifyFlashDriverToSRAM(bool verify)
{
    std::vector<uint8_t> image;
    int status = ReadImage(kFlashDriverFile, "Malloc of %d bytes for VXP Flash Driver File failed. \r\n", image);
    if (status < 0)
        return status;
    // Checked here as well as in Reflash(), since this method can be called by itself and reads
    // the file anew.
    if (!AcceptFlashDriverSize(image.size()))
        return eERR_OUT_OF_RANGE;

    printf("Loading Flash Driver to SRAM ...\n");
    status = m_driver.LoadFlashDriverToSRAM(image, VXPDriver::kFlashDriverStart);
    // The driver is compared with the file before it is started, and a mismatch keeps it from
    // running.
    if (status >= 0 && verify)
        status = m_driver.VerifyFlashDriverInSRAM(image, VXPDriver::kFlashDriverStart);
    if (status < 0) {
        printf("Failed to Load Flash Driver\n");
        return status;
    }

    VXPFrame reply;
    // Must be the address that the image was loaded to, which is why all three calls take the same
    // constant.
    status = m_driver.ExecuteFlashDriver(VXPDriver::kFlashDriverStart, reply);
    printf("%s", status < 0 ? "Failed to execute Flash Driver in SRAM\r\n" : "Executed Flash Driver\n");
    return status;
}

int GF9450::LoadVerifyFirmwareToFlash()
{
    std::vector<uint8_t> image;
    int status = ReadImage(kFirmwareFile, "Malloc of %d bytes for VXP Firmware failed.\r\n", image);
    if (status == eERR_MEM_ALLOC_FAILED) {
        printf("VXP Firmware not found.\r\n");
        status = eERR_NOT_FOUND;
    } else if (status < 0) {
        return status;
    }

    if (status >= 0)
        status = m_driver.LoadFirmwareToFlash(image);
    if (status >= 0)
        status = m_driver.VerifyFirmwareInFlash(image);
    // Reached after a failed load or verification too. The returned status remains that of the
    // steps before the reset.
    m_driver.HardReset();
    printf("VXP Load Firmware done.\r\n");
    return status;
}
