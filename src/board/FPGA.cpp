// The register protocol and the board's bring-up.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "board/Gpio.h"
#include "platform/Clock.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"

using namespace fpga;

namespace {

constexpr unsigned kBus = 0;
constexpr unsigned kBusClockHz = 25'000'000;
constexpr unsigned kBusMode = 1;
constexpr unsigned kBusOption = 1;

// A transfer starts with the address and its flags. In a single access two idle bytes and the value follow.
constexpr int kWriteFlag = 0x8000;
// The flags are ORed into the address, so a register address must stay below 0x4000. With bit 14
// set, a single access would turn into a block access.
constexpr int kBlockFlag = 0x4000;
constexpr size_t kAddressSize = 2;
constexpr size_t kValueOffset = 4;
using SingleAccess = std::array<uint8_t, 6>;

constexpr int kDviReceiverEnable = 0x0180;
constexpr int kDviReceiverReset = 0x0182;
constexpr int kSdiReceiverReset = 0x0188;
constexpr int kDecoderReset = 0x018C;

constexpr uint16_t kDviReceiversEnabled = 1;

// The resets are active low, with a bit for each chip.
constexpr uint16_t kAllDviReceiversRun = 0x1111;
constexpr uint16_t kBothDecodersRun = 0x11;
constexpr uint16_t kSdiReceiverRuns = 1;

// Until an output format is set
constexpr uint16_t kInitialWidth = 1024;
constexpr uint16_t kInitialHeight = 768;

constexpr float kAutoConfigThresholdPercent = 20;

// How long what the start reads or sets up once is tried again while the bus fails, and how often.
constexpr Duration kStartRetries = 60s;
constexpr Duration kBringUpRetryInterval = 100ms;

// The high byte goes first and anything above 16 bits is dropped: 0x8180 becomes 0x81, 0x80. The
// span is not bounds-checked, so the caller must have room for offset + 1.
void PutWord(std::span<uint8_t> bytes, size_t offset, int word)
{
    bytes[offset] = static_cast<uint8_t>(word >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(word);
}

// One buffer serves both directions: the header goes in at bytes 0 and 1, and the caller picks the
// answer out of the same buffer afterwards.
int Receive(SPI& bus, int header, std::span<uint8_t> buffer)
{
    PutWord(buffer, 0, header);
    const int status = bus.RxData(buffer);
    if (status != eSUCCESS)
        ErrorPrintf("Failed FPGA Read at %X\n", header);
    return status;
}

int Send(SPI& bus, int header, std::span<uint8_t> buffer)
{
    PutWord(buffer, 0, header);
    const int status = bus.TxData(buffer);
    if (status != eSUCCESS)
        ErrorPrintf("Failed FPGA Write at %X\n", header);
    return status;
}

// The lower bound keeps PutWord() in Receive() and Send() inside the buffer. A size of exactly 2
// passes and carries nothing but the header.
bool IsBlockSize(size_t size)
{
    return size >= kAddressSize && size <= FPGA::kMaxBlockSize;
}

} // namespace

// The first call constructs the object, so it blocks for the whole bring-up, and other threads
// calling meanwhile wait for it. If the constructor throws, the next call tries again. Nothing
// that runs inside the constructor may call this function, as re-entering the initialization of a
// static is undefined. The object is never deleted.
FPGA* GetFPGA()
{
    static auto* const instance = new FPGA;
    return instance;
}

// A board with a fault must still come up far enough for DIAG to find it. Until the bus answers, the bring-up starts
// again from its first step: a failed write can leave an FPGA or a chip in reset for the whole run.
FPGA::FPGA() : m_spi(kBus, kBusClockHz, kBusMode, kBusOption), m_retriesEnd(UnitTime() + kStartRetries)
{
    // The status is not kept. After a last failure the object exists all the same, and the log
    // holds the error.
    RepeatWhileFailing("FPGA bring-up", [this] { return BringUp(); });
}

// The step runs at least once, even when the time for retries is already over. The deadline is
// fixed at construction and not renewed per call. It is tested only between attempts, so a slow
// step that begins just before it can end well after it.
int FPGA::RepeatWhileFailing(const char* what, const std::function<int()>& step)
{
    int status = step();
    // Logged once, ahead of the loop. Otherwise a quick step that keeps failing could add some 600
    // lines in 60 s.
    if (status != eSUCCESS && UnitTime() < m_retriesEnd)
        WarningPrintf(kLogGeneral, "%s failed (%d), trying again\n", what, status);
    while (status != eSUCCESS && UnitTime() < m_retriesEnd) {
        Sleep(kBringUpRetryInterval);
        status = step();
    }
    if (status != eSUCCESS)
        ErrorPrintf("%s failed (%d)\n", what, status);
    return status;
}

// A failed step does not stop the sequence: its status is noted and the following steps still run,
// so as much of the board as possible comes up. Since RepeatWhileFailing() may call this many
// times, each step must bear being repeated. The delays alone add 1301 ms to every attempt.
int FPGA::BringUp()
{
    FirstFailure result;
    result.Note(ResetLX25FPGA());
    result.Note(ResetS250FPGA());
    // Returns the board type and not a status, so there is nothing to note. It has to precede the
    // first IsMXR3GBoard(), which decides whether the S200 is reset.
    SetBoardType();
    if (IsMXR3GBoard())
        result.Note(ResetS200FPGA());
    // Must come before PreviewMezzInstalled() is asked, or the LX15 would be judged by the flag's
    // initial false.
    result.Note(SetPreviewMezzInstalled());
    // A provisional name. The unit still counts as a large one here, so the mezzanine flag alone
    // decides.
    m_systemName.Set(PreviewMezzInstalled() ? "MXR-502" : "MXR-501");
    if (PreviewMezzInstalled())
        result.Note(ResetLX15FPGA());

    TimeDelay_ms(1);
    result.Note(InitVXP());
    TimeDelay_ms(50);

    result.Note(SetDVIReceiverEnable(kDviReceiversEnabled));
    TimeDelay_ms(250);
    result.Note(SetDVIReceiverReset(kAllDviReceiversRun));
    result.Note(SetDecoderReset(kBothDecodersRun));
    result.Note(SetSDIReset(kSdiReceiverRuns));
    TimeDelay_ms(1000);

    const int fab = GetBoardFab();
    result.Note(WriteAll({{kS250 + kBoardFab, fab}, {kLX25 + kBoardFab, fab}}));
    const int assy = GetBoardAssy();
    result.Note(WriteAll({{kS250 + kBoardAssy, assy}, {kLX25 + kBoardAssy, assy}}));
    CheckScratchRegisters(); // reports what it finds, and is no step

    result.Note(SetTPHorizStepSize(kProgramOutput, kInitialWidth));
    result.Note(SetTPVertStepSize(kProgramOutput, kInitialHeight));
    result.Note(SetRasterBoxColor(kProgramOutput, true, true, true));

    // The channels share their control register, so this withdraws the requests of all.
    result.Note(SetEDIDWriteMode(kFirstInput, false));
    result.Note(InitFrameStore());

    for (const eDest_tag dest : kMainDests)
        result.Note(SetAutoCfgThreshold(dest, kAutoConfigThresholdPercent));
    for (const eDest_tag dest : kMainDests)
        result.Note(SetVideoOnVXPInputToBlack(dest, false));
    return result.Status();
}

// Each chip gets its own pattern, so an answer that comes from another chip's window shows as a
// mismatch. The statuses are ignored: a failed read leaves readBack at 0, which equals none of the
// patterns and is therefore reported too.
void FPGA::CheckScratchRegisters()
{
    const auto check = [this](const char* chip, int window, uint16_t pattern) {
        uint16_t readBack = 0;
        Write(window + kScratch, pattern);
        Read(window + kScratch, &readBack);
        if (readBack != pattern)
            DebugPrintf("Wrote 0x%X to %s 0x%X read back 0x%X\n", pattern, chip, window + kScratch, readBack);
    };
    check("Virtex LX25", kLX25, 0xDEAD);
    check("Spartan S250", kS250, 0xBEEF);
    if (IsMXR3GBoard())
        check("Spartan S200", kS200, 0xFACE);
    if (PreviewMezzInstalled())
        check("Virtex LX15", kLX15, 0xFEED);
}

int FPGA::Read(int address, uint16_t* value)
{
    SingleAccess transfer{};
    const int status = Receive(m_spi, address, transfer);
    // Assigned only on success, high byte first: 0x12, 0x34 gives 0x1234. Callers such as
    // ReadFlag() and CheckScratchRegisters() rely on their preset surviving a failure.
    if (status == eSUCCESS)
        *value = static_cast<uint16_t>(transfer[kValueOffset] << 8 | transfer[kValueOffset + 1]);
    return status;
}

// Writing 1 to 0x0180 sends 81 80 00 00 00 01: the address with the write flag, two idle bytes,
// then the value.
int FPGA::Write(int address, uint16_t value)
{
    SingleAccess transfer{};
    PutWord(transfer, kValueOffset, value);
    return Send(m_spi, address | kWriteFlag, transfer);
}

// A size outside 2 to 2048 gives eERR_FAILED before the bus or the buffer is touched.
int FPGA::ReadBlock(int address, std::span<uint8_t> buffer)
{
    return IsBlockSize(buffer.size()) ? Receive(m_spi, address | kBlockFlag, buffer) : eERR_FAILED;
}

int FPGA::WriteBlock(int address, std::span<uint8_t> buffer)
{
    return IsBlockSize(buffer.size()) ? Send(m_spi, address | kBlockFlag | kWriteFlag, buffer) : eERR_FAILED;
}

// Goes on after a failure, so one refused write does not keep the later registers from being
// written.
int FPGA::WriteAll(std::initializer_list<RegisterValue> writes)
{
    FirstFailure result;
    for (const RegisterValue& write : writes)
        result.Note(Write(write.address, static_cast<uint16_t>(write.value)));
    return result.Status();
}

// The read and the write are two bus accesses, so without the command lock a change made in
// between would be lost. Bits in both masks end up set: 0xF3 with clear 0x0F and set 0x05 gives
// 0xF5.
int FPGA::Modify(int address, int clear, int set)
{
    uint16_t value = 0;
    if (const int status = Read(address, &value); status != eSUCCESS)
        return status;
    return Write(address, static_cast<uint16_t>((value & ~clear) | set));
}

// With a mask of several bits, one set bit is enough for true.
int FPGA::ReadFlag(int address, int bit, bool* flag)
{
    uint16_t value = 0;
    const int status = Read(address, &value);
    if (status == eSUCCESS)
        *flag = (value & bit) != 0;
    return status;
}

// A failed read looks the same as a clear bit. Use ReadFlag() where the difference matters.
bool FPGA::IsBitSet(int address, int bit)
{
    bool set = false;
    ReadFlag(address, bit, &set);
    return set;
}

// The release is written even if the first write failed. If the release itself fails, the chip may
// stay in reset, which is why the status must reach BringUp() and start another attempt.
int FPGA::ResetWindow(int window)
{
    FirstFailure result;
    result.Note(Write(window + kRun, 0));
    TimeDelay_us(100);
    result.Note(Write(window + kRun, 1));
    return result.Status();
}

int FPGA::ResetS250FPGA()
{
    return ResetWindow(kS250);
}

int FPGA::ResetLX25FPGA()
{
    return ResetWindow(kLX25);
}

int FPGA::ResetS200FPGA()
{
    return ResetWindow(kS200);
}

int FPGA::ResetLX15FPGA()
{
    return ResetWindow(kLX15);
}

// Leaves the chips held in reset. The Reset...() methods write the 1 that lets them run again.
int FPGA::PutFPGAsIntoReset()
{
    FirstFailure result;
    result.Note(WriteAll({{kS250 + kRun, 0}, {kLX25 + kRun, 0}}));
    if (IsMXR3GBoard())
        result.Note(Write(kS200 + kRun, 0));
    if (PreviewMezzInstalled())
        result.Note(Write(kLX15 + kRun, 0));
    return result.Status();
}

int FPGA::SetDVIReceiverEnable(uint16_t value)
{
    return Write(kDviReceiverEnable, value);
}

// Writes the whole register, so the value must hold the run bits of all receivers. Passing one
// chip's bit alone would put the others into reset.
int FPGA::SetDVIReceiverReset(uint16_t value)
{
    return Write(kDviReceiverReset, value);
}

int FPGA::SetSDIReset(uint16_t value)
{
    return Write(kSdiReceiverReset, value);
}

int FPGA::SetDecoderReset(uint16_t value)
{
    return Write(kDecoderReset, value);
}
