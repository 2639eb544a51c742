#pragma once

#include "board/FPGATypes.h"
#include "board/SPI.h"
#include "common/SysErrors.h"
#include "platform/VThread.h"
#include "util/Guarded.h"

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

/// The board's FPGAs, as one space of 16-bit registers with a window for each: the Spartan S250 and the Virtex LX25 on
/// the main board, the Virtex LX15 on the preview mezzanine and the Spartan S200 on the 3G board.
///
/// A single register access is atomic. Anything longer needs the command lock, unless its section says otherwise.
/// An int result is a status. A read that fails leaves the caller's value alone, and a read-modify-write whose read
/// fails writes nothing.
class FPGA {
public:
    /// The longest block transfer, header included.
    static constexpr size_t kMaxBlockSize = 2048;

    /// Brings the board up, which takes about two seconds. Throws eERR_SPI_OPEN without the bus.
    FPGA();

    // ---- Registers (FPGA.cpp)

    int Read(int address, uint16_t* value);
    int Write(int address, uint16_t value);

    /// The first two bytes of `buffer` are overwritten with the address.
    int ReadBlock(int address, std::span<uint8_t> buffer);
    int WriteBlock(int address, std::span<uint8_t> buffer);

    /// For the engineering commands.
    int DebugRead(int address, uint16_t* value) { return Read(address, value); }
    int DebugWrite(int address, uint16_t value) { return Write(address, value); }

    // ---- Resets and receivers (FPGA.cpp)

    int ResetS250FPGA();
    int ResetLX25FPGA();
    int ResetS200FPGA();
    int ResetLX15FPGA();
    int PutFPGAsIntoReset();

    int SetDVIReceiverEnable(uint16_t value);
    int SetDVIReceiverReset(uint16_t value);
    int SetSDIReset(uint16_t value);
    int SetDecoderReset(uint16_t value);

    // ---- Identity (FPGAIdentity.cpp). The getters are usable from any thread.

    /// Calls `step` every 100 ms until it succeeds or the start's time for retries is over, and returns its last
    /// status, after a line in the log when that is a failure. For what the start reads or sets up once: all of these
    /// share the first 60 s of the unit's clock from the moment the FPGAs' bring-up began, so a fault in the first
    /// moments of a power-up costs the start that much, and a bus that is dead for good no more.
    int RepeatWhileFailing(const char* what, const std::function<int()>& step);

    /// Until start-up has called these two, the unit counts as a large one and has a provisional name.
    ///
    /// The straps that tell the model and its boards are read again while the bus fails (RepeatWhileFailing()): a
    /// fault in the first moments of a power-up must not make the unit another model for the whole run. A strap that
    /// stays unreadable leaves the value that the unit had assumed.
    int SetMXRUnitType();
    void SetSystemName();

    /// What the unit type will be once start-up has set it, for the settings that are loaded before: the large family
    /// when it cannot be read. Changes no flag.
    bool ReadsAsLargeUnit();

    int SetPreviewMezzInstalled();
    int SetBoardType(); ///< returns the type that it read

    bool MXR50X_Unit() const { return m_largeUnit; }
    bool PreviewMezzInstalled() const { return m_mezzanine && m_largeUnit; }
    bool IsMXR3GBoard() const { return m_board3G; }
    std::string GetSystemName() const;

    // Numbers, not statuses: 0 when they cannot be read.
    int GetMezzFab();
    int GetMezzAssy();

    // Bits 15-12, 11-8 and 7-0 are the three numbers of a version.
    int ReadS250FPGAVersion(uint16_t* version);
    int ReadLX25FPGAVersion(uint16_t* version);
    int ReadS200FPGAVersion(uint16_t* version);
    int ReadLX15FPGAVersion(uint16_t* version);
    int ReadHDCPVersion(uint16_t* version);

    // The halves of a build time, in seconds since 1970.
    int ReadS250FPGATimeStampHi(uint16_t* word);
    int ReadS250FPGATimeStampLo(uint16_t* word);
    int ReadLX25FPGATimeStampHi(uint16_t* word);
    int ReadLX25FPGATimeStampLo(uint16_t* word);
    int ReadS200FPGATimeStampHi(uint16_t* word);
    int ReadS200FPGATimeStampLo(uint16_t* word);
    int ReadLX15FPGATimeStampHi(uint16_t* word);
    int ReadLX15FPGATimeStampLo(uint16_t* word);
    int ReadHDCPTimeStampHi(uint16_t* word);
    int ReadHDCPTimeStampLo(uint16_t* word);

    // ---- The video processors' reset lines and GSPI masters (FPGAVXP.cpp). `mezz` selects the mezzanine's.

    int InitVXP();

    /// Restarts the processor in the mode in which its firmware can be loaded.
    int ResetIntoISPMode(bool mezz);
    int ResetDeinterlacer(bool mezz);
    int Deinterlacer_WriteBootStat(eVXPBootStatus status, bool mezz);

    int GSPI_WriteCmdRegs(uint16_t value, bool mezz);
    int GSPI_StartTransfer(bool mezz);
    int GSPI_ClearFIFO(bool mezz);
    int GSPI_WriteCtrlXfer(uint16_t device, bool mezz);
    int GSPI_ReadCtrlXfer(uint16_t* value, bool mezz);
    int GSPI_IsTransferInProgress(bool* busy, bool mezz);
    int GSPI_IsIntPending(bool* pending, bool mezz);
    int GSPI_WriteXferWriteCount(uint16_t words, bool mezz);
    int GSPI_WriteXferReadCount(uint16_t words, bool mezz);
    int GSPI_WriteDataPort(uint16_t word, bool mezz);
    int GSPI_ReadDataPort(uint16_t* word, bool mezz);

    // ---- Routing (FPGARouting.cpp)

    int SetDestSource(eDest_tag dest, eSource_tag source);
    int RouteAnalog(int input, ePath_tag path, eRoute_tag route, eDest_tag dest);
    int RouteDVI(int input, eDest_tag dest);
    int RouteSDI(eDest_tag dest);
    int RouteLogo(eDest_tag dest);
    int SetAnalogSource(int input, ePath_tag path);
    int SetAnalogPath(ePath_tag path, eRoute_tag route);
    int GetAnalogPath(ePath_tag path, eRoute_tag* route);
    int SetDecoderOutputEnable(ePath_tag path, bool enable);
    int SetMezzSource(eMezzSource source);
    int SetVideoOnVXPInputToBlack(eDest_tag dest, bool black);
    int SetSDIDataWidth(uint16_t width);
    int SetMuxVideoSamplePoint(eMuxSamplePoint point);

    /// Inputs 5-8, levels 0-15. A level that the bus refuses stays owed until RepeatFailedEqualizations() or another
    /// level has written it.
    int SetDviInputEqualization(int input, int level);
    int RepeatFailedEqualizations();

    // ---- Signal detection (FPGADetection.cpp). A failed read detects nothing.

    int InputHasDigitalSync(int input, bool& present);
    bool SyncDetected(int input, eDest_tag dest);

    /// Whether the input's path sees sync on green, and no separate sync.
    bool IsAnalogSOGDetected(int input, eInputTypes type, eDest_tag dest);

    /// `bits` is the word of board/StatusBits.h.
    static bool SyncOnAnalogPath(ePath_tag path, uint16_t bits);
    static bool SogOnAnalogPath(ePath_tag path, uint16_t bits);

    /// Lends the input's path to its decoder for up to 25 ms.
    eDecoderSignal GetDecoderType(eDest_tag dest, int input);

    /// Leaves the path's multiplexer on the input. `name` changes only for NTSC and PAL.
    int GetAnalogFormat(int input, ePath_tag path, tag_eAnalogFormat* format, std::string* name);

    // ---- Measurement of the signal on destination A or B (FPGAMeasurement.cpp). Never gives kScanSegmented.

    /// `colorSpace` is 0 for RGB and 1 for YUV. Sleeps for `settle` afterwards.
    int SetMeasurementSource(eDest_tag dest, eInputTypes type, int colorSpace, Duration settle);

    int GetHPeriodMeasurement(eDest_tag dest, uint16_t* count);
    int GetVPeriodMeasurement(eDest_tag dest, uint16_t* halfLines);
    int GetHFrequency(eDest_tag dest, unsigned* hz); ///< 0 Hz without a signal
    int GetHTotal(eDest_tag dest, uint16_t* total);
    int GetInterlaceAndVTotal(eDest_tag dest, char* scan, uint16_t* vTotal);
    int MeasureDVIActives(eDest_tag dest, uint16_t* hActive, uint16_t* vActive, char scan);
    int MeasureDVIFrontPorches(eDest_tag dest, uint16_t* hPorch, uint16_t* vPorch, char scan);

    /// Each form stops at the first read that fails. The longest waits 40 ms first.
    int MeasureTiming(eDest_tag dest, uint16_t* hTotal, uint16_t* vTotal, unsigned* hFreq, char* scan);
    int MeasureTiming(eDest_tag dest, uint16_t* hTotal, uint16_t* vTotal, unsigned* hFreq, char* scan,
                      uint16_t* hActive, uint16_t* vActive);
    int MeasureTiming(eDest_tag dest, uint16_t* hTotal, uint16_t* vTotal, unsigned* hFreq, char* scan,
                      uint16_t* hActive, uint16_t* vActive, uint16_t* hPos, uint16_t* vPos);

    // Where the picture lies in an analog signal: whatever is brighter than the threshold. Lines are a frame's.
    int SetAutoCfgThreshold(eDest_tag dest, float percent);
    int GetMeasuredHPosition(eDest_tag dest, int* position);
    int GetMeasuredVPosition(eDest_tag dest, int* position);
    int GetMeasuredHActive(eDest_tag dest, int* active);
    int GetMeasuredVActive(eDest_tag dest, int* active);

    int SetColorAverageReadMode(eDest_tag dest, eColorAverageMode mode);
    int GetColorAverage(eDest_tag dest, uint16_t* value, int channel); ///< channels 0-2, 10 bits
    int SetBlackReferencePosition(eDest_tag dest, int clampPosition, int clampWidth);

    // ---- The output stages (FPGAOutput.cpp). Any `output` but kProgramOutput is the preview's.

    /// Patterns 8 and 11-15 are flat fields, the others up to 10 the FPGA's own. Clears the raster box's colour.
    int SelectTestPattern(int output, int pattern);
    int SetRasterBoxColor(int output, bool red, bool green, bool blue);
    int SetRasterBoxMode(int output, bool on);
    int SetTPHorizStepSize(int output, uint16_t width);
    int SetTPVertStepSize(int output, uint16_t height);
    int SetTPFlatFieldColor(int output, uint16_t red, uint16_t green, uint16_t blue);
    int SetTPVertFirstAndLastLine(int output, uint16_t first, uint16_t last);

    /// `type` is one of the syncs of video/OutputConnectors.h.
    int SetDVIOutputSync(int output, int type);
    int SetAnalogOutputSync(int output, int type);

    /// The program output's table: the 10-bit output code of each input code.
    int WriteOutGammaLUT(std::span<const uint16_t> table);

    /// Fades kProgramOutput, kPreviewOutput or kBothOutputs to black or back. Waits at most 100 ms for each frame.
    /// Fails only when the fade could not be started. Whatever it covers has to go ahead all the same, and the stage
    /// keeps the fade until `RepeatFailedFades` has started it or another fade has taken its place.
    int FadeToBlackOnOutput(int output, bool toBlack, int frames, bool wait);

    /// Starts again, without waiting, the last fade of each stage that could not be started. Fails while one still
    /// cannot be.
    int RepeatFailedFades();

    // ---- The mixer that shows the logo behind the program's pictures (FPGAMixer.cpp)

    /// The ends are exclusive.
    int SetLogoMixRectangle(eDest_tag dest, int firstColumn, int endColumn, int firstLine, int endLine);
    int UpdateLogoMixRectangle(eDest_tag dest, float inputAspect, int pipWidth, int pipHeight, int pipX, int pipY,
                               int outputWidth, int outputHeight, float outputAspect, eInputFillMode fill);

    /// Works out both rectangles and the mixer's set-up from the present settings.
    int UpdateProgramBackgroundRectangles();
    int UpdateLogoMixerSetup(bool logoBackground, eOutMode mode);

    int SetLogoMixRectangleTransitionDirection(eDest_tag dest);
    int SetLogoTransDelta(int frames);
    int TransitionLogo(eDest_tag dest, int frames);

    int SetPipRectangleTransitionDirection(ePipSelect pip, bool direction);
    int ForcePipAlphaMixerTo0();
    int ForcePipAlphaMixerTo1();
    int ForcePIPRectangleDirection(bool direction, ePipSelect pip);

    /// Does nothing unless the program's background is the logo.
    int TransitionPipOverLogoBackground(ePipSelect pip, bool direction, int frames, bool wait);

    bool LogoMixTransitionInProgress();
    bool PipAlphaMixerSetTo1();
    bool PipAlphaMixerSetTo0();

    // ---- Outlines and labels on the preview output (FPGAOverlay.cpp)
    //
    // What the bus refuses of a window's outline, label, label position or label switch stays owed, as last asked
    // for, until RepeatFailedOverlays() or another call of the same kind for that window has written it.

    int SetPipRasterOutline(ePipSelect pip, int width, int height, int x, int y, tag_ePipColor color);
    int EnableOSDString(ePipSelect pip, bool on);

    // These two take one window only.
    int LoadOSDStringForPip(ePipSelect pip, std::string_view text);
    int SetOSDPositionForPIP(ePipSelect pip, int column, int line);

    int RepeatFailedOverlays();

    // In pixels.
    static int OSDFontWidth(eMVFont font);
    static int OSDFontHeight(eMVFont font);
    static int OSDFontLeftOffset(eMVFont font);

    // ---- The frame store (FPGAFrameStore.cpp)

    int InitFrameStore();
    int InitDDR();
    int SetFSLineSpacing(int chunks);
    int SetFSVStart(int totalLines, int activeLines, int frontPorchLines);
    int SetFSWriteStartAddr(int bank); ///< the bank that a capture fills
    int CaptureFSFrame();
    int SetFrameStoreTripleBufferingMode(bool on);

    /// The playout: its line size, the bank that plays out and the mode. What the bus refuses of them stays owed until
    /// RepeatFailedPlayout() or a later call of the same kind has written it. Under the command lock.
    int SetFSLineSize(int pixels);
    int SetFSReadStart(int bank);
    int SetFSDDRControl(eFSMode mode);
    int RepeatFailedPlayout();

    int SetFSAccess(eFSAccess access, int bank);
    int FSCPUXferAddr(int chunk);
    int StartFSXfer();
    bool CPUTransferIdle();

    /// Both need eFSMode::CpuTransfer, and leave the access open: end it with SetFSAccess(eFSAccess::Off, ...).
    /// They return 0, eERR_TIMEOUT or the first bus failure.
    int ReadFSChunk(int chunk, FSChunk& data, int bank);
    int WriteFSChunk(int chunk, const FSChunk& data, int bank);

    int PrintFSChunk(int chunk, int bank);
    int PrintLogoTransferRegs() const;

    // ---- The SDI output of the 3G board (FPGASDIOutput.cpp)

    /// The bridge to the Si5324. It has no read path: ReadS200SPI() leaves `value` alone.
    int WriteS200SPI(uint8_t reg, uint8_t value);
    static int ReadS200SPI(uint8_t reg, uint8_t* value);

    // A failed read counts as not locked, and as no clock.
    bool SI5324LostLock();
    bool DCMLocked();
    std::optional<eSDIClock> GetOutputSDIPixelClock();

    /// 74.25 MHz, with a line in the log, for a clock that SDI does not have.
    static eSDIClock determineSDIOutputPixelClock(float pixelClockMHz);

    int EnableFifoOverFlowCheck(bool on);
    int Setsi5324Reset(bool held);
    int SetReclockerDCMReset(bool held);
    int SetGS2962Reset(bool held);

    /// Clears the field positioning, so it goes before the next two.
    int SetOutputSDIMode(tag_eSDIMode mode, bool deinterlace);
    int SetOutSDIDeint(bool on);
    int SetOutSDIFieldPositioning(bool on);
    int SetOutSDIColorspaceSelect(tag_eSDIColorSpace colorSpace);
    int SetOutSDIHorizontalRegs(int totalPixels, int activePixels, int backPorchPixels);
    int SetOutSDIVerticalRegs(int activeLines, int backPorchLines);

    // ---- The ports of the EDID memories, channels 1-8 (FPGAEDID.cpp)

    int WriteInputEDID(int channel, uint8_t address, uint8_t data);
    int ReadInputEDID(int channel, uint8_t* address, uint8_t* data);
    int SetEDIDWriteMode(int channel, bool on);
    int SetEDIDReadMode(int channel, bool on);
    int GetEDIDWriteActiveMode(int channel, bool* active);
    int GetEDIDReadActiveMode(int channel, bool* active);

    // ---- HDCP (FPGAHDCP.cpp)

    /// The word of board/StatusBits.h. Usable from any thread.
    int GetHDCPStatus(uint16_t* word);

    /// The switch and the modes share the control register. What the bus refuses of them stays owed until
    /// RepeatFailedHdcpControl() or a later change of the same bits has written it.
    int SetHDCPEnable(bool enable);
    int SetHDCPInputMode(int input, bool on);
    int SetHDCPOutputMode(int output, bool on);
    int RepeatFailedHdcpControl();

    /// Writes the blanking registers that do not hold their value yet. Needs the lock "HDCP".
    int SetHdcpBlacking(bool previewProtected, bool previewBlank, bool programProtected, bool programBlank);

    /// Whether an access to `address` would reach one of those registers.
    static bool IsHdcpBlankingRegister(int address);

    // ---- Temperature and fan (FPGAThermal.cpp). Usable from any thread.

    int GetTempSensorA(float* celsius, float* fahrenheit);
    int GetTempSensorB(float* celsius, float* fahrenheit);
    int GetTempSensorC(float* celsius, float* fahrenheit);
    int GetTempFromReg(int address, float* celsius, float* fahrenheit);

    /// Limits the speed to 1-100.
    int setFanSpeed(int percent);

    /// Whether the last setFanSpeed(), whoever called it, succeeded and came to this speed.
    bool IsFanAt(int percent) const;

    // ---- Self-tests and clock counters (FPGASelfTest.cpp)

    // Each exercises a scratch register.
    int TestSpartanS250SPI();
    int TestVirtexLX25SPI();
    int TestSpartanS200SPI();
    int TestVirtexLX15SPI();
    int TestHDCPSPI();

    /// The HDCP block's link test: a bit for each chip that answered.
    int TestHDCP(uint16_t* word1, uint16_t* word2);

    // The count is 0 unless the measurement completed.
    int GetClockFreq(eDest_tag dest, eDiagClk clock, unsigned* kHz);
    int GetVMUXClockFreq(unsigned* kHz, eDest_tag dest);
    int GetVXPClockFreq(unsigned* kHz);
    int GetMezzClockFreq(unsigned* hz);
    int GetMezzVXPClockFreq(unsigned* hz) { return GetMezzClockFreq(hz); }

    // Whether a processor's output clock is within 2 percent of its format's.
    int TestClocks();
    int TestMezzClocks();

private:
    struct RegisterValue {
        int address;
        int value; ///< its low 16 bits
    };

    /// Writes them all, in order, and returns the first failure.
    int WriteAll(std::initializer_list<RegisterValue> writes);

    /// Clears the bits of `clear`, then sets those of `set`.
    int Modify(int address, int clear, int set);
    int SetBits(int address, int bits, bool on) { return Modify(address, bits, on ? bits : 0); }

    int ReadFlag(int address, int bit, bool* flag);
    bool IsBitSet(int address, int bit); ///< false when the read fails
    /// SetBits() on the HDCP control register, which notes what the bus refused.
    int SetHdcpControlBits(int bits, bool on);
    /// ReadFlag() for a strap, repeated while the bus fails (see SetMXRUnitType()).
    int ReadStrap(int address, int bit, bool* flag);

    /// The steps of the construction, in order. Returns the first failure.
    int BringUp();

    /// Keeps in `owed` what a call was asked for when the bus refused it (`status` a failure), for the
    /// RepeatFailed...() of its kind to write again, and forgets it once a call has written it. Returns `status`.
    template <typename T>
    static int NoteOwed(std::optional<T>& owed, int status, std::type_identity_t<T> asked)
    {
        owed = status < 0 ? std::optional<T>(std::move(asked)) : std::nullopt;
        return status;
    }

    void CheckScratchRegisters();
    int ResetWindow(int window);
    int TestScratchRegister(int address, const char* testName);

    /// Moves the selected chunk between the memory and the port.
    int RunFSTransfer(eFSAccess direction, int chunk);

    SPI m_spi;
    Duration m_retriesEnd{}; ///< on the unit's clock, for RepeatWhileFailing()

    std::atomic<bool> m_largeUnit = true;
    std::atomic<bool> m_mezzanine = false;
    std::atomic<bool> m_board3G = false;
    Guarded<std::string> m_systemName;

    // Copies of registers that cannot be read back.
    uint16_t m_fsAccess = 0;
    int m_fsChunk = 0;
    std::optional<uint16_t> m_programBlanking;
    std::optional<uint16_t> m_previewBlanking;
    mutable VMutex m_fanMutex;
    std::optional<int> m_fanSpeed;

    /// The fade that each output's stage was last asked for and did not start; under the command lock.
    struct Fade {
        bool toBlack;
        int frames;
    };
    std::optional<Fade> m_failedProgramFade;
    std::optional<Fade> m_failedPreviewFade;
    std::array<std::optional<int>, kLastDviInput - kFirstDviInput + 1> m_failedEqualization; ///< by input, from 5

    /// What the bus refused of a PIP window's drawing on the preview output; under the command lock.
    struct Outline {
        int width, height, x, y;
        tag_ePipColor color;
    };
    struct FailedOverlay {
        std::optional<Outline> outline;
        std::optional<bool> labelShown;
        std::optional<std::string> label;
        std::optional<std::pair<int, int>> labelPosition; ///< column, line
    };
    std::array<FailedOverlay, 2> m_failedOverlays; ///< by window
    /// What the bus refused of the frame store's playout; under the command lock.
    struct FailedPlayout {
        std::optional<int> lineSize;
        std::optional<int> readBank;
        std::optional<eFSMode> mode;
    };
    FailedPlayout m_failedPlayout;
    uint16_t m_failedHdcpBits = 0;   ///< of the HDCP control register, under the command lock
    uint16_t m_failedHdcpValues = 0; ///< what those bits were to be
};

FPGA* GetFPGA();
