/*
 * Checks the video processor's driver by what it sends over its bus and by the state that the
 * simulated processor then reports. A tap on the board records the frames, and many expectations
 * are exact lists of commands, each a vector of words with the opcode first. GetGF9450 builds the
 * driver on first use, so files and faults that are meant to affect bring-up must be in place
 * before it. The firmware tests also read the simulated flash, to see what a load left behind when
 * it succeeded or was cut short.
 */
#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/GspiTap.h"
#include "devices/Scaler.h"
#include "support/BoardTest.h"
#include "support/Printed.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kFirmware = "/var/mxr/bin/Device5.bin";
constexpr const char* kFlashDriver = "/var/mxr/bin/GF9450_CFI_DRIVER.BIN";
constexpr const char* kFactoryDate = "date 2011-03-14 09:26:53";
constexpr const char* kNewDate = "date 2011-11-14 09:26:53";

class Processor : public BoardTest {
protected:
    Processor() : BoardTest(sim::Model::Mxr502, false, 1000) {}

    /// The main processor, brought up, with nothing in the tap.
    GF9450& Running()
    {
        // The first fetch builds the driver, and the frames of its bring-up are thrown away. The
        // pointer is used unchecked, so the bus must answer at that point.
        GF9450& vxp = *GetGF9450(kMainVXP);
        m_tap.TakeFrames();
        return vxp;
    }

    void PutNewerFirmware()
    {
        std::string image = FileText(kFirmware);
        // Byte 42 holds the month, so 3 becomes 11 and the date reads kNewDate. The last byte is
        // changed as well, which makes the image differ from the old one at its far end.
        image[42] = 11;
        image.back() ^= 0x55;
        PutFile(kFirmware, image);
    }

    std::string Mode() { return Bench("vxp main").at(0); }
    std::string Date() { return Bench("vxp main").at(1); }

    GspiTap m_tap{Hardware().board};
};

TEST_F(Processor, BringUpSetsBothPortsAndLeavesMatchingFirmwareAlone)
{
    GF9450* vxp = GetGF9450(kMainVXP);
    ASSERT_NE(vxp, nullptr);
    EXPECT_EQ(vxp, GetGF9450(kMainVXP));

    Frames commands = m_tap.TakeCommands();
    // Taken out wherever it occurs, so the list below does not depend on how often it was sent.
    std::erase(commands, Words{0x062F, 0});
    // Bit 15 of the first word after the opcode carries the port: 0x0107 goes out with 0 for port
    // 0 and 0x8000 for port 1. The load commands 0x3802 and 0x5502 are absent, which shows that
    // matching firmware is not written again.
    EXPECT_EQ(commands, (Frames{{0x0107, 0},
                                {0x0107, 0x8000},
                                {0x1108, 0, 0},
                                {0x1108, 0x8000, 0},
                                {0x140F, 0x0006, 0x4000},
                                {0x140F, 0x8006, 0x4000},
                                {0x010F, 0x0C6A},
                                {0x010F, 0x8C6A}}));

    GetGF9450(kMezzVXP);
    EXPECT_THAT(Bench("vxp mezz"), Contains("layer 1 select 0"));
    EXPECT_THAT(Bench("vxp mezz"), Not(Contains(HasSubstr("port 1 auto-config"))));
}

TEST_F(Processor, OnlyTheCreatingCallReportsAFailedConstruction)
{
    // Brought up first, so that the fault hits the processor's construction and not the FPGA's.
    GetFPGA();
    Bench("fault spi on");
    EXPECT_EQ(GetGF9450(kMainVXP), nullptr);
    // The object stays after its failed construction, so later callers get it and learn of the
    // error from its methods.
    ASSERT_NE(GetGF9450(kMainVXP), nullptr);

    // What kept the driver from opening, not a start that never ends; and it opens once the bus answers.
    const VideoFormat format("1024x768 @60");
    EXPECT_EQ(GetScaler(kMezzVXP)->SetIRes(0, &format), eERR_FAILED);
    EXPECT_LT(GetScaler(kMezzVXP)->SetInputPort(0, tag_e_9450_PORT_TYPE::SDI), 0);
    EXPECT_LT(GetGF9450(kMezzVXP)->FinishBringUp(), 0);
    Bench("fault spi off");
    EXPECT_EQ(GetGF9450(kMezzVXP)->FinishBringUp(), eSUCCESS);
    // The reset is told once: the first call returns true and clears it.
    EXPECT_TRUE(GetGF9450(kMezzVXP)->TakeReset());
    EXPECT_FALSE(GetGF9450(kMezzVXP)->TakeReset());
    EXPECT_EQ(GetScaler(kMezzVXP)->SetIRes(0, &format), eSUCCESS);
}

TEST_F(Processor, EnhancementLevelsAreRememberedForEachPort)
{
    GF9450& vxp = Running();
    // The second call for port 0 finds the level already set and sends nothing, hence two commands
    // for three calls.
    for (const int port : {0, 0, 1})
        EXPECT_EQ(vxp.SetNoiseReductionLevel(port, 63), 0);
    EXPECT_EQ(m_tap.TakeCommands(), (Frames{{0x0107, 0x003F}, {0x0107, 0x803F}}));

    const VideoFormat format("1024x768 @60");
    EXPECT_EQ(GetScaler(kMainVXP)->SetTiming(0, &format), 0);
    EXPECT_EQ(GetScaler(kMainVXP)->SetIRes(1, &format), 0);
    // SetTiming leaves the remembered level alone, while SetIRes puts it back to 0.
    EXPECT_EQ(vxp.GetNoiseReductionLevel(0), 63);
    EXPECT_EQ(vxp.GetNoiseReductionLevel(1), 0);

    Bench("fault vxp on");
    // A level is remembered only once the processor has taken it, so after the timeout it still
    // reads 0.
    EXPECT_EQ(vxp.SetDetailEnhancementAndNoiseThreshold(0, 5, 6), eERR_TIMEOUT);
    EXPECT_EQ(vxp.GetDetailEnhancementLevel(0), 0);
}

TEST_F(Processor, InputTimingsGoOutInFieldsAndTicks)
{
    // 32-bit values go out low word first, and times are in ticks of 10 ns. For 1920x1080i
    // 0x32DCD5 is 3,333,333 ticks, a frame of 33.3 ms; divided by 1125 lines it gives 2962 per
    // line. 0x046CF710 is the pixel clock, 74,250,000 Hz. The interlaced formats carry the lines
    // of both fields, here 540 and 540, and need a second command; 1024x768 has 768 and 0 and no
    // second command.
    const std::pair<const char*, Frames> cases[] = {
        {"1920x1080i @60",
         {{0xD517, 0x8000, 0xDCD5, 0x32, 2962, 0xF710, 0x046C, 2200, 1920, 1125, 540, 540, 192, 21, 22},
          {0x140F, 0x8006, 0x403C}}},
        {"NTSC (480i)",
         {{0xD517, 0x8000, 0xE9DA, 0x32, 6355, 0xFE60, 0x00CD, 858, 720, 525, 243, 244, 122, 11, 12},
          {0x140F, 0x8006, 0x4010}}},
        {"1024x768 @60", {{0xD517, 0x8028, 0x6E6A, 0x19, 2067, 0xD240, 0x03DF, 1344, 1024, 806, 768, 0, 296, 35, 0}}},
    };
    GF9450& vxp = Running();
    for (const auto& [name, expected] : cases) {
        const VideoFormat format{std::string_view(name)};
        EXPECT_EQ(vxp.UpdateInputTiming(1, &format, false), 0);
        EXPECT_EQ(m_tap.TakeCommands(), expected) << name;
        EXPECT_STREQ(vxp.GetInVideoFormat(1)->FormatGetName(), name);
    }

    const VideoFormat empty;
    EXPECT_EQ(vxp.UpdateInputTiming(0, &empty, false), 0);
    EXPECT_EQ(vxp.UpdateInputTiming(2, &empty, false), eERR_MISSING_OBJECT);
    EXPECT_EQ(GetScaler(kMainVXP)->SetTiming(0, nullptr), eERR_MISSING_OBJECT);
    EXPECT_EQ(GetScaler(kMainVXP)->SetIRes(0, nullptr), eERR_FAILED);
    // None of the four calls above may send a frame, not even the one that accepts the empty
    // format.
    EXPECT_TRUE(m_tap.TakeFrames().empty());
}

TEST_F(Processor, TheOlderChipIsResetForEachInputTiming)
{
    GF9450& vxp = Running();
    // Leaves a trace in the processor's state. The exact list below has no line for the
    // background, so the reset must have cleared it.
    vxp.SetBackground(1, 2, 3);
    vxp.FigureOutVXPType(0x9312);
    const VideoFormat format("1024x768 @60");
    EXPECT_EQ(vxp.UpdateInputTiming(0, &format, false), 0);
    EXPECT_THAT(Bench("vxp main"), testing::ElementsAre("mode main", kFactoryDate, HasSubstr("port 0 timing")));
}

TEST_F(Processor, AnOutputTimingIsTwoCommandsAndIsTriedTwice)
{
    GF9450& vxp = Running();
    const VideoFormat format("1024x768 @60");
    EXPECT_EQ(vxp.UpdateOutputTiming(&format), 0);
    EXPECT_EQ(m_tap.TakeCommands(),
              (Frames{{0xFF00, 0x067F, 0, 0xD240, 0x03DF, 1344, 1024, 806, 768, 24, 160, 3, 9, 768, 38, 0, 0},
                      {0xAF00, 0x067F, 14, 0, 0, 0, 0x20, 0, 0, 0, 0, 0}}));

    Bench("fault vxp on");
    EXPECT_EQ(vxp.UpdateOutputTiming(&format), eERR_TIMEOUT);
    // Two commands, two tries and one resend for each make 2 * 2 * 2 = 8.
    EXPECT_EQ(m_tap.TakeCommands().size(), 8U) << "each with its resend";
}

TEST_F(Processor, EachPortTypeHasItsFormatMatrixAndBlack)
{
    using Type = tag_e_9450_PORT_TYPE;
    // The matrix word is the port bit plus the number of the matrix: 1 for the decoder, 2 for SDI
    // and the SMPTE types, 0 for the RGB types and the logo. Video types have black at 64, 512,
    // 512, the others at 0.
    const struct {
        Type type;
        uint16_t portWord;
        uint16_t matrix;
        bool video;
    } cases[] = {
        {Type::Decoder, 0xB144, 0x8001, true},    {Type::SDI, 0xB143, 0x8002, true},
        {Type::DviRGB, 0xB05A, 0x8000, false},    {Type::DviSMPTE, 0xB27A, 0x8002, true},
        {Type::AnalogRGB, 0xB052, 0x8000, false}, {Type::AnalogSMPTE, 0xB272, 0x8002, true},
        {Type::Logo, 0x805A, 0x8000, false},
    };
    GF9450& vxp = Running();
    for (const auto& each : cases) {
        EXPECT_EQ(vxp.SetupInputPort(1, each.type), 0);
        EXPECT_EQ(m_tap.TakeCommands(),
                  (Frames{{0x0411, each.portWord},
                          {0x9110, each.matrix, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                          each.video ? Words{0x2400, 0x8040, 512, 512} : Words{0x2400, 0x8000, 0, 0}}));
    }
    EXPECT_EQ(vxp.SetupInputPort(2, Type::SDI), eERR_MISSING_OBJECT);
}

TEST_F(Processor, PictureControlsBecomeLevelsAndCoefficients)
{
    GF9450& vxp = Running();
    vxp.SetSMPTEBrightnessContrast(0, 100, 100, true);
    vxp.SetSMPTEBrightnessContrast(0, 110, 100, true);
    vxp.SetSMPTEBrightnessContrast(0, 90, 100, false);
    vxp.SetSMPTEBrightnessContrast(0, 125, 125, false);
    vxp.SetRGBBrightnessContrast(1, {.brightnessGreen = 25, .contrastBlue = -25});
    vxp.SetSaturation(0, 100, false);
    vxp.SetSaturation(0, 150, true);

    // Negative coefficients go out as 16-bit two's complement, so -2646 is 0xF5AA.
    const auto word = [](int value) { return static_cast<uint16_t>(value); };
    // A brightness of 110 is 10 percent up, an offset of 102 out of 1024; 90 gives -102, which in
    // 11 bits is 0x79A. For RGB, green brightness 25 gives the offset 256 and the gain 1024 / 0.75
    // = 1365, and blue contrast -25 gives the gain 1024 * 0.75 = 768. 0x8400 is the gain 1024 with
    // the port bit.
    EXPECT_EQ(m_tap.TakeCommands(),
              (Frames{
                  {0x810D, 1271, 1271, 1271, 0, 0, 0, 1023, 1023, 1023},
                  {0x810D, 1412, 1412, 1412, 102, 102, 102, 1023, 1023, 1023},
                  {0x810D, 1210, 1210, 1210, 0x79A, 0x79A, 0x79A, 1023, 1023, 1023},
                  {0x810D, 2047, 2047, 2047, 256, 256, 256, 1023, 1023, 1023},
                  {0x810D, 0x8400, 1365, 768, 0, 256, 0, 1023, 1023, 1023},
                  {0x2400, 64, 512, 512},
                  {0x9110, 3, 0x3871, word(-2646), word(-6612), 0x3871, 26213, 0, 0x3871, 0, 22246},
                  {0x2400, 64, 512, 512},
                  {0x9110, 3, 0x3B1C, word(-7636), word(-15847), 0x3B1C, 0x7FFF, 0, 0x3B1C, 0, 31112},
              }));
}

// Values from outside the commands' ranges: each word goes as far as it holds, the way the value asks, and no gain
// reaches the bit that carries the port.
TEST_F(Processor, PictureControlsBeyondTheirWordsStopAtTheirEnds)
{
    GF9450& vxp = Running();
    vxp.SetSMPTEBrightnessContrast(0, -50, 100, true);
    vxp.SetSMPTEBrightnessContrast(0, 250, 100, true);
    vxp.SetRGBBrightnessContrast(0, {.brightness = -50});
    // 199 is 99 percent up, so green and blue get the offset 1013, and the green gain, 1024 /
    // 0.01, stops at 0x7FFF. The red value is far beyond an int and has to be limited before it
    // becomes one. Blue contrast falls below zero and gives the gain 0.
    vxp.SetRGBBrightnessContrast(0, {.brightness = 199, .brightnessRed = 1e30F, .contrastBlue = -150});
    vxp.SetSaturation(0, 400, true);
    vxp.SetSaturation(0, -50, true);

    const auto word = [](int value) { return static_cast<uint16_t>(value); };
    EXPECT_EQ(m_tap.TakeCommands(), (Frames{
                                        {0x810D, 635, 635, 635, 0x400, 0x400, 0x400, 1023, 1023, 1023},
                                        {0x810D, 2047, 2047, 2047, 1023, 1023, 1023, 1023, 1023, 1023},
                                        {0x810D, 512, 512, 512, 0x400, 0x400, 0x400, 1023, 1023, 1023},
                                        {0x810D, 0x7FFF, 0x7FFF, 0, 1023, 1013, 1013, 1023, 1023, 1023},
                                        {0x2400, 64, 512, 512},
                                        {0x9110, 3, 0x3B1C, word(-20365), 0x8000, 0x3B1C, 0x7FFF, 0, 0x3B1C, 0, 0x7FFF},
                                        {0x2400, 64, 512, 512},
                                        {0x9110, 3, 0x3B1C, 0, 0, 0x3B1C, 0, 0, 0x3B1C, 0, 0},
                                    }));
}

TEST_F(Processor, OnlyTheUpperLayerFadesWhenTheWindowsAreTheSame)
{
    GF9450& vxp = Running();
    // An aspect of 2 fits 1024x512 into 1024x768 and centres it, (768 - 512) / 2 = 128 lines from
    // the top.
    const auto setWindow = [&vxp](int layer, float aspect) {
        return vxp.SetOWin(layer, aspect, 1024, 768, 0, 0, 1024, 768, eInputFillMode::Native);
    };
    EXPECT_EQ(setWindow(0, 2), 0);
    EXPECT_EQ(setWindow(1, 2), 0);
    // In 0x5118 the high byte is the layer, and a low byte of 1 fades it out. With equal windows
    // layer 1 comes up at once, with a duration of 1, and layer 0 above it fades out over 30.
    EXPECT_EQ(vxp.Transition(0, 1, 30), 0);
    EXPECT_EQ(m_tap.TakeCommands(), (Frames{{0x411D, 0x03, 1024, 512, 0, 128},
                                            {0x411D, 0x2B, 1024, 512, 0, 128},
                                            {0x5118, 0x100, 1, 0, 0, 0, 0},
                                            {0x211F, 0, 2, 0},
                                            {0x062B, 1},
                                            {0x5118, 0x001, 30, 0, 0, 0, 0},
                                            {0x211F, 2, 0, 0},
                                            {0x062B, 0}}));

    EXPECT_EQ(setWindow(1, 0), eERR_FAILED);
    // Now the windows differ, so Transition fades both layers over the full 30.
    EXPECT_EQ(setWindow(1, 1), 0);
    m_tap.TakeFrames();
    EXPECT_EQ(vxp.Transition(1, 0, 30), 0);
    EXPECT_EQ(vxp.TransitionDown(kVXPBothLayers, 5), 0);
    EXPECT_EQ(m_tap.TakeCommands(), (Frames{{0x5118, 0x101, 30, 0, 0, 0, 0},
                                            {0x5118, 0x000, 30, 0, 0, 0, 0},
                                            {0x211F, 2, 2, 0},
                                            {0x062B, 1},
                                            {0x062B, 0},
                                            {0x5118, 0x001, 5, 0, 0, 0, 0},
                                            {0x5118, 0x101, 5, 0, 0, 0, 0},
                                            {0x211F, 2, 2, 0},
                                            {0x062B, 0}}));
}

TEST_F(Processor, NoOperationHidesASilentProcessor)
{
    GF9450& vxp = Running();
    Bench("fault vxp on");
    EXPECT_EQ(vxp.WaitVXPReady(1000), eERR_TIMEOUT);
    // Twelve tries, each a command and its resend.
    EXPECT_EQ(m_tap.TakeCommands().size(), 2U * 12);

    time_t date = 5;
    EXPECT_EQ(vxp.GetVXPDate(date), eERR_TIMEOUT);
    EXPECT_EQ(date, 5);
    EXPECT_EQ(vxp.Transition(0, 1, 1), eERR_TIMEOUT);
    EXPECT_EQ(vxp.SetOWin(0, 1, 10, 10, 0, 0, 10, 10, eInputFillMode::Stretch), eERR_TIMEOUT);
    EXPECT_EQ(vxp.SetupInputPort(0, tag_e_9450_PORT_TYPE::SDI), eERR_TIMEOUT);
}

TEST_F(Processor, NewFirmwareIsLoadedHeadLastAndThenRuns)
{
    GF9450& vxp = Running();
    PutNewerFirmware();
    EXPECT_EQ(vxp.VerifyAndLoadFirmware(false), 0);

    Frames setups = m_tap.TakeCommands();
    std::erase_if(setups, [](const Words& command) { return command[0] != 0x3802 && command[0] != 0x5502; });
    // Start and length go low word first. The block at 0x20, which holds the date from byte 42 on,
    // is set up first and again after the two larger blocks, so a load cut short in between does
    // not leave the file's date in the flash. The last row covers 0x10400 bytes from 0.
    EXPECT_EQ(setups, (Frames{{0x3802, 0x80, 0, 0x3300, 0},
                              {0x5502, 0x100, 5, 0x20, 0, 0x20, 0},
                              {0x5502, 0x100, 5, 0, 1, 0x400, 0},
                              {0x5502, 0x100, 5, 0, 0, 0, 1},
                              {0x5502, 0x100, 5, 0x20, 0, 0x20, 0},
                              {0x5502, 0x200, 5, 0, 0, 0x400, 1}}));
    EXPECT_TRUE(FileText("/bench/vxp-main.flash").starts_with(FileText(kFirmware)));
    EXPECT_EQ(Date(), kNewDate);
    EXPECT_EQ(vxp.SetBackground(0, 0, 0), 0);

    time_t date = 0;
    tm fields{};
    ASSERT_EQ(vxp.GetVXPDate(date), 0);
    localtime_r(&date, &fields);
    // tm counts years from 1900 and months from 0, so November 2011 reads 111 and 10.
    EXPECT_EQ(std::tuple(fields.tm_year, fields.tm_mon, fields.tm_mday, fields.tm_min, fields.tm_sec),
              std::tuple(111, 10, 14, 26, 53));
}

TEST_F(Processor, OneInIspModeIsReloadedWhateverItsDate)
{
    GF9450& vxp = Running();
    vxp.SetToISPMode();
    // In ISP mode an ordinary command gets an invalid response. The date still matches the file,
    // so the mode alone causes the reload.
    EXPECT_EQ(vxp.SetBackground(0, 0, 0), eERR_INVALID_RESPONSE);
    EXPECT_THAT(Printed([&] { EXPECT_EQ(vxp.VerifyAndLoadFirmware(false), 0); }), HasSubstr("File Load Passed"));
    EXPECT_EQ(Mode(), "mode main");
}

TEST_F(Processor, AReloadOverItsOwnDateThatIsCutShortIsDoneAgain)
{
    GF9450& vxp = Running();
    const std::string image = FileText(kFirmware);
    ASSERT_TRUE(FileText("/bench/vxp-main.flash").starts_with(image));

    // In ISP mode it is reloaded although the flash holds the date of the file. The processor stops answering at the
    // first block of the image, as if the power had failed there.
    vxp.SetToISPMode();
    bool cut = false;
    // Gets the address and value of a read, and looks through the frames sent since the last look.
    // Once a block of the image has gone out, cut stays true and bit 1 of the status reads 0, so
    // the driver waits in vain. The size is tested before frame[2] is touched.
    m_tap.falsify = [&](uint16_t address, uint16_t value) {
        for (const Words& frame : m_tap.TakeFrames())
            cut = cut || (frame.size() > 2 && frame[0] == 0x3E00 && frame[2] == 0xF501);
        return cut && address == GspiTap::kStatus ? static_cast<uint16_t>(value & ~2U) : value;
    };
    EXPECT_THAT(Printed([&] { vxp.VerifyAndLoadFirmware(false); }), HasSubstr("File Load Failed"));
    // Taken off before the next load, which needs the true status, and because the function refers
    // to the local cut.
    m_tap.falsify = nullptr;
    ASSERT_TRUE(cut);
    // The five bytes from the month on must differ from the file's, since equal dates would let
    // the next call skip the load.
    EXPECT_NE(FileText("/bench/vxp-main.flash").substr(42, 5), image.substr(42, 5));

    EXPECT_THAT(Printed([&] { EXPECT_EQ(vxp.VerifyAndLoadFirmware(false), 0); }), HasSubstr("File Load Passed"));
    EXPECT_TRUE(FileText("/bench/vxp-main.flash").starts_with(image));
    EXPECT_EQ(Mode(), "mode main");
}

TEST_F(Processor, AFailedVerificationIsReportedAndStillEndsInTheMainCode)
{
    PutNewerFirmware();
    // Set before the first fetch, because the load runs during construction.
    Bench("fault flash on");
    const std::string printed = Printed([] { GetGF9450(kMainVXP); });
    EXPECT_THAT(printed, HasSubstr("Mismatch at addr: 0x0100"));
    EXPECT_THAT(printed, HasSubstr("Verify and load firmware of VXP FAILED!!"));
    EXPECT_EQ(Mode(), "mode main");
    EXPECT_EQ(Running().IsInitDone(), 0);
    EXPECT_EQ(Running().VerifyAndLoadFirmware(true), eERR_CHECKSUM_MISMATCH);
}

TEST_F(Processor, FilesOfABadSizeLeaveItAsItIs)
{
    GF9450& vxp = Running();
    vxp.SetBackground(1, 2, 3);
    PutNewerFirmware();
    const std::pair<const char*, size_t> cases[] = {
        {kFirmware, 0},       {kFirmware, 0xFFE0},  {kFirmware, 0x10010},
        {kFlashDriver, 2048}, {kFlashDriver, 2056}, {kFlashDriver, 16400},
    };
    for (const auto& [path, size] : cases) {
        const std::string good = FileText(path);
        std::string bad = good;
        bad.resize(size);
        PutFile(path, bad);
        // Cleared first, so the 0 read afterwards shows that the refused load did not set it.
        vxp.SetInitDone(false);
        EXPECT_EQ(vxp.VerifyAndLoadFirmware(false), eERR_OUT_OF_RANGE) << path << " " << size;
        EXPECT_EQ(vxp.IsInitDone(), 0);
        PutFile(path, good);
    }
    EXPECT_EQ(Date(), kFactoryDate);
    // A reset would have cleared the background, so none took place.
    EXPECT_THAT(Bench("vxp main"), Contains("output background 1 2 3"));

    PutFile(kFlashDriver, std::string(16384, 'x'));
    EXPECT_EQ(vxp.VerifyAndLoadFirmware(false), 0);
}

TEST_F(Processor, WithoutTheFlashDriverTheOldFirmwareKeepsRunning)
{
    GF9450& vxp = Running();
    PutNewerFirmware();
    DeleteFile(kFlashDriver);
    EXPECT_EQ(vxp.VerifyAndLoadFirmware(false), eERR_FAILED);
    EXPECT_EQ(Mode(), "mode main");
    EXPECT_EQ(Date(), kFactoryDate);
}

TEST_F(Processor, WithoutTheFirmwareFileItIsNeverReady)
{
    // Deleted before the first fetch. The driver object is still built, but its initialisation is
    // never done, and its methods say so.
    DeleteFile(kFirmware);
    const VideoFormat format("1024x768 @60");
    GF9450& vxp = Running();
    EXPECT_EQ(vxp.UpdateOutputTiming(&format), eERR_INIT_NOT_DONE);
    EXPECT_EQ(vxp.SetNoiseReductionLevel(0, 1), eERR_INIT_NOT_DONE);
}

} // namespace
