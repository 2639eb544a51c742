// What reaches the video chips of a whole unit.

#include "common/SysErrors.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/mman.h>

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kFirmware = "/var/mxr/bin/Device5.bin";

/// The FPGA register that routes both paths to their converter or decoder.
constexpr int kPathRouting = 0x192;
/// The bus addresses of the converters of paths A and B.
constexpr int kConverterOfPath[] = {0x98, 0x9A};

class VideoChips : public Unit502 {
protected:
    void PutFirmwareOfNovember()
    {
        std::string image = FileText(kFirmware);
        image[42] = 11;
        PutFile(kFirmware, image);
    }

    /// The line of `vxp main` for these gains and offsets on the port that has the preview.
    std::string PreviewLevels(const std::string& levels)
    {
        const bool programOnLayer0 = Bench("output program").at(1).find(" up ") != std::string::npos;
        return std::string(programOnLayer0 ? "port 1" : "port 0") + " picture-level " + levels + " 1023 1023 1023";
    }
};

TEST_F(VideoChips, NewFirmwareIsLoadedIntoBothProcessorsOnce)
{
    EXPECT_THAT(Output(), Not(HasSubstr("Load to Flash")));
    PutFirmwareOfNovember();
    PowerCycle();
    for (const std::string processor : {"main", "mezz"})
        EXPECT_THAT(Bench("vxp " + processor), testing::IsSupersetOf({"mode main", "date 2011-11-14 09:26:53"}));
    EXPECT_THAT(Ask("VER"), HasSubstr("Nov 14"));

    Bench("plug 5 dvi 1280x720p @60");
    PutOnAir(*this, 5);
    EXPECT_EQ(Picture(*this), "input 5");
    Ok("IBRT -i 5 -b 125");
    EXPECT_THAT(Bench("vxp main"), Contains(HasSubstr("picture-level 1365 1365 1365 ")));

    const size_t before = Output().size();
    PowerCycle();
    EXPECT_THAT(Output().substr(before), Not(HasSubstr("Load to Flash")));
}

/// Sees a processor's flash from outside the unit while the unit writes it.
class FlashView {
public:
    explicit FlashView(const std::string& hostPath)
    {
        const Descriptor file(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
        m_size = static_cast<size_t>(lseek(file.Get(), 0, SEEK_END));
        m_bytes = static_cast<const char*>(mmap(nullptr, m_size, PROT_READ, MAP_SHARED, file.Get(), 0));
        if (m_bytes == MAP_FAILED)
            throw std::runtime_error("cannot map " + hostPath);
    }
    ~FlashView() { munmap(const_cast<char*>(m_bytes), m_size); }
    FlashView(const FlashView&) = delete;
    FlashView& operator=(const FlashView&) = delete;

    std::string_view Bytes(size_t first, size_t count) const { return {m_bytes + first, count}; }

    /// Watches without pausing, so that the cut follows the block within an exchange or two.
    bool WaitUntilHolds(std::string_view image, size_t block) const
    {
        const RealClock::time_point deadline = RealClock::now() + kPatience;
        while (Bytes(block, 32) != image.substr(block, 32)) {
            if (RealClock::now() > deadline)
                return false;
        }
        return true;
    }

private:
    const char* m_bytes = nullptr;
    size_t m_size = 0;
};

TEST_F(VideoChips, ALoadCutShortNeverCarriesTheDateOfTheFileAndIsDoneAgain)
{
    constexpr size_t kDate = 42;
    constexpr size_t kDateSize = 5;
    const std::string factory = FileText(kFirmware);

    // A slower unit leaves time to cut in each stretch of the load.
    Config().speed = 10;
    // The first block of the image, the block after the date, and the header's last block.
    const size_t cuts[] = {0x10000, 0x40, 0xFFE0};
    for (size_t i = 0; i < std::size(cuts); ++i) {
        SCOPED_TRACE(cuts[i]);
        // Every byte differs from what the flash holds now, and the date is valid.
        std::string image = factory;
        for (char& byte : image)
            byte = static_cast<char>(byte ^ (i + 1));
        image[kDate] = static_cast<char>(10 + i);
        std::copy_n(factory.begin() + kDate + 1, kDateSize - 1, image.begin() + kDate + 1);
        PutFile(kFirmware, image);

        PowerCut();
        Launch();
        Bench("journal");
        std::string cut;
        {
            const FlashView flash(HostPath("/bench/vxp-main.flash"));
            ASSERT_TRUE(flash.WaitUntilHolds(image, cuts[i]));
            Bench("fault vxp on");
            cut = flash.Bytes(0, image.size());
        }
        PowerCut();
        const bool interrupted = cut != image;
        if (interrupted) {
            EXPECT_NE(cut.substr(kDate, kDateSize), image.substr(kDate, kDateSize));
        }

        const size_t before = Output().size();
        PowerOn();
        if (interrupted) {
            EXPECT_THAT(Output().substr(before), HasSubstr("Starting VXP Binary File Load to Flash"));
        }
        for (const std::string processor : {"main", "mezz"}) {
            EXPECT_TRUE(FileText("/bench/vxp-" + processor + ".flash").starts_with(image)) << processor;
            EXPECT_THAT(Bench("vxp " + processor), Contains("mode main")) << processor;
        }
    }
}

TEST_F(VideoChips, AUnitWhoseFlashFailsItsVerificationStillSwitches)
{
    PutFirmwareOfNovember();
    Bench("fault flash on");
    PowerCycle();
    EXPECT_THAT(Output(), HasSubstr("Verify and load firmware of VXP FAILED!!"));

    Bench("plug 5 dvi 1280x720p @60");
    Ok("ISEL -i 5");
    EXPECT_EQ(Picture(*this, "preview"), "input 5");
}

TEST_F(VideoChips, EachKindOfSourceComesThroughItsOwnChip)
{
    const struct {
        std::string input;
        const char* source;
        const char* timing;
        const char* scan;
    } cases[] = {
        {"2", "rgb 1024x768 @60", "VTotal = 806 ", "= P"},
        {"3", "cvbs PAL (576i)", "HTotal = 864   VTotal = 625 ", "= I"},
        {"5", "dvi 1280x720p @60", "HTotal = 1650   VTotal = 750 ", "= P"},
        {"9", "sdi 1920x1080i @60", "HTotal = 2200   VTotal = 1125 ", "= I"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.source);
        Bench("plug " + each.input + " " + each.source);
        Ok("ISEL -i " + each.input);
        EXPECT_EQ(Picture(*this, "preview"), "input " + each.input);
        EXPECT_THAT(Ok("ITIMING -p 0"), testing::AllOf(HasSubstr(each.timing), HasSubstr(each.scan)));
        Ok("TAKE");
        EXPECT_EQ(Picture(*this), "input " + each.input);
    }
}

TEST_F(VideoChips, AnAdjustmentOfThePreviewIsRepeatedOnTheMezzanine)
{
    Bench("plug 5 dvi 1024x768 @60");
    Ok("ISEL -i 5");
    Ok("IBRT -i 5 -b 125");
    Ok("IRCNT -i 5 -r -25");
    const std::string rgb = "1024 1365 1365 256 256 256";
    EXPECT_THAT(Bench("vxp main"), Contains(PreviewLevels(rgb)));
    EXPECT_THAT(Bench("vxp mezz"), Contains("port 0 picture-level " + rgb + " 1023 1023 1023"));

    // On program it is not.
    Ok("TAKE");
    Ok("IBRT -i 5 -b 90");
    EXPECT_THAT(Bench("vxp mezz"), Not(Contains(HasSubstr(" 1946 "))));
    EXPECT_THAT(Bench("vxp main"), Contains(HasSubstr(" 1946 1946 1946 ")));

    Bench("plug 9 sdi NTSC (480i)");
    Ok("ISEL -i 9");
    Ok("ICNT -i 9 -c 125");
    EXPECT_THAT(Bench("vxp main"), Contains(PreviewLevels("1588 1588 1588 0 0 0")));
}

TEST_F(VideoChips, TheMezzanineDoesNotHideTheMainProcessorsFailure)
{
    Bench("plug 5 dvi 1024x768 @60");
    Ok("ISEL -i 5");
    Ok("DT -a 0");
    EXPECT_EQ(Status("IBRT -i 5 -b 125"), eERR_INVALID_RESPONSE);
    EXPECT_THAT(Bench("vxp mezz"), Contains(HasSubstr("port 0 picture-level 1365 ")));
}

TEST_F(VideoChips, HueAndSaturationArriveInTheDecoder)
{
    Bench("plug 3 cvbs NTSC (480i)");
    Ok("ISEL -i 3");
    Ok("IHUE -i 3 -h -45");
    Ok("ISAT -i 3 -s 150");

    // The program has path A.
    EXPECT_THAT(Ok("IR -a 42 -r B -c 1"), HasSubstr("C0"));
    EXPECT_THAT(Ok("IR -a 42 -r E3 -c 2"), testing::ContainsRegex("C0.*C0"));
}

TEST_F(VideoChips, ACalibrationOutlastsARestartOnceItIsSaved)
{
    Ok("CALMODE -m 1");
    const std::string defaults = Ok("RGBCAL -d 1 -p");
    EXPECT_EQ(Status("RGBCAL -d 1 -c"), eERR_FAILED);
    EXPECT_EQ(Ok("RGBCAL -d 1 -p"), defaults);

    // A new unit has input 1 on program and on preview, so it goes through both paths.
    Bench("plug 1 rgb 1024x768 @60");
    Ok("RGBCAL -d 1 -c");
    Ok("RGBCAL -d 2 -c");
    Ok("RGBCAL -d 1 -s");
    EXPECT_THAT(Ok("RGBCAL -d 2 -p"), HasSubstr("AD B Gain 317"));

    PowerCycle();
    EXPECT_THAT(Ok("RGBCAL -d 1 -p"), testing::AllOf(HasSubstr("AD R Offset 250"), HasSubstr("AD B Gain 312")));
    EXPECT_EQ(Ok("RGBCAL -d 2 -p"), defaults);
}

TEST_F(VideoChips, AComponentCalibrationReachesTheConverterAfterARestart)
{
    Ok("CALMODE -m 1");
    Bench("plug 1 yuv 1280x720p @60");
    Ok("YUVCAL -d 2 -c 1");
    Bench("level 1 960 940 960");
    Ok("YUVCAL -d 2 -c 2");
    Bench("level 1 64 64 64");
    Ok("YUVCAL -d 2 -c 3");
    Ok("YUVCAL -d 2 -s");
    EXPECT_EQ(FileText("/var/mxr/cal/YUVADC2.cal"), "268\n249\n257\n260\n250\n257\n");

    // The upper bits of path B's first offset.
    PowerCycle();
    EXPECT_THAT(Ok("IR -a 9A -r B -c 1"), HasSubstr("0x43"));
}

TEST_F(VideoChips, ACalibrationGivesADecoderInputItsPathBack)
{
    // The path carries no picture through the converter, so each of these fails; it is shown again all the same.
    const struct {
        const char* source;
        const char* side;
        const char* calibration;
        const char* step;
        const char* calibrationMode;
    } cases[] = {
        {"cvbs PAL (576i)", "program", "RGBCAL", "", "0"},
        {"yc NTSC (480i)", "preview", "YUVCAL", " 1", "1"},
        {"ypbpr NTSC (480i)", "program", "YUVCAL", " 1", "1"},
        {"cvbs NTSC (480i)", "preview", "RGBCAL", "", "1"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.source) + " on " + each.side + ", " + each.calibration);
        Bench(std::string("plug 1 ") + each.source);
        Ok("PREVIEW -i 1");
        const bool program = std::string_view(each.side) == "program";
        if (program)
            Ok("TAKE");
        ASSERT_TRUE(Eventually([&] { return Picture(*this, each.side) == "input 1"; }));
        const bool pathA = Field(Ok(program ? "PROGRAM -?" : "PREVIEW -?"), "-a") == "a";
        const int routes = ReadRegister(*this, kPathRouting);
        const std::string converter = StringPrintf("IR -a %X -r 5 -c C", kConverterOfPath[pathA ? 0 : 1]);
        const std::string levels = Ok(converter);

        Ok(std::string("CALMODE -m ") + each.calibrationMode);
        EXPECT_EQ(Status(StringPrintf("%s -d %d -c%s", each.calibration, pathA ? 1 : 2, each.step)), eERR_FAILED);
        EXPECT_EQ(ReadRegister(*this, kPathRouting), routes);
        EXPECT_EQ(Picture(*this, each.side), "input 1");
        EXPECT_EQ(Ok(converter), levels);
        Ok("CALMODE -m 0");
    }
}

TEST(Calibration, AConverterThatABusFaultInterruptsGetsItsValuesBackAfterIt)
{
    Unit unit({.speed = 1, .bench = {"plug 1 rgb 1024x768 @60"}});
    unit.PowerOn();
    // A new unit has input 1 on program through path B.
    const std::string levels = unit.Ok("IR -a 9A -r 5 -c C");

    Connection console = unit.Connect();
    const size_t printed = unit.Output().size();
    console.Send("RGBCAL -d 2 -c\n");
    ASSERT_TRUE(Eventually([&] { return unit.Output().find("Rough A/D Gain", printed) != std::string::npos; }, 20s));
    unit.Bench("fault i2c on");
    EXPECT_EQ(StatusOf(console.ReadUntil('\x04')), eERR_FAILED);

    unit.Bench("fault i2c off");
    EXPECT_TRUE(Eventually([&] { return unit.Ask("IR -a 9A -r 5 -c C") == levels; }, 10s));
    EXPECT_EQ(Picture(unit), "input 1");
}

/// With input 1 from a decoder on program: a calibration of its path that a fault on the FPGA's bus ends.
void FailACalibrationOfTheProgramPath(Unit& unit)
{
    const std::string path = Field(unit.Ok("PROGRAM -?"), "-a") == "a" ? "1" : "2";

    // The search fails at the fault, and so does the route back to the decoder.
    Connection console = unit.Connect();
    const size_t printed = unit.Output().size();
    console.Send("RGBCAL -d " + path + " -c\n");
    ASSERT_TRUE(Eventually([&] { return unit.Output().find("nVidValue = ", printed) != std::string::npos; }, 20s));
    unit.Bench("fault spi on");
    EXPECT_EQ(StatusOf(console.ReadUntil('\x04')), eERR_FAILED);
    unit.Bench("fault spi off");
}

TEST(Calibration, ADecoderInputGetsItsPathBackAfterABusFaultEvenWithoutAcquisitions)
{
    Unit unit({.speed = 1, .bench = {"plug 1 cvbs PAL (576i)"}});
    unit.PowerOn();
    ASSERT_TRUE(Eventually([&] { return Picture(unit) == "input 1"; }));
    unit.Ok("AUTOACQ -m 0");
    FailACalibrationOfTheProgramPath(unit);
    EXPECT_TRUE(Eventually([&] { return Picture(unit) == "input 1"; }, 10s));
}

TEST(Calibration, AnOwedDecoderRouteGivesWayToAnInputRoutedThroughTheConverter)
{
    Unit unit({.speed = 1, .bench = {"plug 1 cvbs PAL (576i)", "plug 2 rgb 1024x768 @60", "plug 3 rgb 1280x1024 @60"}});
    unit.PowerOn();
    ASSERT_TRUE(Eventually([&] { return Picture(unit) == "input 1"; }));
    unit.Ok("CALMODE -m 1");
    FailACalibrationOfTheProgramPath(unit);
    const std::string path = Field(unit.Ok("PROGRAM -?"), "-a");

    // Input 3 comes onto the calibrated path.
    PutOnAir(unit, 2);
    unit.Ok("PREVIEW -i 3");
    ASSERT_EQ(Field(unit.Ok("PREVIEW -?"), "-a"), path);
    unit.Ok("CALMODE -m 0");
    EXPECT_TRUE(Eventually([&] { return Picture(unit, "preview") == "input 3"; }, 10s));
    EXPECT_FALSE(Eventually([&] { return Picture(unit, "preview") != "input 3"; }, 3s));
}

/// Path B's offsets, V Y U, as the converter holds them.
std::string ConverterOffsets(Unit& unit)
{
    const std::vector<std::string> lines = Split(unit.Ok("IR -a 9A -r B -c 6"), '\n');
    std::string offsets;
    for (size_t pair = 0; pair < 3; ++pair) {
        // The upper eight bits, then the lower two at the top of the next register.
        const auto byte = [&](size_t line) {
            return std::stoi(lines.at(line).substr(lines[line].rfind("0x")), nullptr, 16);
        };
        offsets += std::to_string(byte(2 * pair) << 2 | byte(2 * pair + 1) >> 6) + " ";
    }
    return offsets;
}

/// Path B's YUV offsets, V Y U, as the calibration holds them.
std::string StoredOffsets(Unit& unit)
{
    const std::string printed = unit.Ok("YUVCAL -d 2 -p");
    std::string offsets;
    for (const char* channel : {"AD V Offset ", "AD Y Offset ", "AD U Offset "}) {
        const size_t at = printed.find(channel) + std::string_view(channel).size();
        offsets += std::to_string(std::stoi(printed.substr(at))) + " ";
    }
    return offsets;
}

TEST(Calibration, TheNextStepAfterABusFaultStartsFromTheValuesThatTheConverterWasOwed)
{
    // In calibration mode the monitor gives nothing back.
    Unit unit({.speed = 1, .bench = {"plug 1 yuv 1280x720p @60"}});
    unit.PowerOn();
    unit.Ok("CALMODE -m 1");

    Connection console = unit.Connect();
    const size_t printed = unit.Output().size();
    console.Send("YUVCAL -d 2 -c 1\n");
    ASSERT_TRUE(Eventually([&] { return unit.Output().find("Loop 1 noffset", printed) != std::string::npos; }, 20s));
    unit.Bench("fault i2c on");
    EXPECT_EQ(StatusOf(console.ReadUntil('\x04')), eERR_FAILED);
    unit.Bench("fault i2c off");
    ASSERT_NE(ConverterOffsets(unit), StoredOffsets(unit)) << "the fault came too late to interrupt the search";

    // Step 2 finds gains only: the offsets are those that the failed step left, found or kept.
    unit.Bench("level 1 960 940 960");
    unit.Ok("YUVCAL -d 2 -c 2");
    EXPECT_EQ(ConverterOffsets(unit), StoredOffsets(unit));
}

} // namespace
