// The commands that adjust and size an input's picture.

#include "e2e/InputFixture.h"

namespace {

// Drives the commands that adjust an input's picture and checks both sides of their effect: the
// replies that the command line gives, and the values that end up in the processor, the converter
// and the decoder. Most tests put a source on preview, send commands that must succeed, then read
// chip values back and compare them with a snapshot taken earlier in the same test. The snapshots
// make the order of lines matter, because adjustments add up until a reset. Several tests also
// move inputs between preview and program, since an adjustment lands on one side, on both or on
// neither depending on where the input is shown.
class InputAdjustment : public InputFixture {};

TEST_F(InputAdjustment, QueriesAndListsOfAFactoryNewInput)
{
    // The replies are compared with literal strings, so spacing such as "-i3 -s100" and the
    // lower-case b returned for "-a B" are part of what is checked. Limits depend on the other
    // timing values: with a total of 1344, position 296 and 1024 active columns, IHPOS ends at
    // 1344 - 1024 - 1 = 319 and IHATV at 1344 - 296 - 1 = 1047. The vertical ones go one further,
    // 806 - 768 = 38 and 806 - 35 = 771.
    ExpectReplies(
        *this, {
                   {"IBRT -i 3 -?", "IBRT -i 3 -b 100.00 --min 75.00 --max 125.00 -e 0"},
                   {"ICNT -i 3 -?", "ICNT -i 3 -c 100.00 --min 75.00 --max 125.00 -e 0"},
                   {"IRBRT -i 3 -?", "IRBRT -i 3 -r 0.0 -g 0.0 -b 0.0 --min -25.000000 --max 25.000000 -e 0"},
                   {"IHUE -i 3 -?", "IHUE -i 3 -h 0 --min -90 --max 90 -e 0"},
                   {"ISAT -i 3 -?", "ISAT -i3 -s100 --min 0 --max 150 -e 0"},
                   {"ICSP -i 3 -?", "ICSP -i 3 -c 0 --min 0 --max 1 -e 0"},
                   {"ISYNC -i 3 -?", "ISYNC -i 3 -s 0 --min 0 --max 3 -e 0"},
                   {"ISLICE -i 5 -?", "ISLICE -i 5 -t 160 --min 8 --max 256 -e 0"},
                   {"ICPHO -i 3 -? -a B", "ICPHO -i 3 -p 0 -a b --min -16 --max 15 -e 0"},
                   {"PCOMP -i 3 -?", "PCOMP -i 3 -m 0 --min 0 --max 1 -e 0"},
                   {"IHTOTAL -i 3 -?", "IHTOTAL -i 3 -t 1344 --min 1333 --max 3410 -e 0"},
                   {"IVTOTAL -i 3 -?", "IVTOTAL -i 3 -t 806 -e 0"},
                   {"IHATV -i 3 -?", "IHATV -i 3 -a 1024 --min 1 --max 1047 -e 0"},
                   {"IHPOS -i 3 -?", "IHPOS -i 3 -p 296 --min 136 --max 319 -e 0"},
                   {"IVATV -i 3 -?", "IVATV -i 3 -a 768 --min 1 --max 771 -e 0"},
                   {"IVPOS -i 3 -?", "IVPOS -i 3 -p 35 --min 6 --max 38 -e 0"},
                   {"IAR -i 3 -?", "IAR -i3 -r3 -c1.333 --min 0.400 --max 3.000 --default 1.333 -e 0"},
                   {"IFILL -i 3 -?", "IFILL -i 3 -m 1 --min 1 --max 3 -e 0"},
                   {"IHCROP -i 9 -?", "IHCROP -i 9 -w 1920 --min 384 --max 1920 -e 0"},
                   {"IVCROP -i 9 -?", "IVCROP -i 9 -h 1080 --min 724 --max 1080 -e 0"},
                   {"IHPAN -i 3 -?", "IHPAN -i3 -p0 --min 0 --max 0 -e 0"},
                   {"IRES -i 3 -?", "IRES -i 3 -f \"1024x768 @60\" -s 1 -e 0"},
                   {"ITYPE -i 5 -?", "ITYPE -i 5 -t 5 --min 1 --max 6 -e 0"},
                   {"ITYPE -i 9 -?", "ITYPE -i 9 -t 4 --min 4 --max 4 -e 0"},
                   {"ICRST -i 3 -?", "ICRST -i 3 -e 0"},
                   {"ICREC -i 3 -?", "ICREC -i 3 -f 3 -e 0"},
                   {"IAVAIL -i 9 -?", "IAVAIL -m 1 -e 0"},
                   {"ICSP -i 3 --list", "0:\"RGB\"\n1:\"SMPTE\"\nICSP -e 0"},
                   {"ICSP -i 6 --list", "0:\"RGB\"\n1:\"YCbCr\"\nICSP -e 0"},
                   {"ICSP -i 9 --list", "1:\"SMPTE\"\nICSP -e 0"},
                   {"ISYNC -i 3 --list", "0:\"Auto\"\n1:\"H\\V\"\n2:\"CSync\"\n3:\"SOG\"\nISYNC -e 0"},
                   {"ISYNC -i 6 --list", "0:\"Auto\"\nISYNC -e 0"},
                   {"ITYPE -i 3 --list", "1:\"RGB/HD-YUV\"\n2:\"Y/C\"\n3:\"CVBS\"\n6:\"YPBPR\"\nITYPE -e 0"},
                   {"ITYPE -i 7 --list", "1:\"RGB/HD-YUV\"\n2:\"Y/C\"\n3:\"CVBS\"\n5:\"DVI\"\n6:\"YPBPR\"\nITYPE -e 0"},
                   {"ITYPE -i 9 --list", "4:\"SDI\"\nITYPE -e 0"},
                   {"ISMP -i 3 --list", "0:\"Off\"\n1:\"On\"\nISMP -e 0"},
                   {"ISMP -i 6 --list", "1:\"On\"\nISMP -e 0"},
                   {"IFILL -i 3 --list", "1:\"Native\"\n2:\"Zoom\"\n3:\"Stretch\"\nIFILL -e 0"},
                   {"IAR -i 3 --list",
                    "1:\"1:1\"\n2:\"3:2\"\n3:\"4:3\"\n4:\"5:4\"\n5:\"16:10\"\n6:\"16:9\"\n7:\"Custom\"\nIAR -e 0"},
                   {"ICREC -i 3 --list", "ICREC -e 0"},
               });
}

TEST_F(InputAdjustment, Refusals)
{
    // These three lines set the stage for the -9998 group below: input 2 leaves Native for Zoom,
    // and input 4 becomes a CVBS input with a PAL picture.
    Ok("IFILL -i 2 -m 2");
    Ok("ITYPE -i 4 -t 3");
    Ok("IRES -i 4 -f \"PAL (576i)\"");
    // Maps an expected status to the lines that must return it. Several values sit one step
    // outside a limit, such as 383 and 1921 for a range of 384 to 1920. Others would look legal if
    // cut to 16 bits: 67456 - 65536 = 1920 and 65536 becomes 0, so the range check has to see the
    // full number.
    const std::pair<int, std::vector<const char*>> cases[] = {
        {-8999,
         {"IBRT -i 3",
          "IBRT -i 3 -b 74.99",
          "IBRT -i 3 -b nan",
          "IBRT -i 3 --list",
          "IHUE -i 3 -h -91",
          "ISLICE -i 3 -t 257",
          "ICPHO -i 3 -p 3 -a c",
          "ICPHO -i 3 -?",
          "IHTOTAL -i 3 -t 1332",
          "IVTOTAL -i 3 -t 806",
          "IAR -i 3 -r 7",
          "IAR -i 3 -c 3.5",
          "IFILL -i 3 -m 4",
          "IHCROP -i 3",
          "IHPAN -i 3 -p 65536",
          "ITYPE -i 3 -t 5",
          "ITYPE -i 5 -t 4",
          "ITYPE -i 9 -t 1",
          "IRES -i 3 -n 141",
          "IRES -i 3 -f \"pal (576i)\"",
          "IRES -i 3 -f \"Invalid Signal\"",
          "IRES -i 3 -n 0 -f \"PAL (576i)\""}},
        // Digital, through the decoder, and not Native
        {-9998,
         {"ISYNC -i 5 -s 9", "ISLICE -i 9 -t 8", "IHPOS -i 5 -p 290", "ISYNC -i 4 -s 0", "ISMP -i 4 -s 0",
          "ICPHO -i 2 -a a -p 1", "IVATV -i 2 -a 760", "IAR -i 2 -r 1", "IVCROP -i 2 -h 700", "IHPAN -i 2 -p 0"}},
        {-9994, {"IHCROP -i 9 -w 383", "IHCROP -i 9 -w 1921", "IHCROP -i 9 -w 67456", "IVCROP -i 9 -h 700 -l"}},
        {-9999, {"ICPHO -i 3 -p 3"}},
    };
    for (const auto& [status, lines] : cases) {
        for (const char* line : lines)
            EXPECT_EQ(Status(line), status) << line;
    }
    // After all the refusals the first two inputs must still report their old crop and format.
    // Input 4 shows what its type does to the lists: two formats remain, and SMPTE is the one
    // color space, already selected.
    ExpectReplies(*this, {{"IHCROP -i 9 -?", "IHCROP -i 9 -w 1920 --min 384 --max 1920 -e 0"},
                          {"IRES -i 3 -?", "IRES -i 3 -f \"1024x768 @60\" -s 1 -e 0"},
                          {"IRES -i 4 --list", "1:\"NTSC (480i)\"\n4:\"PAL (576i)\"\nIRES -e 0"},
                          {"ICSP -i 4 --list", "1:\"SMPTE\"\nICSP -e 0"},
                          {"ICSP -i 4 -?", "ICSP -i 4 -c 1 --min 0 --max 1 -e 0"}});
}

TEST_F(InputAdjustment, AnRgbPictureReachesTheChips)
{
    Show(2, "rgb 1024x768 @60");
    // The letter of the converter path that carries preview. The phase test below needs it,
    // because the phase is set for a path by its letter.
    const std::string path = Value("PREVIEW", "-a");
    const Words neutral = Vxp("picture-level");

    // A bad channel is skipped.
    Ok("IRCNT -i 2 -r 30 -g 10");
    // Red at 30 lies beyond the limit of 25 while green at 10 is fine. Exactly one word may differ
    // from neutral, which shows that green was applied and that red did not leak into another
    // word.
    const Words green = Vxp("picture-level");
    int changed = 0;
    for (size_t i = 0; i < neutral.size(); ++i)
        changed += green.at(i) != neutral[i] ? 1 : 0;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Ok("IRCNT -i 2 -?"), "IRCNT -i 2 -r 0.0 -g 10.0 -b 0.0 --min -25.000000 --max 25.000000 -e 0\n");

    // Each snapshot is taken just before its command, not once for the loop, because the earlier
    // adjustments stay in force and would hide a command that does nothing.
    for (const char* line : {"IBRT -i 2 -b 75", "ICNT -i 2 -c 125", "IRBRT -i 2 -b -25", "ICSP -i 2 -c 1"}) {
        const Words before = Vxp("picture-level");
        Ok(line);
        EXPECT_NE(Vxp("picture-level"), before) << line;
    }
    EXPECT_EQ(Status("IRBRT -i 2 -r 1 -g 1"), -9999) << "a SMPTE picture has no channels";
    EXPECT_EQ(Value("IRBRT -i 2", "-g"), "0.0");

    // The path in use gets -7, then the other path gets 9. Reading -7 afterwards shows that the
    // second write did not reach the converter that carries the picture.
    Ok("ICPHO -i 2 -p -7 -a " + path);
    Ok(path == "a" ? "ICPHO -i 2 -p 9 -a b" : "ICPHO -i 2 -p 9 -a a");
    EXPECT_EQ(AdcPhase(), -7);
    Ok("ISLICE -i 2 -t 64");
    // The threshold sits in the upper five bits of the register in steps of 8, counted from zero:
    // 64 / 8 - 1 = 7.
    EXPECT_EQ(Adc(0x1D) >> 3, 7);
    // Must be read before the sync source is forced, because the reset at the end is checked
    // against it.
    const int automatic = Adc(0x12);
    Ok("ISYNC -i 2 -s 3");
    EXPECT_NE(Adc(0x12), automatic);

    // One reset has to undo the levels, the phase and the sync choice, so all three are compared
    // with their values from before the adjustments.
    Ok("ICRST -i 2");
    EXPECT_EQ(Vxp("picture-level"), neutral);
    EXPECT_EQ(AdcPhase(), 0);
    EXPECT_EQ(Adc(0x12), automatic);
}

// The same ISAT command takes effect in different places: a CVBS picture is adjusted in the
// decoder's registers, an SDI picture in the processor's color matrix. Hence the two halves with
// different sources.
TEST_F(InputAdjustment, AVideoPictureReachesTheChips)
{
    constexpr int kHue = 0x0B;
    constexpr int kSaturation = 0xE3;
    Show(2, "cvbs NTSC (480i)");
    Ok("IHUE -i 2 -h 45");
    Ok("ISAT -i 2 -s 0");
    Ok("PCOMP -i 2 -m 1");
    EXPECT_NE(Decoder(kHue), 0);
    EXPECT_EQ(Decoder(kSaturation), 0);
    EXPECT_EQ(Vxp("pull-down"), Words{1});

    Show(9, "sdi 1280x720p @60");
    const Words colorful = Vxp("color-matrix");
    Ok("ISAT -i 9 -s 50");
    EXPECT_NE(Vxp("color-matrix"), colorful);
}

TEST_F(InputAdjustment, AnInputThatLeftTheAirTouchesNoChip)
{
    Show(2, "rgb 1024x768 @60");
    Ok("AUTOTAKE -m 1");
    Bench("plug 3 rgb 1280x1024 @60");
    // With AUTOTAKE on, choosing input 3 after input 2 moves input 2 off the air. It keeps its
    // settings but no longer has a picture of its own on a chip.
    Ok("ISEL -i 2");
    Ok("ISEL -i 3");

    // Captures the processor's main state and the registers behind two bus addresses in one value,
    // so a single comparison finds a stray write in any of them.
    const auto chips = [this] {
        return std::tuple(Bench("vxp main"), Ok("IR -a 98 -r 0 -c 24"), Ok("IR -a 9A -r 0 -c 24"));
    };
    const auto before = chips();
    // The commands must still succeed. They change what is stored for input 2, and the last query
    // proves it: format 16 reads back as 800x600 @60, even after the ICRST that ends the list.
    for (const char* line :
         {"IHTOTAL -i 2 -t 1400", "ISLICE -i 2 -t 8", "ISYNC -i 2 -s 3", "ICNT -i 2 -c 80", "ICSP -i 2 -c 1",
          "IAR -i 2 -r 1", "IHCROP -i 2 -w 800", "ISMP -i 2 -s 0", "IRES -i 2 -n 16", "ICRST -i 2"})
        Ok(line);
    EXPECT_EQ(chips(), before);
    EXPECT_EQ(Value("IRES -i 2", "-f"), "800x600 @60");
}

TEST_F(InputAdjustment, AStoredCropThatNoLongerFitsIsDropped)
{
    // The crop behaves as a number of trimmed columns, not as a width. Asking for 224 of 1024
    // trims 800, so 1000 active columns leave 200. A picture of 700 cannot lose 800, so the crop
    // goes and the full 700 remain.
    Ok("IHCROP -i 3 -w 224");
    Ok("IHATV -i 3 -a 1000");
    EXPECT_EQ(Value("IHCROP -i 3", "-w"), "200");
    Ok("IHATV -i 3 -a 700");
    EXPECT_EQ(Value("IHCROP -i 3", "-w"), "700");
}

TEST_F(InputAdjustment, AFailingChipIsReported)
{
    Show(2, "rgb 1024x768 @60");
    Ok("AUTOACQ -m 0");
    Bench("fault vxp on");
    // The exact code is left open. What counts is that a command does not report success when the
    // processor fails to take the value.
    for (const char* line : {"IHPOS -i 2 -p 290", "IHPAN -i 2 -p 0", "IFILL -i 2 -m 3"})
        EXPECT_LT(Status(line), 0) << line;
}

TEST_F(InputAdjustment, IadjChoosesTheSideOfAnInputThatIsOnBoth)
{
    Show(2, "rgb 1024x768 @60");
    // TAKE moves input 2 to program, and selecting it again puts it on preview as well. IADJ
    // decides which of the two later commands reach: 0 for preview, 1 for program.
    Ok("TAKE");
    Select(2);
    const Words neutral = Vxp("picture-level");

    Ok("IADJ -p 0");
    Ok("IBRT -i 2 -b 90");
    const Words dark = Vxp("picture-level");
    EXPECT_NE(dark, neutral);
    EXPECT_EQ(Vxp("picture-level", Side::Program), neutral);

    Ok("IADJ -p 1");
    Ok("IBRT -i 2 -b 110");
    const Words bright = Vxp("picture-level", Side::Program);
    EXPECT_NE(bright, neutral);
    EXPECT_EQ(Vxp("picture-level"), dark);
    // Saving from program also updates preview, which gives up its own unsaved 90 for the saved
    // 110.
    Ok("ICSAV -i 2");
    EXPECT_EQ(Vxp("picture-level"), bright);

    // A save from preview reaches the other side only when that has left the air.
    Ok("IADJ -p 0");
    Ok("IBRT -i 2 -b 90");
    Ok("ICSAV -i 2");
    EXPECT_EQ(Vxp("picture-level", Side::Program), bright);
    // Program held 110 until now. As TAKE brings that side to preview, it picks up the
    // configuration saved last, with brightness 90, and so matches the earlier dark snapshot.
    Ok("TAKE");
    EXPECT_EQ(Vxp("picture-level"), dark);
}

TEST_F(InputAdjustment, EachSideIsAdjustedInItsOwnColorSpace)
{
    Show(2, "rgb 1024x768 @60");
    Ok("TAKE");
    Select(2);
    const Words neutral = Vxp("picture-level", Side::Program);
    // Preview goes to SMPTE while program stays RGB. IRBRT would be refused for a SMPTE picture,
    // so its success on program, followed by a working ISAT on preview, shows that the color space
    // is looked up for the side being adjusted.
    Ok("IADJ -p 0");
    Ok("ICSP -i 2 -c 1");
    const Words colorful = Vxp("color-matrix");

    Ok("IADJ -p 1");
    Ok("IRBRT -i 2 -r 10");
    EXPECT_NE(Vxp("picture-level", Side::Program), neutral);
    Ok("IADJ -p 0");
    Ok("ISAT -i 2 -s 50");
    EXPECT_NE(Vxp("color-matrix"), colorful);
}

class InputAdjustmentWithoutPreviewBoard : public InputFixture {
protected:
    // The model is set in the constructor because GoogleTest runs it before SetUp and the test
    // body.
    InputAdjustmentWithoutPreviewBoard() { Config().model = 501; }
};

TEST_F(InputAdjustmentWithoutPreviewBoard, AnInputThatIsOnBothSidesChangesOnBoth)
{
    Show(2, "rgb 1024x768 @60");
    Ok("TAKE");
    Select(2);
    Ok("IHCROP -i 2 -w 800");
    // No IADJ is sent here, yet both sides must show the same crop. It is centered: (1024 - 800) /
    // 2 = 112.
    EXPECT_EQ(Aperture(), (Words{800, 768, 112, 0}));
    EXPECT_EQ(Vxp("clean-aperture", Side::Program), Aperture());
}

TEST_F(InputAdjustment, ZoomCropsWhatDoesNotFit)
{
    Ok("ORES -o 1 -f \"1920x1080p @60\"");
    Show(2, "rgb 1024x768 @60");
    Ok("IFILL -i 2 -m 2");
    EXPECT_EQ(Aperture(), (Words{1024, 576, 0, 96}));
    Ok("IFILL -i 2 -m 3");
    EXPECT_EQ(Aperture(), (Words{1024, 768, 0, 0}));

    // Back in Native, Zoom's shape and crop are a starting point.
    Ok("IFILL -i 2 -m 2");
    Ok("IFILL -i 2 -m 1");
    EXPECT_EQ(Aperture(), (Words{1024, 576, 0, 96}));
    EXPECT_EQ(Ok("IAR -i 2 -?"), "IAR -i2 -r6 -c1.778 --min 0.400 --max 3.000 --default 1.333 -e 0\n");

    // Cuts the size and position out of the layer's line: it finds " at ", goes back to the space
    // before the size, and keeps everything after that space. The PREVIEW reply tells which of the
    // two layer lines to read.
    const auto window = [this] {
        const std::string layer = Bench("output program").at(Value("PREVIEW", "-s") == "a" ? 1 : 2);
        return layer.substr(layer.rfind(' ', layer.find(" at ") - 1) + 1);
    };
    EXPECT_EQ(window(), "1920x1080 at 0,0");
    Ok("ISIZERST -i 2");
    EXPECT_EQ(Aperture(), (Words{1024, 768, 0, 0}));
    // With the 4:3 shape restored, 1080 lines give 1440 columns, centered at (1920 - 1440) / 2 =
    // 240. The custom ratio of 1.0 gives 1080 columns at 420.
    EXPECT_EQ(window(), "1440x1080 at 240,0");
    Ok("IAR -i 2 -r 7 -c 1.0");
    EXPECT_EQ(window(), "1080x1080 at 420,0");
}

TEST_F(InputAdjustment, CropAndPanOfAnInterlacedPicture)
{
    Show(9, "sdi 1920x1080i @59.94");
    Ok("IVCROP -i 9 -h 1001 -l");
    // 1001 lines become 1004, and -l makes the width follow in the same shape, 1784. The window is
    // centered, at (1920 - 1784) / 2 = 68 and (1080 - 1004) / 2 = 38.
    EXPECT_EQ(Aperture(), (Words{1784, 1004, 68, 38}));

    // Odd pans are rounded to even in the direction of the move, so the order of the rows matters.
    // From 0, 5 goes up to 6; from 6, 5 goes down to 4; from 4, -3 goes down to -4. A step of one
    // therefore still moves the picture.
    const std::pair<int, const char*> pans[] = {{5, "6"}, {5, "4"}, {-3, "-4"}};
    for (const auto& [sent, taken] : pans) {
        Ok("IVPAN -i 9 -p " + std::to_string(sent));
        EXPECT_EQ(Ok("IVPAN -i 9 -?"), StringPrintf("IVPAN -i9 -p%s --min -38 --max 38 -e 0\n", taken));
    }

    // A pan may come ahead of its crop, which then limits it.
    Ok("IHPAN -i 9 -p -200");
    Ok("IHCROP -i 9 -w 1620");
    // A width of 1620 leaves 300 columns, so the pan of -200 is held at -150 and the window starts
    // at 0. Vertically a negative pan moves the window down: 38 + 4 = 42.
    EXPECT_EQ(Aperture(), (Words{1620, 1004, 0, 42}));

    Ok("AUTOACQ -m 0");
    Ok("IHCROP -i 9 -w 1000");
    Ok("IRES -i 9 -f \"NTSC (480i)\"");
    // The new format starts with its whole picture. The 920 columns and 76 lines trimmed from the
    // old one are not carried over.
    EXPECT_EQ(Aperture(), (Words{720, 487, 0, 0}));
}

TEST_F(InputAdjustment, TimingOfAnAnalogSignalOnADviConnector)
{
    Ok("AUTOSAVE -m 0");
    Show(5, "rgb 1920x1080i @59.94");
    Ok("IHCROP -i 5 -w 1000");
    Ok("IHATV -i 5 -a 1900");
    Ok("IVATV -i 5 -a 1001");
    Ok("IVPOS -i 5 -p 40");
    // The earlier crop to 1000 columns is gone once the timing changes, and the window covers the
    // new active size. For this interlaced signal 1001 lines become 1000 and position 40 becomes
    // 41.
    EXPECT_EQ(Aperture(), (Words{1900, 1000, 0, 0}));
    EXPECT_EQ(Value("IVPOS -i 5", "-p"), "41");

    Ok("IADJRST -i 5");
    EXPECT_EQ(Aperture(), (Words{1920, 1080, 0, 0}));
    EXPECT_EQ(LineTiming(), (Words{2200, 1920, 192}));
}

TEST_F(InputAdjustment, TheSampleRatioGoesWithTheFormat)
{
    constexpr int kClampDuration = 0x1A;
    Show(2, "rgb 1024x768 @60");
    const int oneToOne = Adc(kClampDuration);
    Ok("ISMP -i 2 -s 0");
    // Sample mode 0 takes twice the samples, 2 * 1344 = 2688. The clamp duration has to double
    // with them to cover the same stretch of the line.
    EXPECT_EQ(AdcSamplesPerLine(), 2688);
    EXPECT_EQ(Adc(kClampDuration), 2 * oneToOne);

    Ok("ICSAV -i 2");
    PowerCycle();
    Select(2);
    EXPECT_EQ(AdcSamplesPerLine(), 2688);
    EXPECT_EQ(Adc(kClampDuration), 2 * oneToOne);

    // Naming the format again, even the same one, returns to one sample per pixel, although the
    // doubled mode had been saved.
    Ok("IRES -i 2 -f \"1024x768 @60\"");
    EXPECT_EQ(AdcSamplesPerLine(), 1344);
    EXPECT_EQ(Adc(kClampDuration), oneToOne);
}

TEST_F(InputAdjustment, AMeasuredFormatKeepsItsSampleMode)
{
    Show(5, "dvi 1280x1024 @60");
    Ok("AUTOACQ -m 0");
    Ok("ITYPE -i 5 -t 1");
    EXPECT_EQ(Status("ISMP -i 5 -s 0"), -9999) << "it has no standard timing to start from";
    // The refused command must leave the mode at 1 instead of storing a 0 that was never applied.
    EXPECT_EQ(Value("ISMP -i 5", "-s"), "1");
}

TEST_F(InputAdjustment, ItypeRoutesTheInputAnew)
{
    Show(2, "rgb 1024x768 @60");
    Ok("AUTOACQ -m 0");
    Bench("plug 2 cvbs NTSC (480i)");
    // The new signal is CVBS while the input is still set up for RGB. Type 3 and format 1, NTSC
    // (480i), together have to bring its picture to preview without detection.
    Ok("ITYPE -i 2 -t 3");
    Ok("IRES -i 2 -n 1");
    ExpectReplies(*this,
                  {{"ISTAT -i 2 -p 0 -?", "ISTAT -t \"CVBS\" -f \"NTSC (480i)\" -e 0"}, {"IAUTOC", "IAUTOC -e -9998"}});
    EXPECT_EQ(Picture(*this, "preview"), "input 2");
}

} // namespace
