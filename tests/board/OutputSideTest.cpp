// Test patterns, syncs, gamma, fades, outlines, labels, the SDI output and the frame store.

#include "FpgaFixture.h"

#include "board/Si5324Driver.h"
#include "board/fs_test.h"
#include "settings/SystemSetting.h"

#include <gmock/gmock.h>
#include <numeric>

using testing::HasSubstr;
using testing::Not;

TEST_F(FullBoard, PatternSelectionKeepsTheRasterBoxButNotItsColour)
{
    // Presets the register with a known word, outside the recorded operation. Of 0x0175, bit 8 has
    // to survive a selection, while the colour in bits 4 to 6 and the old pattern in the low four
    // bits have to go.
    const auto select = [this](int output, int pattern) {
        Fpga().Write(output == kProgramOutput ? 0x0C00 : 0x1400, 0x0175);
        return WritesOf([=] { Fpga().SelectTestPattern(output, pattern); });
    };
    // Patterns 13 and 8 are both flat fields. They share the register value 8 and differ in the
    // three levels, which are written before the pattern is switched on.
    EXPECT_EQ(select(1, 13), (Writes{{0x0C06, 0xFFFF}, {0x0C08, 0}, {0x0C0A, 0}, {0x0C00, 0x0108}}));
    EXPECT_EQ(select(1, 8), (Writes{{0x0C06, 0x8000}, {0x0C08, 0x8000}, {0x0C0A, 0x8000}, {0x0C00, 0x0108}}));
    EXPECT_EQ(select(3, 20), (Writes{{0x1406, 0}, {0x1408, 0}, {0x140A, 0}, {0x1400, 0x0108}}));
    // A negative pattern number ends as a black field, just like 20 above, and not as an error.
    EXPECT_EQ(select(3, -1), (Writes{{0x1406, 0}, {0x1408, 0}, {0x140A, 0}, {0x1400, 0x0108}}));
    EXPECT_EQ(select(1, 10), (Writes{{0x0C00, 0x010A}}));
    EXPECT_EQ(select(3, kNoTestPattern), (Writes{{0x1400, 0x0100}}));

    Fpga().SetRasterBoxColor(kProgramOutput, true, false, false);
    Fpga().SetRasterBoxMode(kProgramOutput, false);
    // The low digit, 0xA, is pattern 10, the last one selected for the program output. The first
    // colour flag adds 0x40, and switching the box mode off clears bit 8.
    EXPECT_EQ(Stored(0x0C00), 0x004A);
}

TEST_F(FullBoard, RampStepsAreRounded)
{
    // The steps fit 65536 * 64 / width, rounded to the nearest: 1920 gives 2184.53 and so 2185,
    // 720 gives 5825.42 and so 5825. Cutting the fraction off would fail the other three widths.
    for (const auto& [width, step] : {std::pair<uint16_t, int>{1920, 2185}, {1280, 3277}, {720, 5825}, {1080, 3884}}) {
        Fpga().SetTPHorizStepSize(kPreviewOutput, width);
        EXPECT_EQ(Stored(0x1402), step) << width;
    }
    // A height of 0 has no step, so it is refused before it can become a divisor.
    EXPECT_EQ(Fpga().SetTPVertStepSize(kProgramOutput, 0), eERR_FAILED);
}

TEST_F(FullBoard, OnlyTheAnalogConnectorHasCompositeSync)
{
    // Each sync choice becomes a pair of register values: 2 is written as 1 and 0, 3 as 0 and 1,
    // and 5, which only the analog connector accepts, as 2 and 0. The preview's registers lie
    // 0x800 above the program's.
    EXPECT_EQ(WritesOf([] { Fpga().SetDVIOutputSync(1, 2); }), (Writes{{0x0C44, 1}, {0x0C46, 0}}));
    EXPECT_EQ(WritesOf([] { Fpga().SetAnalogOutputSync(1, 3); }), (Writes{{0x0C40, 0}, {0x0C42, 1}}));
    EXPECT_EQ(WritesOf([] { Fpga().SetAnalogOutputSync(3, 5); }), (Writes{{0x1440, 2}, {0x1442, 0}}));
    EXPECT_EQ(Fpga().SetDVIOutputSync(1, 5), eERR_OUT_OF_RANGE);
    EXPECT_EQ(Fpga().SetAnalogOutputSync(1, 0), eERR_OUT_OF_RANGE);
}

TEST_F(FullBoard, AGammaTableReplacesTheOneBefore)
{
    // The first load fills the table with one value, so an entry that the second load missed or
    // shifted would stand out from the rising 0 to 1023. The second load has to start at the first
    // entry again, not where the first one ended.
    std::vector<uint16_t> table(1024, 7);
    Fpga().WriteOutGammaLUT(table);
    std::iota(table.begin(), table.end(), 0);
    EXPECT_EQ(Fpga().WriteOutGammaLUT(table), eSUCCESS);
    EXPECT_EQ(Hardware().board.Outputs().GammaTable(), table);
}

TEST_F(FullBoard, AFadeWaitsForItsStagesButNotForEver)
{
    // The step is written before the start. Without a duration it is the full 32768, reached at
    // once; 30 frames give 32768 / 30 = 1092.27, cut to 1092. The second register has 0x0100 for a
    // fade from black and 0 for one to black.
    EXPECT_EQ(WritesOf([] { Fpga().FadeToBlackOnOutput(kBothOutputs, true, 0, false); }),
              (Writes{{0x0A22, 32768}, {0x0A20, 0}, {0x1302, 32768}, {0x1300, 0}}));
    EXPECT_EQ(WritesOf([] { Fpga().FadeToBlackOnOutput(kProgramOutput, false, 30, true); }),
              (Writes{{0x0A22, 1092}, {0x0A20, 0x0100}}));
    // The fade that was not waited for read no status. The one that was found its stage done at
    // the first look, and it did not ask the preview's.
    EXPECT_EQ(ReadsOf(0x0A24), 1);
    EXPECT_EQ(ReadsOf(0x1304), 0);

    // The preview's stage now never reports its end. The wait gives up after 60 looks for a fade
    // of 30 frames, and this is only reported on the console: the fade had been started, so the
    // call still succeeds.
    Force(0x1304, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Fpga().FadeToBlackOnOutput(kBothOutputs, true, 30, true), eSUCCESS);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("FPGA::FadeToBlackOnOutput to 1 timed out\n"));
    EXPECT_EQ(ReadsOf(0x1304), 60);

    Bench("fault spi on");
    testing::internal::CaptureStdout();
    // When the start itself fails there is nothing to wait for, so the call has to return with an
    // error and without the timeout message.
    EXPECT_EQ(Fpga().FadeToBlackOnOutput(kProgramOutput, true, 30, true), eERR_FAILED);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::Not(HasSubstr("timed out")));
}

TEST_F(FullBoard, AFadeThatCouldNotStartIsStartedAgainUnlessAnotherHasTakenItsPlace)
{
    // A fade that fails to start is remembered with its direction and duration. A repeat that
    // fails too has to keep it, and one that succeeds has to forget it, so the next repeat writes
    // nothing.
    Bench("fault spi on");
    EXPECT_EQ(Fpga().FadeToBlackOnOutput(kBothOutputs, false, 30, true), eERR_FAILED);
    EXPECT_EQ(Fpga().RepeatFailedFades(), eERR_FAILED);
    Bench("fault spi off");
    EXPECT_EQ(WritesOf([] { EXPECT_EQ(Fpga().RepeatFailedFades(), eSUCCESS); }),
              (Writes{{0x0A22, 1092}, {0x0A20, 0x0100}, {0x1302, 1092}, {0x1300, 0x0100}}));
    EXPECT_EQ(WritesOf([] { Fpga().RepeatFailedFades(); }), Writes{});

    Bench("fault spi on");
    Fpga().FadeToBlackOnOutput(kBothOutputs, false, 0, false);
    Bench("fault spi off");
    // The successful fade of the preview replaces the failed one for that output only. Repeating
    // both would undo it and bring the preview back from black.
    Fpga().FadeToBlackOnOutput(kPreviewOutput, true, 0, false);
    EXPECT_EQ(WritesOf([] { Fpga().RepeatFailedFades(); }), (Writes{{0x0A22, 32768}, {0x0A20, 0x0100}}));
}

TEST_F(SmallBoard, AFadeOfBothOutputsDoesNotWaitForTheMissingOne)
{
    // A single look at the program's status shows that the wait ended on its first pass, with no
    // second output to hold it up.
    Fpga().FadeToBlackOnOutput(kBothOutputs, true, 6, true);
    EXPECT_EQ(ReadsOf(0x0A24), 1);
}

// The words give first and last pixel, so 400 wide at 100 ends at 499. A dash is a fifth of the
// side plus 2 for window 1 (400 gives 82) and a seventh plus 2 for window 2 (700 gives 102). A
// start off screen becomes 0x0FFF. In the dash's start word, bit 12 is its state and the rest its
// count: with 10 pixels hidden it is 0x1009, and with 320 lines hidden and dashes of 316, the
// second dash, off, is at count 3.
TEST_F(FullBoard, OutlinesAreClippedAndKeepTheirDashesOffScreen)
{
    // clang-format off
    EXPECT_EQ(WritesOf([] { Fpga().SetPipRasterOutline(ePipSelect::Pip1, 400, 300, 100, 50, tag_ePipColor::Pip1); }),
              (Writes{{0x1200, 100}, {0x1202, 499}, {0x1204, 50}, {0x1206, 349},
                      {0x1208, 82}, {0x1220, 0x1000}, {0x120A, 62}, {0x1222, 0x1000}, {0x120C, 6}}));
    EXPECT_EQ(WritesOf([] { Fpga().SetPipRasterOutline(ePipSelect::Pip2, 700, 2200, -10, -320, tag_ePipColor::Pip2); }),
              (Writes{{0x1210, 0x0FFF}, {0x1212, 689}, {0x1214, 0x0FFF}, {0x1216, 1879},
                      {0x1218, 102}, {0x1228, 0x1009}, {0x121A, 316}, {0x122A, 3}, {0x121C, 2}}));
    // clang-format on

    Fpga().SetPipRasterOutline(ePipSelect::Both, 2101, 0, 0, 0, tag_ePipColor::Hidden);
    EXPECT_EQ(Stored(0x1202), 2047);
    EXPECT_EQ(Stored(0x1216), 0xFFFF);
    EXPECT_EQ(Fpga().SetPipRasterOutline(ePipSelect{3}, 1, 1, 0, 0, tag_ePipColor::Pip1), eERR_OUT_OF_RANGE);
}

// A layout file may place a window anywhere and make it of any size. Its outline's words still mean what they say: a
// window wholly left of the screen ends before it, and the count into the first dash never reaches the dash's state.
TEST_F(FullBoard, AnOutlineFarOffScreenKeepsItsWordsWithinTheirFields)
{
    // The last pixel would be -32767 + 307 - 1 = -32461. Cut to 16 bits as it is, that would be
    // 0x8133, so it is held at -1 instead.
    Fpga().SetPipRasterOutline(ePipSelect::Pip1, 307, 230, -32767, 100, tag_ePipColor::Pip1);
    EXPECT_EQ(Stored(0x1200), 0x0FFF);
    EXPECT_EQ(Stored(0x1202), 0xFFFF);

    // Dashes of 6555 pixels, 11555 of them off screen: the second dash, off, entered 5000 pixels in.
    Fpga().SetPipRasterOutline(ePipSelect::Pip1, 32767, 384, -11555, 0, tag_ePipColor::Pip1);
    EXPECT_EQ(Stored(0x1208), 6555);
    // The count of 4999 is 0x1387, which would set bit 12 and turn the dash on. It is limited to
    // 0x0FFF.
    EXPECT_EQ(Stored(0x1220), 0x0FFF);

    // Dashes of 31 pixels whose hidden part ends at a dash's end: the screen begins with the next dash, and the count
    // stands at the last pixel of the hidden one, as it does one pixel either side.
    const struct {
        int x, y, hinit, vinit;
    } dashEnds[] = {{-61, -30, 0x001D, 0x101D}, {-62, -31, 0x001E, 0x101E}, {-63, -32, 0x1000, 0x0000}};
    for (const auto& ends : dashEnds) {
        // Both sides give dashes of 31: 204 / 7 and 207 / 7 are 29, plus 2. With 62 pixels hidden,
        // the second dash is at its last count, 30; with 63, the third begins, on and at 0.
        // Vertically the same happens between the first and second dash.
        Fpga().SetPipRasterOutline(ePipSelect::Pip2, 204, 207, ends.x, ends.y, tag_ePipColor::Pip2);
        EXPECT_EQ(Stored(0x1218), 31);
        EXPECT_EQ(Stored(0x1228), ends.hinit) << ends.x;
        EXPECT_EQ(Stored(0x122A), ends.vinit) << ends.y;
    }
}

TEST_F(FullBoard, ALabelAppearsOnlyWhenItIsWhole)
{
    const sim::OutputStages& outputs = Hardware().board.Outputs();
    Fpga().LoadOSDStringForPip(ePipSelect::Pip1, "Input 3");
    Fpga().LoadOSDStringForPip(ePipSelect::Pip2, "INVALID SOURCE");

    // Looks at the label in the middle of the loading, after each write to this register. The old
    // text has to stay whole until the new one is complete.
    AfterWriteTo(0x1244, [&] { EXPECT_EQ(outputs.Label(2), "INVALID SOURCE "); });
    Fpga().LoadOSDStringForPip(ePipSelect::Pip2, "SDI");
    EXPECT_EQ(outputs.Label(1), "Input 3 ");
    // The label before was longer, so none of its characters may remain behind the new text.
    EXPECT_EQ(outputs.Label(2), "SDI ");

    Fpga().EnableOSDString(ePipSelect::Both, true);
    Fpga().EnableOSDString(ePipSelect::Pip1, false);
    // Each window has its own bit. Switching window 1 off takes 3 to 2 and leaves the other label
    // on.
    EXPECT_EQ(Stored(0x1246), 2);
}

TEST(SdiClock, IsChosenByRange)
{
    // The frequencies are floats and need not equal a nominal value: 74.175824 has to count as
    // 74.176 and still be told from 74.25.
    for (const auto& [megahertz, clock] : {std::pair{27.0F, eSDIClock::MHz27},
                                           {74.175824F, eSDIClock::MHz74_176},
                                           {74.25F, eSDIClock::MHz74_25},
                                           {148.35F, eSDIClock::MHz148_35},
                                           {148.5F, eSDIClock::MHz148_5}})
        EXPECT_EQ(FPGA::determineSDIOutputPixelClock(megahertz), clock) << megahertz;
}

TEST_F(FullBoard, TheMultiplierLocksWithEachClockSet)
{
    Si5324Driver multiplier;
    for (const auto& [megahertz, clock] : {std::pair{27.0F, eSDIClock::MHz27},
                                           {74.25F, eSDIClock::MHz74_25},
                                           {148.5F, eSDIClock::MHz148_5},
                                           {148.6F, eSDIClock::MHz74_25}}) {
        SCOPED_TRACE(megahertz);
        // The DCM is held in reset while its clock source is reset and programmed, and is released
        // only once that source has locked.
        Fpga().SetReclockerDCMReset(true);
        Fpga().Setsi5324Reset(true);
        Fpga().Setsi5324Reset(false);
        EXPECT_EQ(multiplier.SetCommonRegisterValues(eBandwidth::Low), eSUCCESS);
        EXPECT_EQ(multiplier.SetPixelClockRateRegisters(megahertz), eSUCCESS);
        EXPECT_TRUE(Fpga().SI5324LostLock());

        // New register values alone do not bring the lock back; the calibration started here does.
        // The DCM still reports no lock, because its reset is held.
        multiplier.SetICalBit();
        EXPECT_FALSE(Fpga().SI5324LostLock());
        EXPECT_FALSE(Fpga().DCMLocked());
        Fpga().SetReclockerDCMReset(false);
        EXPECT_TRUE(Fpga().DCMLocked());
        EXPECT_EQ(Fpga().GetOutputSDIPixelClock(), clock);
    }
}

TEST_F(FullBoard, ABusyBridgeIsNotWrittenTo)
{
    Force(0x1846, 1);
    EXPECT_EQ(WritesOf([] { EXPECT_EQ(Fpga().WriteS200SPI(2, 66), eERR_FAILED); }), Writes{});
    // The wait for the bridge is bounded: after 101 looks at the busy flag the call gives up, and
    // the data is never sent.
    EXPECT_EQ(ReadsOf(0x1846), 101);
}

// Blanking is written as a negative 12-bit count that reaches zero at the picture: 148 becomes
// 4096 - 148 = 0x0F6C, 2200 - 1920 = 280 becomes 0x0EE8, and 36 becomes 0x0FDC. The field
// positioning adds 0x20 to the mode word and keeps the rest.
TEST_F(FullBoard, SdiFramingCountsUpToThePicture)
{
    const Writes writes = WritesOf([] {
        Fpga().SetOutSDIHorizontalRegs(2200, 1920, 148);
        Fpga().SetOutSDIVerticalRegs(1080, 36);
        Fpga().SetOutputSDIMode(tag_eSDIMode::SD, true);
        Fpga().SetOutSDIFieldPositioning(true);
    });
    // clang-format off
    EXPECT_EQ(writes, (Writes{{0x1880, 0x0F6C}, {0x1884, 1920}, {0x1888, 0x0EE8}, {0x1882, 0x0FDC}, {0x1886, 1080},
                              {0x18A0, 0x0011}, {0x18A0, 0x0031}}));
    // clang-format on
}

TEST_F(FullBoard, ChunksKeepToTheirBankAndReportFailures)
{
    FSChunk written;
    std::iota(written.begin(), written.end(), 1);
    FSChunk read{};
    ASSERT_EQ(Fpga().WriteFSChunk(kFSChunksPerBank - 1, written, 2), eSUCCESS);
    // The same chunk number in another bank is still empty, so the bank has to be part of the
    // address.
    ASSERT_EQ(Fpga().ReadFSChunk(kFSChunksPerBank - 1, read, 1), eSUCCESS);
    EXPECT_EQ(read, FSChunk{});
    ASSERT_EQ(Fpga().ReadFSChunk(kFSChunksPerBank - 1, read, 2), eSUCCESS);
    EXPECT_EQ(read, written);

    testing::internal::CaptureStdout();
    EXPECT_EQ(Fpga().PrintFSChunk(kFSChunksPerBank - 1, 2), eSUCCESS);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("0102 0304 0506 0708 090A 0B0C 0D0E 0F10\n"));

    // The memory never reports ready, so both directions time out. Printing turns the failed read
    // into its own error code.
    Force(0x0B02, 0);
    EXPECT_EQ(Fpga().WriteFSChunk(0, written, 0), eERR_TIMEOUT);
    EXPECT_EQ(Fpga().ReadFSChunk(0, read, 0), eERR_TIMEOUT);
    EXPECT_EQ(Fpga().PrintFSChunk(0, 0), eERR_FAILED);
    EXPECT_EQ(Stored(0x0B78), 0x0008) << "the playout has the memory back";
    // The next failures have to come from the bus. With the flag still forced, they could be
    // timeouts again.
    Release(0x0B02);

    // Breaks the bus in the middle of the operation, once this register has been written. A write
    // then reports a failure and a read an invalid response.
    AfterWriteTo(0x0B04, [this] { Bench("fault spi on"); });
    EXPECT_EQ(Fpga().WriteFSChunk(0, written, 0), eERR_FAILED);
    Bench("fault spi off");
    // The fixture can only replace an action, so an empty one takes the place of the fault.
    AfterWriteTo(0x0B04, [] {});
    AfterWriteTo(0x0B0A, [this] { Bench("fault spi on"); });
    EXPECT_EQ(Fpga().ReadFSChunk(0, read, 0), eERR_INVALID_RESPONSE);
}

TEST_F(FullBoard, MemoryTestFindsAStuckBitInTheLastBank)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(fs_test(), eSUCCESS);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), Not(HasSubstr("ERROR: chunk")));

    // The test leaves its data in the memory. The first bytes are compared with fixed values, so a
    // change to the generated sequence shows up here.
    FSChunk first{};
    Fpga().ReadFSChunk(0, first, 0);
    EXPECT_THAT(std::vector(first.begin(), first.begin() + 8),
                testing::ElementsAre(0x8D, 0x6F, 0x00, 0x0B, 0x1A, 0xDE, 0x00, 0x17));

    // The failing run has to clean up as well, or the processor would keep the memory from the
    // playout.
    Bench("fault ddr on");
    EXPECT_EQ(fs_test(), eERR_FAILED);
    EXPECT_EQ(Stored(0x0B00), 0) << "the processor's access has ended";
    EXPECT_EQ(Stored(0x0B78), 0x0008) << "the playout has the memory back";
}

TEST_F(FullBoard, TheLogoShowsAroundThePictureOnlyAsTheBackground)
{
    const auto update = [this](int x) {
        return WritesOf([x] {
            Fpga().UpdateLogoMixRectangle(eDest_tag::B, 1.0F, 1280, 1024, x, 0, 1280, 1024, 1.25F,
                                          eInputFillMode::Native);
        });
    };
    GetSystemSettings()->SetPgmBackground(eBackground::Black);
    EXPECT_EQ(update(0), (Writes{{0x0E10, 0}, {0x0E12, 1279}, {0x0E14, 0}, {0x0E16, 1023}}));

    GetSystemSettings()->SetPgmBackground(eBackground::Logo);
    // The logo's rectangle gives way to the picture: 1280 / 1.25 = 1024 pixels, centred with 128
    // on either side, so 128 to 1151. Moved by -200 it would start at -72, which is clipped to 0,
    // and ends at 951.
    EXPECT_EQ(update(0), (Writes{{0x0E10, 128}, {0x0E12, 1151}, {0x0E14, 0}, {0x0E16, 1023}}));
    EXPECT_EQ(update(-200), (Writes{{0x0E10, 0}, {0x0E12, 951}, {0x0E14, 0}, {0x0E16, 1023}}));

    EXPECT_EQ(WritesOf([] { Fpga().TransitionLogo(eDest_tag::A, 0); }), (Writes{{0x0E00, 0x0100}, {0x0E02, 32768}}));
}

TEST_F(FullBoard, MixerCommandsNameTheEnabledWindows)
{
    SystemSetting& settings = *GetSystemSettings();
    const auto setUp = [&](bool pip1, bool pip2) {
        settings.SetPipMode(1, pip1);
        settings.SetPipMode(2, pip2);
        return WritesOf([] { Fpga().UpdateLogoMixerSetup(true, eOutMode::Pip); });
    };
    // Windows in the same state share one command, which begins with F. Otherwise each gets its
    // own. The last two digits are 10 for a window that is off and 01 for one that is on.
    EXPECT_EQ(setUp(false, false), (Writes{{0x0E00, 0xF010}}));
    EXPECT_EQ(setUp(false, true), (Writes{{0x0E00, 0x3010}, {0x0E00, 0x5001}}));
    EXPECT_EQ(setUp(true, true), (Writes{{0x0E00, 0xF001}}));

    const auto bringIn = [] { Fpga().TransitionPipOverLogoBackground(ePipSelect::Pip1, true, 10, true); };
    settings.SetPgmBackground(eBackground::Grey);
    EXPECT_EQ(WritesOf(bringIn), Writes{});

    settings.SetPgmBackground(eBackground::Logo);
    // After this call the first transition sends 0x9010 ahead of the fade, and the second leaves
    // it out. The step is 32768 / 10, cut to 3276.
    Fpga().ForcePipAlphaMixerTo1();
    EXPECT_EQ(WritesOf(bringIn), (Writes{{0x0E00, 0x9010}, {0x0E00, 0xB100}, {0x0E02, 3276}}));
    EXPECT_EQ(WritesOf(bringIn), (Writes{{0x0E00, 0xB100}, {0x0E02, 3276}}));

    // A status that stays at 1 keeps the transition from ending, so the wait has to run out and
    // say so.
    Force(0x0E18, 1);
    testing::internal::CaptureStdout();
    bringIn();
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("TransitionPipOverLogoBackground to 1 timed out\n"));
}
