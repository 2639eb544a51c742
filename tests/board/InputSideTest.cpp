// Routing, detection and measurement.

#include "FpgaFixture.h"

#include "board/I2C.h"
#include "inputvideo/ResourceManager.h"
#include "video/VideoFormatsStd.h"

namespace {

// One measurement of a destination. The fields start at zero, but a zero alone does not mean
// failure: a destination without a signal is measured successfully with an hFreq of 0, so the code
// that From returns has to be checked as well.
struct Measured {
    uint16_t hTotal = 0, vTotal = 0, hActive = 0, vActive = 0, hPos = 0, vPos = 0;
    unsigned hFreq = 0;
    char scan = 0;

    // Hands the fields to MeasureTiming by address and its result code back unchanged. Most of the
    // pointers have the same type, so two swapped arguments would still compile.
    int From(eDest_tag dest)
    {
        return GetFPGA()->MeasureTiming(dest, &hTotal, &vTotal, &hFreq, &scan, &hActive, &vActive, &hPos, &vPos);
    }
};

} // namespace

// Each round replaces the signal on input 7 while the route to B stays, so the measurement has to
// follow a changed source without new routing. The first entry of the table is skipped.
TEST_F(FullBoard, MeasuresEveryFormatOfTheTable)
{
    Fpga().SetDestSource(eDest_tag::B, eSource_tag::Dvi7);
    for (const tag_vidf& format : std::span(vidfDefaults).subspan(1)) {
        SCOPED_TRACE(format.szName);
        Bench(std::string("plug 7 dvi ") + format.szName);

        Measured got;
        ASSERT_EQ(got.From(eDest_tag::B), eSUCCESS);
        EXPECT_EQ(got.scan, format.cInterlaced == 'P' ? 'P' : 'I');
        // The tolerance is a 5000th of the table's value, so 67500 may be off by 13.5. The totals,
        // active sizes and positions below have to match exactly.
        EXPECT_NEAR(got.hFreq, format.uliHorFreq, format.uliHorFreq / 5000.0);
        EXPECT_EQ(got.hTotal, format.usiHorTotalPixels);
        EXPECT_EQ(got.vTotal, format.usiVertTotalLines);
        EXPECT_EQ(got.hActive, format.usiHorActivePixels);
        EXPECT_EQ(got.vActive, format.usiVertActiveLines);
        EXPECT_EQ(got.hPos, CalcPos(format.usiHorTotalPixels, format.usiHorActivePixels, format.usiHorFrPorchPixels));
        EXPECT_EQ(got.vPos, CalcPos(format.usiVertTotalLines, format.usiVertActiveLines, format.usiVertFrPorchLines));

        unsigned kHz = 0;
        EXPECT_EQ(Fpga().GetVMUXClockFreq(&kHz, eDest_tag::B), eSUCCESS);
        // The table holds MHz and the call answers in kHz: 148.5 has to come back as 148500, give
        // or take 1.
        EXPECT_NEAR(kHz, format.fPixelClock * 1000, 1);
    }

    // This test routes nothing to A. That counts as a successful measurement of no signal, whereas
    // a failing bus, below, is an error.
    Measured nothing;
    EXPECT_EQ(nothing.From(eDest_tag::A), eSUCCESS);
    EXPECT_EQ(nothing.hFreq, 0U);

    Bench("fault spi on");
    EXPECT_EQ(nothing.From(eDest_tag::B), eERR_INVALID_RESPONSE);
}

// The signal is interlaced, yet the height is 1080 and not the 540 lines of one field. The
// vertical position of 38 is on the same scale.
TEST_F(FullBoard, PictureEdgesAreGivenInLinesOfTheFrame)
{
    Bench("plug 9 sdi 1920x1080i @50");
    Fpga().RouteSDI(eDest_tag::A);

    int hPos = 0, vPos = 0, width = 0, height = 0;
    Fpga().GetMeasuredHPosition(eDest_tag::A, &hPos);
    Fpga().GetMeasuredVPosition(eDest_tag::A, &vPos);
    Fpga().GetMeasuredHActive(eDest_tag::A, &width);
    Fpga().GetMeasuredVActive(eDest_tag::A, &height);
    EXPECT_EQ((std::array{hPos, vPos, width, height}), (std::array{104, 38, 1920, 1080}));
}

TEST_F(FullBoard, MeasurementModeFollowsTheSignal)
{
    const struct {
        eInputTypes type;
        int colorSpace;
        int mode;
    } cases[] = {{eInputTypes::RGB, 0, 3},  {eInputTypes::RGB, 1, 2}, {eInputTypes::CVBS, 1, 0},
                 {eInputTypes::Logo, 0, 2}, {eInputTypes::SDI, 1, 0}, {eInputTypes::DVI, 0, 2}};
    // Neighbouring cases expect different modes, so a call that left the register alone could not
    // pass on the value of the case before.
    for (const auto& c : cases) {
        Fpga().SetMeasurementSource(eDest_tag::B, c.type, c.colorSpace, 0ms);
        EXPECT_EQ(Stored(0x0D9C), c.mode) << ToInt(c.type);
    }
}

TEST_F(FullBoard, EachPathAndDestinationKeepsToItsOwnBits)
{
    Fpga().SetAnalogSource(8, ePath_tag::A);
    Fpga().SetAnalogSource(3, ePath_tag::B);
    Fpga().SetAnalogSource(2, ePath_tag::A);
    // Each path has four bits, holding the input less one: input 3 on B gives 0x20 and input 2 on
    // A gives 0x01. Input 8 had left a 7 on A, which must be cleared first, or the result would be
    // 0x27.
    EXPECT_EQ(Stored(0x0190), 0x21);

    Fpga().Write(0x0996, 0xFF01);
    Fpga().SetVideoOnVXPInputToBlack(eDest_tag::B, true);
    // Bit 1 belongs to B and joins A's bit 0, while the upper byte written before does not
    // survive. Releasing A then leaves B's bit, 2.
    EXPECT_EQ(Stored(0x0996), 3);
    Fpga().SetVideoOnVXPInputToBlack(eDest_tag::A, false);
    EXPECT_EQ(Stored(0x0996), 2);

    // The setting of input 8 sits in bits 4 to 7: 15 << 4 is 240.
    EXPECT_EQ(WritesOf([] { Fpga().SetDviInputEqualization(8, 15); }), (Writes{{0x0326, 240}}));

    // Arguments have to be checked before the bus is touched, so a refused call changes no
    // register. One list of writes covers all the calls.
    const Writes refused = WritesOf([] {
        EXPECT_EQ(Fpga().SetAnalogSource(9, ePath_tag::A), eERR_FAILED);
        EXPECT_EQ(Fpga().SetAnalogPath(ePath_tag::Undefined, eRoute_tag::ADC), eERR_FAILED);
        EXPECT_EQ(Fpga().SetDestSource(eDest_tag::Mezz, eSource_tag::Sdi), eERR_FAILED);
        EXPECT_EQ(Fpga().SetVideoOnVXPInputToBlack(eDest_tag::Mezz, true), eERR_FAILED);
        EXPECT_EQ(Fpga().SetDviInputEqualization(4, 3), eERR_OUT_OF_RANGE);
    });
    EXPECT_EQ(refused, Writes{});
}

TEST_F(FullBoard, NamesTheStandardOfAnAnalogSource)
{
    Bench("plug 2 cvbs PAL (576i)");
    Bench("plug 6 yc NTSC (480i)");

    tag_eAnalogFormat format{};
    std::string name;
    EXPECT_EQ(Fpga().GetAnalogFormat(2, ePath_tag::B, &format, &name), eSUCCESS);
    EXPECT_EQ(name, "PAL (576i)");
    EXPECT_EQ(Fpga().GetAnalogFormat(6, ePath_tag::A, &format, &name), eSUCCESS);
    EXPECT_EQ(format, tag_eAnalogFormat::NTSC);
    EXPECT_EQ(Fpga().GetAnalogFormat(1, ePath_tag::A, &format, &name), eSUCCESS);
    EXPECT_EQ(format, tag_eAnalogFormat::Other);
    // Input 1 has nothing plugged in. The call still succeeds with Other, and the name is the one
    // left by the call for input 6.
    EXPECT_EQ(name, "NTSC (480i)");
}

TEST_F(FullBoard, OnlyOneChipDrivesAnAnalogPath)
{
    constexpr unsigned kAdcB = 0x9A;
    const auto adcOutputs = [] {
        uint8_t value = 0;
        GetI2C()->ReadRegister(kAdcB, 0x1F, &value);
        return value & 0x18;
    };
    Bench("plug 3 cvbs PAL (576i)");

    // The source, 0x20, is input 3 in path B's bits, and 0x10 in 0x0192 puts that path on the
    // decoder. The ADC's outputs have to be off by then, as both chips feed the same path.
    EXPECT_EQ(WritesOf([] { Fpga().RouteAnalog(3, ePath_tag::B, eRoute_tag::Decoder, eDest_tag::A); }),
              (Writes{{0x0194, 0x10}, {0x0190, 0x20}, {0x0192, 0x10}, {0x0990, 3}}));
    EXPECT_EQ(adcOutputs(), 0);
    EXPECT_TRUE(Hardware().board.HasSignal(0));

    EXPECT_EQ(WritesOf([] { Fpga().RouteAnalog(3, ePath_tag::B, eRoute_tag::ADC, eDest_tag::B); }),
              (Writes{{0x0194, 0}, {0x0190, 0x20}, {0x0192, 0}, {0x0992, 1}}));
    EXPECT_EQ(adcOutputs(), 0x18);

    // An ADC that cannot be told to let go keeps the path.
    Bench("fault i2c on");
    // The path was left on the ADC above. The failed I2C access has to stop the routing before its
    // first FPGA write, or the decoder would be switched onto a path that is still driven.
    EXPECT_EQ(WritesOf([] { EXPECT_LT(Fpga().RouteAnalog(3, ePath_tag::B, eRoute_tag::Decoder, eDest_tag::A), 0); }),
              Writes{});
}

TEST_F(FullBoard, TellsTheKindsOfSignalOnADviConnectorApart)
{
    const struct {
        const char* source;
        bool syncOnGreen;
        eDecoderSignal decoder;
    } cases[] = {
        {"dvi 1024x768 @60", false, eDecoderSignal::None}, {"rgb 1024x768 @60", false, eDecoderSignal::None},
        {"yuv 1280x720p @60", true, eDecoderSignal::None}, {"cvbs PAL (576i)", true, eDecoderSignal::CVBS},
        {"yc PAL (576i)", true, eDecoderSignal::YC},       {"ypbpr NTSC (480i)", true, eDecoderSignal::YPbPr},
    };
    GetResourceManager()->PendDest(8, eDest_tag::B);
    ASSERT_EQ(Fpga().RouteDVI(8, eDest_tag::B), eSUCCESS);
    EXPECT_FALSE(Fpga().SyncDetected(8, eDest_tag::B));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Bench(std::string("plug 8 ") + c.source);
        EXPECT_TRUE(Fpga().SyncDetected(8, eDest_tag::B));
        EXPECT_EQ(Fpga().IsAnalogSOGDetected(8, eInputTypes::RGB, eDest_tag::B), c.syncOnGreen);
        // Asked about a DVI input, the answer is no even for the sources that do carry sync on
        // green.
        EXPECT_FALSE(Fpga().IsAnalogSOGDetected(8, eInputTypes::DVI, eDest_tag::B));
        EXPECT_EQ(Fpga().GetDecoderType(eDest_tag::B, 8), c.decoder);
        EXPECT_EQ(Stored(0x0192), 0) << "the path is back on its ADC";
    }
    EXPECT_EQ(Fpga().RouteDVI(kSdiInput, eDest_tag::B), eERR_CMD_PARAM_ERROR);

    // Only reads are forced, and SetMXRUnitType has to run again for the new value to count. The
    // last source is still plugged in, so the unit type alone makes the answer false.
    Force(0x0328, 0);
    Fpga().SetMXRUnitType();
    EXPECT_FALSE(Fpga().SyncDetected(8, eDest_tag::B)) << "a small unit has no such input";
}
