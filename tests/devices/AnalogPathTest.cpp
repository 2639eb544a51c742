// The converter, its calibration, and the video decoder.

#include "board/FPGA.h"
#include "cmd/Command.h"
#include "common/SysErrors.h"
#include "devices/AD9984.h"
#include "devices/ADCal.h"
#include "devices/Decoder.h"
#include "inputvideo/ResourceManager.h"
#include "platform/File.h"
#include "sim/SimulatedUnit.h"
#include "support/BoardTest.h"
#include "support/ReplyRecorder.h"
#include "video/VideoFormat.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::IsSupersetOf;
using testing::Key;
using testing::Not;

namespace {

using Writes = std::vector<std::pair<int, int>>;

/// A register file that keeps the order of its writes.
class RecordingChip : public sim::I2cChip {
public:
    // Sets a register without recording it, so a test can lay down bits that must survive.
    void Preset(uint8_t reg, uint8_t value) { m_registers[reg] = value; }
    Writes Take() { return std::exchange(m_writes, {}); }

    void Write(uint8_t reg, uint8_t value) override
    {
        I2cChip::Write(reg, value);
        m_writes.emplace_back(reg, value);
    }

private:
    Writes m_writes;
};

class AnalogChip : public BoardTest {
protected:
    // Converter and decoder are both built on this address, so the one chip plays whichever is
    // under test.
    static constexpr uint8_t kAddress = 0x10;

    AnalogChip() { Hardware().board.AttachI2c(kAddress, m_chip); }

    RecordingChip m_chip;
};

TEST_F(AnalogChip, ConverterFieldsKeepTheirNeighbours)
{
    // Bits around the fields under test. A call that wrote a whole register instead of its field
    // would lose them.
    m_chip.Preset(0x1F, 0x20);
    m_chip.Preset(0x1D, 0x05);
    m_chip.Preset(0x18, 0xF5);
    AD9984 adc(kAddress);
    EXPECT_EQ(m_chip.Take(), (Writes{{0x1F, 0x26}, {0x1F, 0x27}, {0x16, 8}, {0x17, 8}, {0x20, 0x41}}));

    // The sync slice fills the upper five bits in steps of 8: 256 gives 31 and 8 gives 0, and the
    // low bits 101 stay, hence 0xFD and 0x05. The colour space changes bits 3 to 1 of 0x18 and the
    // top three of 0x1F, the output enable bits 4 and 3 of 0x1F. The phase is offset + 16, shifted
    // left by 3, so -16 gives 0x00 and 15 gives 0xF8.
    adc.SetSyncSlice(256);
    adc.SetSyncSlice(8);
    adc.SetSMPTEColorSpace();
    adc.SetRGBColorSpace();
    adc.SetOutputEnable(true);
    adc.SetPhaseOffset(-16);
    adc.SetPhaseOffset(15);
    adc.SelectFilterPath(true);
    EXPECT_EQ(m_chip.Take(), (Writes{{0x1D, 0xFD},
                                     {0x1D, 0x05},
                                     {0x18, 0xFB},
                                     {0x1F, 0x87},
                                     {0x18, 0xF1},
                                     {0x1F, 0x87},
                                     {0x1F, 0x9F},
                                     {0x04, 0x00},
                                     {0x04, 0xF8},
                                     {0x1E, 0xC0}}));
    EXPECT_TRUE(adc.GetFilterPath());
}

TEST_F(AnalogChip, ConverterSettingsBeyondTheRegistersStopAtTheirEnds)
{
    m_chip.Preset(0x1D, 0x05);
    AD9984 adc(kAddress);
    m_chip.Take();
    // Values past an end give the register value of that end, and the low bits of 0x1D still stay:
    // 1000 acts as 256, and 0 and INT_MIN act as 8. In the next loop 16 and 300 act as 15, and -17
    // and INT_MIN as -16.
    for (const int level : {1000, 0, INT_MIN})
        adc.SetSyncSlice(level);
    for (const int offset : {16, 300, -17, INT_MIN})
        adc.SetPhaseOffset(offset);
    EXPECT_EQ(
        m_chip.Take(),
        (Writes{{0x1D, 0xFD}, {0x1D, 0x05}, {0x1D, 0x05}, {0x04, 0xF8}, {0x04, 0xF8}, {0x04, 0x00}, {0x04, 0x00}}));
}

TEST_F(AnalogChip, ConverterClockHasAnEvenDividerAndTheRightBand)
{
    AD9984 adc(kAddress);
    m_chip.Take();
    // Registers 1 and 2 hold the divider, its low four bits on top of register 2. 1057 is made
    // even, 1056 or 0x420, so 0x42 and 0x00. 1800 times 100 kHz would be 180 MHz; the divider
    // becomes 1700, 0x6A4, for 170 MHz. Register 3 carries the band: 37,879 Hz times 1056 is 40.0
    // MHz and gives 0x60.
    adc.SetClockGeneration(37'879, 1057);
    adc.SetClockGeneration(100'000, 1800);
    EXPECT_EQ(m_chip.Take(), (Writes{{3, 0x60}, {1, 0x42}, {2, 0x00}, {3, 0xE0}, {1, 0x6A}, {2, 0x40}}));

    // A line longer than the divider's 12 bits, as a download may bring, is sampled as far as the divider goes, and the
    // band is that of the clock that this gives.
    adc.SetClockGeneration(16'120, 8000);
    // 0xFF and 0xE0 make 0xFFE, 4094, the largest even number of 12 bits. The band is not the 0xF0
    // that the full 8000 samples, 129 MHz, would have asked for.
    EXPECT_EQ(m_chip.Take(), (Writes{{3, 0xA8}, {1, 0xFF}, {2, 0xE0}}));

    // 30,999,999 and 31,000,000 stand on either side of a band's edge. Clocks beyond the last band
    // keep its value, up to the largest a uint32_t holds.
    const std::pair<uint32_t, int> bands[] = {
        {30'999'999, 0x20}, {31'000'000, 0x28}, {32'000'000, 0x60},  {41'000'000, 0x68},  {51'000'000, 0x70},
        {66'000'000, 0xA8}, {81'000'000, 0xB0}, {122'000'000, 0xF0}, {163'000'000, 0xE0}, {UINT32_MAX, 0xE0}};
    for (const auto& [clock, expected] : bands) {
        adc.CalcAndSetVcoChargePump(clock);
        EXPECT_EQ(m_chip.Take(), (Writes{{3, expected}})) << clock;
    }
}

TEST_F(AnalogChip, ConverterLevelsAndClamp)
{
    AD9984 adc(kAddress);
    m_chip.Take();
    int placement = 0;
    int duration = 0;
    // A level is split over two registers, the upper eight bits in the first and the low two on
    // top of the second. The gain 306 is 76 * 4 + 2, so 0x4C and 0x80; the offset 288 is 72 * 4,
    // so 0x48 and 0.
    adc.SetOffset(288, 1);
    adc.SetGain(306, 2);
    EXPECT_EQ(adc.SetGain(306, 3), eERR_OUT_OF_RANGE);
    adc.SetClampPosAndWidth(eFormatType::Computer, 1, placement, duration);
    adc.SetClampPosAndWidth(eFormatType::HD, 1.5, placement, duration);
    EXPECT_EQ(
        m_chip.Take(),
        (Writes{{0x0D, 0x48}, {0x0E, 0}, {0x09, 0x4C}, {0x0A, 0x80}, {0x19, 8}, {0x1A, 32}, {0x19, 78}, {0x1A, 48}}));
    EXPECT_EQ(std::pair(placement, duration), std::pair(78, 48));
    EXPECT_EQ(adc.GetOffset(1), 288);
    EXPECT_EQ(adc.GetGain(2), 306);
}

TEST_F(AnalogChip, ConverterSyncFollowsTheTypeOrTheSignal)
{
    constexpr uint8_t kOnGreen = 0x08;
    // A fixed type ignores what is detected: SyncSeparate writes 0x41 though sync on green is
    // reported. SyncAuto reads register 0x24 and takes sync on green only while bit 7 is clear, so
    // 0x08 gives 0x43 and 0x88 gives 0x41.
    const struct {
        int type;
        uint8_t detected;
        int hsync, vsync, processing;
    } cases[] = {
        {AD9984::SyncSeparate, kOnGreen, 0x80, 0x80, 0x41}, {AD9984::SyncComposite, 0, 0x80, 0xC0, 0x41},
        {AD9984::SyncOnGreen, 0, 0xC0, 0xC4, 0x43},         {AD9984::SyncAuto, kOnGreen, 0, 0x04, 0x43},
        {AD9984::SyncAuto, 0x80 | kOnGreen, 0, 0, 0x41},    {AD9984::SyncAuto, 0, 0, 0, 0x41},
    };
    AD9984 adc(kAddress);
    m_chip.Take();
    for (const auto& each : cases) {
        m_chip.Preset(0x24, each.detected);
        EXPECT_EQ(adc.SetSyncType(each.type), 0);
        EXPECT_EQ(m_chip.Take(), (Writes{{0x12, each.hsync}, {0x14, each.vsync}, {0x20, each.processing}}));
    }
}

TEST_F(AnalogChip, DecoderLoadsTheSetOfTheSignalAndStandard)
{
    m_chip.Preset(0x1D, 0x83);
    m_chip.Preset(0x27, 0x58);
    Decoder decoder(kAddress);
    EXPECT_THAT(m_chip.Take(), IsSupersetOf(Writes{{0x1D, 0x43}, {0x00, 0x10}, {0x27, 0x18}, {0xF4, 0x19}}));

    EXPECT_EQ(decoder.SetforCVBSInputVideo(), 0);
    Writes writes = m_chip.Take();
    // Stops the test here on a mismatch, because the iterators below need at least nine entries.
    ASSERT_EQ(writes.size(), 3U + 34);
    EXPECT_EQ(
        Writes(writes.begin(), writes.begin() + 9),
        (Writes{
            {0xC3, 0}, {0xC4, 0}, {0, 0x10}, {0x35, 0x10}, {3, 0}, {4, 0xD7}, {0x17, 1}, {0x19, 0xFA}, {0x1D, 0x47}}));
    EXPECT_EQ(writes.back(), std::pair(0x0E, 0)) << "back in the main map";

    const VideoFormat pal("PAL (576i)");
    EXPECT_EQ(decoder.SetYPbPrIRes(&pal), 0);
    writes = m_chip.Take();
    EXPECT_THAT(writes, IsSupersetOf(Writes{{0x8D, 0x83}, {0x35, 0x18}, {0x3A, 0x11}, {0x7E, 0x73}}));
    EXPECT_THAT(writes, Not(Contains(Key(0xD7))));

    EXPECT_EQ(decoder.SetforYCInputVideo(), 0);
    EXPECT_THAT(m_chip.Take(), IsSupersetOf(Writes{{0x00, 0x06}, {0x35, 0x10}, {0x3A, 0x13}, {0xF3, 0x03}}));

    const VideoFormat other("1024x768 @60");
    // A computer format has no set to load: the call succeeds and writes nothing.
    EXPECT_EQ(decoder.SetYCIRes(&other), 0);
    EXPECT_TRUE(m_chip.Take().empty());
}

// Hue is scaled by 128 / 90 into a signed byte: 45 gives 64, and -45 gives -64 or 0xC0. Fractions
// go downwards, so -1, which is -1.42, becomes -2 or 0xFE. 90 would be 128 and stops at 0x7F.
TEST_F(AnalogChip, DecoderHueAndSaturation)
{
    // Beyond the commands' ranges the registers go as far as they can, and no further.
    for (const auto& [hue, expected] : Writes{{0, 0},
                                              {45, 0x40},
                                              {90, 0x7F},
                                              {-1, 0xFE},
                                              {-45, 0xC0},
                                              {-90, 0x80},
                                              {200, 0x7F},
                                              {-200, 0x80},
                                              {INT_MAX, 0x7F},
                                              {INT_MIN, 0x80}})
        EXPECT_EQ(Decoder::CalcHue(hue), expected) << hue;
    // 100 percent is 0x80, so 200 would be 256 and stops at 0xFF; below zero the result is 0.
    for (const auto& [saturation, expected] : Writes{{0, 0}, {100, 0x80}, {150, 0xC0}, {200, 0xFF}, {-50, 0}})
        EXPECT_EQ(Decoder::CalcSaturation(saturation), expected) << saturation;
}

TEST_F(AnalogChip, DecoderStandardNeedsTheRightLock)
{
    using Standard = Decoder::Standard;
    // Bits 0 and 2 of the status decide whether the standard in the upper bits counts. The
    // composite reading needs both, the component reading bit 0 alone and the name neither: 0x41
    // is PAL for component but None for composite, while 0x04 still gives the NTSC name. SECAM has
    // no name here, which is reported as a failure.
    const struct {
        uint8_t status;
        Standard composite;
        Standard component;
        const char* name;
    } cases[] = {
        {0x15, Standard::NTSC, Standard::NTSC, "NTSC (480i)"}, {0x65, Standard::PAL, Standard::PAL, "PAL (576i)"},
        {0x55, Standard::SECAM, Standard::SECAM, ""},          {0x41, Standard::None, Standard::PAL, "PAL (576i)"},
        {0x04, Standard::None, Standard::None, "NTSC (480i)"},
    };
    Decoder decoder(kAddress);
    for (const auto& each : cases) {
        SCOPED_TRACE(int{each.status});
        m_chip.Preset(0x10, each.status);
        // Starts with a stale value, like the name below, so an output left untouched on failure
        // is noticed.
        Standard standard = Standard::SECAM;
        std::string name = "old";
        EXPECT_EQ(decoder.GetDetectedFormat(standard), each.composite == Standard::None ? eERR_FAILED : eSUCCESS);
        EXPECT_EQ(standard, each.composite);
        EXPECT_EQ(decoder.YPBPRLockedAndDetected(standard), 0);
        EXPECT_EQ(standard, each.component);
        EXPECT_EQ(decoder.GetDetectedFormat(name), *each.name ? eSUCCESS : eERR_FAILED);
        EXPECT_EQ(name, each.name);
    }
}

TEST_F(AnalogChip, BusTestsRestoreTheirRegisterAndADeadBusIsReported)
{
    AD9984 adc(kAddress);
    Decoder decoder(kAddress);
    m_chip.Take();
    // Each bus test writes a pattern to one register and then puts back what was there, so 0x11
    // and 0x22 must follow the patterns.
    m_chip.Preset(0x04, 0x11);
    m_chip.Preset(0x0B, 0x22);
    EXPECT_EQ(adc.TestI2C(), 0);
    EXPECT_EQ(decoder.TestI2C(), 0);
    EXPECT_EQ(m_chip.Take(), (Writes{{0x04, 0xF8}, {0x04, 0x11}, {0x0B, 0x5A}, {0x0B, 0x22}}));

    ADCal& calibration = *GetADCal(ePath_tag::A);
    const VideoFormat pal("PAL (576i)");
    Bench("fault i2c on");
    const int statuses[] = {adc.TestI2C(),
                            decoder.TestI2C(),
                            adc.SetSyncSlice(8),
                            decoder.SetCVBSIRes(&pal),
                            calibration.LoadRGBCalibration(),
                            calibration.LoadYUVCalibration()};
    EXPECT_THAT(statuses, testing::Each(testing::Lt(0)));
}

/// Input 1 goes through path B to destination B.
class Calibration : public BoardTest {
protected:
    static constexpr const char* kRGBFile = "/var/mxr/cal/RGBADC2.cal";
    static constexpr const char* kYUVFile = "/var/mxr/cal/YUVADC2.cal";
    // Three offsets, then three gains. In the YUV file the order within each three is V, Y, U, as
    // the printed table shows.
    static constexpr const char* kRGBDefaults = "260\n288\n280\n306\n306\n306\n";

    Calibration() : BoardTest(sim::Model::Mxr501, false, 1000)
    {
        CreateFolder("/var/mxr/cal");
        GetResourceManager()->SetStatus(1, eDest_tag::B, tag_eDestStatus::Preview);
        GetResourceManager()->SetPath(1, eDest_tag::B, ePath_tag::B);
        GetFPGA()->RouteAnalog(1, ePath_tag::B, eRoute_tag::ADC, eDest_tag::B);
    }

    // Makes the values held by the object visible by saving them and reading the file back. The
    // member pointer picks both the values and the file. Each call overwrites that file.
    std::string Saved(const ADCal& calibration, int (ADCal::*save)() const = &ADCal::RGBsave)
    {
        EXPECT_EQ((calibration.*save)(), 0);
        return FileText(save == &ADCal::RGBsave ? kRGBFile : kYUVFile);
    }

    /// Laid out as a file.
    static std::string InConverter()
    {
        // Reads the converter of path B and not the ADCal object, so a comparison with a file
        // shows what was really loaded.
        AD9984& adc = *GetResourceManager()->GetADC(ePath_tag::B);
        std::string offsets;
        std::string gains;
        for (int channel = 0; channel < 3; ++channel) {
            offsets += std::to_string(adc.GetOffset(channel)) + "\n";
            gains += std::to_string(adc.GetGain(channel)) + "\n";
        }
        return offsets + gains;
    }
};

TEST_F(Calibration, ADamagedFileGivesAllTheDefaults)
{
    EXPECT_EQ(Saved(ADCal(ePath_tag::B)), kRGBDefaults);
    // An empty file, one with five lines and one with a bad fifth line give the six defaults; the
    // good values before the damage are not used. Saved leaves a good file each time, which
    // PutFile then replaces.
    for (const char* damaged : {"", "1\n2\n3\n4\n5\n", "1\n2\n3\n4\nx\n6\n"}) {
        PutFile(kRGBFile, damaged);
        EXPECT_EQ(Saved(ADCal(ePath_tag::B)), kRGBDefaults) << damaged;
    }
}

TEST_F(Calibration, StoredValuesAreLoadedPrintedAndKeptWhenASaveFails)
{
    PutFile(kYUVFile, "1\n22\n333\n4\n5\n1023");
    ADCal calibration(ePath_tag::B);
    EXPECT_EQ(calibration.LoadYUVCalibration(), 0);
    EXPECT_EQ(InConverter(), "1\n22\n333\n4\n5\n1023\n");

    ReplyRecorder reply;
    Command command(0, {"YUVCAL"}, &reply);
    calibration.YUVprint(&command);
    EXPECT_EQ(reply.Take(), "YUV Input Correction Values:\n"
                            "----------------------------\r\n"
                            "  AD V Offset 1           \r\n"
                            "  AD Y Offset 22          \r\n"
                            "  AD U Offset 333         \r\n"
                            "  AD V Gain 4             \r\n"
                            "  AD Y Gain 5             \r\n"
                            "  AD U Gain 1023          \r\n");

    // The object now differs from the file, so finding the old text below proves that the failed
    // save did not touch it.
    calibration.YUVreset();
    BlockSavesOf(kYUVFile);
    EXPECT_EQ(calibration.YUVsave(), eERR_FAILED);
    EXPECT_EQ(FileText(kYUVFile), "1\n22\n333\n4\n5\n1023");
}

TEST_F(Calibration, RGBFindsTheConvertersTrueValues)
{
    Bench("plug 1 rgb 1024x768 @60");
    ADCal calibration(ePath_tag::B);
    EXPECT_EQ(calibration.RGBcalibrate(false), 0);
    // With false the result goes to the converter but not to the file.
    EXPECT_FALSE(HasFile(kRGBFile));
    EXPECT_EQ(Saved(calibration), "268\n244\n257\n309\n293\n317\n");
    EXPECT_EQ(InConverter(), FileText(kRGBFile));
}

TEST_F(Calibration, WithoutASignalOrABusNothingChanges)
{
    // The converter keeps what it held, the values of the other kind too.
    ADCal calibration(ePath_tag::B);
    // Puts the RGB values in the converter. The YUV attempts below must not leave their own there
    // when they fail.
    calibration.LoadRGBCalibration();
    EXPECT_EQ(calibration.RGBcalibrate(false), eERR_FAILED);
    EXPECT_EQ(InConverter(), kRGBDefaults);
    for (const int step : {1, 2, 3})
        EXPECT_EQ(calibration.YUVcalibrate(step, false), eERR_FAILED) << step;
    EXPECT_EQ(InConverter(), kRGBDefaults);
    EXPECT_EQ(calibration.YUVcalibrate(4, false), eERR_OUT_OF_RANGE);

    Bench("plug 1 rgb 1024x768 @60");
    // The signal is present now, so the failure comes from the bus alone.
    for (const std::string bus : {"i2c", "spi"}) {
        Bench("fault " + bus + " on");
        EXPECT_EQ(calibration.RGBcalibrate(false), eERR_FAILED) << bus;
        Bench("fault " + bus + " off");
    }
    EXPECT_EQ(Saved(calibration), kRGBDefaults);
    EXPECT_EQ(Saved(calibration, &ADCal::YUVsave), "256\n256\n256\n256\n256\n256\n");
}

TEST_F(Calibration, YUVTakesThreeStepsAndKeepsTheChannelsThatWereDone)
{
    Bench("plug 1 yuv 1280x720p @60");
    ADCal calibration(ePath_tag::B);
    EXPECT_EQ(calibration.YUVcalibrate(1, false), 0);
    EXPECT_EQ(Saved(calibration, &ADCal::YUVsave), "268\n249\n257\n256\n256\n256\n");

    // Luma comes first, and the chroma channels have no swing to measure.
    Bench("level 1 512 940 512");
    EXPECT_EQ(calibration.YUVcalibrate(2, false), eERR_FAILED);
    EXPECT_EQ(Saved(calibration, &ADCal::YUVsave), "268\n249\n257\n256\n250\n256\n");
    EXPECT_EQ(InConverter(), FileText(kYUVFile));

    Bench("level 1 960 940 960");
    // The steps build on each other: the luma gain 250, found by the attempt that failed, is still
    // there at the end.
    EXPECT_EQ(calibration.YUVcalibrate(2, false), 0);
    Bench("level 1 64 64 64");
    EXPECT_EQ(calibration.YUVcalibrate(3, false), 0);
    EXPECT_EQ(Saved(calibration, &ADCal::YUVsave), "268\n249\n257\n260\n250\n257\n");
}

TEST_F(Calibration, YUVStepThreeAloneAveragesWithTheLoadedGains)
{
    PutFile(kYUVFile, "268\n244\n257\n301\n256\n201\n");
    Bench("plug 1 yuv 1280x720p @60");
    Bench("level 1 64 64 64");
    ADCal calibration(ePath_tag::B);
    calibration.LoadYUVCalibration();
    // Step 3 averages its own chroma gains with those loaded: 281 lies halfway between 301 and
    // 261, and 229 between 201 and 257. The luma gain and the offsets stay as loaded.
    EXPECT_EQ(calibration.YUVcalibrate(3, false), 0);
    EXPECT_EQ(Saved(calibration, &ADCal::YUVsave), "268\n244\n257\n281\n256\n229\n");
}

} // namespace
