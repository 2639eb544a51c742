// The buses, the bring-up, the unit's identity and the self-tests of the FPGAs.

#include "FpgaFixture.h"

#include "board/CDCE706Driver.h"
#include "board/Gpio.h"
#include "board/I2C.h"
#include "board/SystemReset.h"
#include "board/UnitIdentity.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// The board's 3G version varies apart from the model, and name is what the unit must call itself
// once its type is known.
struct ModelCase {
    sim::Model model;
    bool board3G;
    const char* name;
};

class EachModel : public FpgaFixture, public testing::WithParamInterface<ModelCase> {
protected:
    // GetParam is static and already set when the fixture is built, so it can serve the base
    // class's constructor.
    EachModel() : FpgaFixture(GetParam().model, GetParam().board3G) {}
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, EachModel,
                         testing::Values(ModelCase{sim::Model::Mxr301, false, "MXR-301"},
                                         ModelCase{sim::Model::Mxr301, true, "MXR-301 3G"},
                                         ModelCase{sim::Model::Mxr501, false, "MXR-501"},
                                         ModelCase{sim::Model::Mxr502, true, "MXR-502 3G"}));

TEST_P(EachModel, KnowsItsNameAndWhichFpgasAnswer)
{
    const bool mezzanine = GetParam().model == sim::Model::Mxr502;
    // Until the unit type is set, the name depends on the mezzanine alone, so even an MXR-301
    // calls itself MXR-501.
    EXPECT_EQ(GetSystemName(), mezzanine ? "MXR-502" : "MXR-501");

    // The type has to be set before the name, because SetSystemName builds on it.
    EXPECT_EQ(Fpga().SetMXRUnitType(), eSUCCESS);
    Fpga().SetSystemName();
    EXPECT_EQ(GetSystemName(), GetParam().name);
    EXPECT_EQ(IsMXR_30X(), GetParam().model == sim::Model::Mxr301);

    EXPECT_EQ(Fpga().TestSpartanS250SPI(), eSUCCESS);
    EXPECT_EQ(Fpga().TestVirtexLX25SPI(), eSUCCESS);
    EXPECT_EQ(Fpga().TestHDCPSPI(), eSUCCESS);
    // The LX15 answers only where there is a mezzanine and the S200 only on a 3G board, so
    // elsewhere their tests have to fail.
    EXPECT_EQ(Fpga().TestVirtexLX15SPI(), mezzanine ? eSUCCESS : eERR_FAILED);
    EXPECT_EQ(Fpga().TestSpartanS200SPI(), GetParam().board3G ? eSUCCESS : eERR_FAILED);
}

// Compares the whole sequence, so a write that is added, dropped or moved fails the test, even if
// the registers end up with the same values.
TEST_F(FullBoard, BringUpKeepsItsOrder)
{
    InitGPIO();
    Fpga();
    // clang-format off
    const Writes expected{
        {0x0802, 0}, {0x0802, 1}, {0x0002, 0}, {0x0002, 1}, {0x1802, 0}, {0x1802, 1}, {0x1002, 0}, {0x1002, 1},
        {0x0102, 1}, {0x1102, 1}, {0x018E, 0},
        {0x0106, 1}, {0x0104, 3}, {0x0100, 1}, {0x1106, 1}, {0x1104, 3}, {0x1100, 1},
        {0x0180, 1}, {0x0182, 0x1111}, {0x018C, 0x11}, {0x0188, 1},
        {0x000C, 3}, {0x080C, 3}, {0x000E, 4}, {0x080E, 4},
        {0x0800, 0xDEAD}, {0x0000, 0xBEEF}, {0x1800, 0xFACE}, {0x1000, 0xFEED},
        {0x0C02, 4096}, {0x0C04, 5461}, {0x0C00, 0x70}, {0x0340, 0},
        {0x0B78, 1}, {0x0B78, 0}, {0x0B22, 8}, {0x0B20, 1024}, {0x0B28, 30}, {0x0B24, 1},
        {0x09CC, 204}, {0x0DCC, 204}, {0x0996, 0}, {0x0996, 0}};
    // clang-format on
    EXPECT_EQ(TakeWrites(), expected);
}

TEST_F(FullBoard, ResetStopsTheHardwareBeforeTheReboot)
{
    Writes beforeReboot;
    // Stands in for the real command and takes the writes at the moment it is called, so a write
    // that came after the reboot would be missing from them.
    Hardware().machine.platform.AddProgram("reboot", [&](const Program&) {
        beforeReboot = TakeWrites();
        return 0;
    });
    // Switched on first, so that the reset has something to switch off at 0x031E before it writes
    // 0 to the four registers that the bring-up sets to 1.
    Fpga().SetHDCPEnable(true);
    WritesOf(SystemReset);
    EXPECT_EQ(beforeReboot, (Writes{{0x031E, 0}, {0x0002, 0}, {0x0802, 0}, {0x1802, 0}, {0x1002, 0}}));
}

TEST_F(FullBoard, MezzanineProcessorHasItsOwnResetLines)
{
    // The mezzanine's registers lie 0x1000 above those of the main board, as 0x1100 does above
    // 0x0100. Register 0x1104 gets 1 here, where the bring-up writes 3.
    EXPECT_EQ(WritesOf([] { Fpga().ResetIntoISPMode(true); }),
              (Writes{{0x1106, 0}, {0x1100, 0}, {0x1104, 1}, {0x1100, 1}, {0x1106, 1}}));
    EXPECT_EQ(WritesOf([] { Fpga().ResetDeinterlacer(false); }), (Writes{{0x0100, 0}, {0x0100, 1}}));
}

TEST_F(SmallBoard, AStrayMezzanineBitCountsOnlyUntilTheUnitTypeIsKnown)
{
    // This board has no mezzanine, but the forced register claims one. Once the type is known, it
    // overrules the bit.
    Force(0x0810, 1);
    EXPECT_TRUE(Fpga().PreviewMezzInstalled());
    Fpga().SetMXRUnitType();
    EXPECT_FALSE(Fpga().PreviewMezzInstalled());
}

TEST_F(FullBoard, AnotherHostNameMakesTheUnitUnknown)
{
    PutFile("/etc/hostname", "MXR2\n");
    Fpga().SetSystemName();
    EXPECT_EQ(GetSystemName(), "UNKNOWN");
}

TEST_F(FullBoard, ComesUpOnADeadBusAndPassesNoTest)
{
    // The fault comes on ahead of the first call to Fpga in this test, so the bring-up itself has
    // to get through without a working bus.
    Bench("fault spi on");
    EXPECT_FALSE(Fpga().PreviewMezzInstalled());
    EXPECT_EQ(Fpga().SetMXRUnitType(), eERR_INVALID_RESPONSE);
    // A type that cannot be read leaves the unit treated as a 50X.
    EXPECT_TRUE(Fpga().MXR50X_Unit());

    uint16_t value = 0x1234;
    EXPECT_EQ(Fpga().Read(0x0006, &value), eERR_INVALID_RESPONSE);
    // A failed Read leaves the caller's variable alone, whereas TestHDCP and GetVXPClockFreq below
    // set theirs to zero. Callers have to go by the status.
    EXPECT_EQ(value, 0x1234);

    testing::internal::CaptureStdout();
    EXPECT_EQ(Fpga().Write(0x0340, 0), eERR_FAILED);
    // The message shows the address as sent, with the top bit set for a write: 0x8000 | 0x0340 is
    // 0x8340.
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Failed FPGA Write at 8340\n"));

    uint16_t word1 = 0xFFFF;
    uint16_t word2 = 0xFFFF;
    unsigned count = 1;
    EXPECT_EQ(Fpga().TestHDCP(&word1, &word2), eERR_FAILED);
    EXPECT_EQ(word1 | word2, 0);
    EXPECT_EQ(Fpga().TestVirtexLX25SPI(), eERR_FAILED);
    EXPECT_EQ(Fpga().GetVXPClockFreq(&count), eERR_FAILED);
    EXPECT_EQ(count, 0U);
    // States that cannot be read count as the unfavourable case: transfer not idle, lock lost, no
    // pixel clock.
    EXPECT_FALSE(Fpga().CPUTransferIdle());
    EXPECT_TRUE(Fpga().SI5324LostLock());
    EXPECT_FALSE(Fpga().GetOutputSDIPixelClock());

    // Nothing is built on a word that could not be read.
    EXPECT_EQ(Fpga().SetRasterBoxMode(kProgramOutput, true), eERR_INVALID_RESPONSE);
    EXPECT_EQ(Fpga().SetHDCPEnable(true), eERR_INVALID_RESPONSE);
    EXPECT_EQ(Fpga().SetOutSDIDeint(true), eERR_INVALID_RESPONSE);
    EXPECT_EQ(Fpga().LoadOSDStringForPip(ePipSelect::Pip1, "SDI"), eERR_INVALID_RESPONSE);

    Bench("fault spi off");
    EXPECT_EQ(Fpga().TestHDCP(&word1, &word2), eSUCCESS);
    EXPECT_EQ(word1, 0x0F3F);
    EXPECT_EQ(word2, 0x000F);
}

TEST_F(FullBoard, BusTestDoesNotTakeAFailedReadForItsPatternOfZero)
{
    Fpga().Write(0x0300, 0xFFFF);
    EXPECT_EQ(Fpga().TestHDCPSPI(), eSUCCESS);

    Fpga().Write(0x0300, 0xFFFF);
    // The bus dies at the test's first write. A failed read that passed for 0 would match the zero
    // pattern, so the status must decide and not the value.
    AfterWriteTo(0x0300, [this] { Bench("fault spi on"); });
    EXPECT_EQ(Fpga().TestHDCPSPI(), eERR_FAILED);
}

TEST_F(FullBoard, RefusesABlockThatIsTooLong)
{
    // A block of exactly kMaxBlockSize bytes still passes; one byte more is refused for reading
    // and writing alike.
    std::vector<uint8_t> block(FPGA::kMaxBlockSize);
    EXPECT_EQ(Fpga().ReadBlock(0x0B06, block), eSUCCESS);
    block.push_back(0);
    EXPECT_EQ(Fpga().ReadBlock(0x0B06, block), eERR_FAILED);
    EXPECT_EQ(Fpga().WriteBlock(0x0B06, block), eERR_FAILED);
}

TEST_F(FullBoard, ClockCountersJoinTheirWordsAndTimeOut)
{
    unsigned count = 0;
    // The count 148,500,000 is 0x08D9EE20, so the high word is 0x08D9 and the low word 0xEE20. Bit
    // 15 of the high word marks a finished count and must not end up in the result.
    Force(0x11B4, 0x8000 | 148'500'000 >> 16);
    Force(0x11B2, 148'500'000 & 0xFFFF);
    EXPECT_EQ(Fpga().GetMezzClockFreq(&count), eSUCCESS);
    EXPECT_EQ(count, 148'500'000U);

    // Without bit 15 the count never finishes. The call gives up after 101 reads and sets the
    // result to zero.
    Force(0x09EC, 0x0002);
    EXPECT_EQ(Fpga().GetVXPClockFreq(&count), eERR_FAILED);
    EXPECT_EQ(count, 0U);
    EXPECT_EQ(ReadsOf(0x09EC), 101);
    EXPECT_EQ(Fpga().GetVMUXClockFreq(&count, eDest_tag::Mezz), eERR_OUT_OF_RANGE);
}

TEST_F(FullBoard, MissingDeviceNodesAreReported)
{
    EXPECT_THROW(SPI(7, 1, 1, 1), tag_eSysErrors);
    EXPECT_THROW(I2C(7), tag_eSysErrors);

    // Once one strap's node is gone, the board type is unreadable as a whole, and an unreadable
    // type does not count as a 3G board.
    Hardware().machine.platform.AddDevice("/dev/gpio45", [] { return nullptr; });
    EXPECT_EQ(GetBoardType(), kUnreadableStraps);
    EXPECT_FALSE(Fpga().IsMXR3GBoard());
}

TEST_F(FullBoard, ClockSynthesiserTestRestoresItsRegister)
{
    uint8_t value = 0;
    // A value of the test's own, so that the read below shows the register restored and not merely
    // left at some default.
    ASSERT_EQ(GetCDCE706()->Write(136, 0x21), eSUCCESS);
    EXPECT_EQ(GetCDCE706()->TestI2C(), eSUCCESS);
    // Read over the bus by device address and not through the driver. 0xD3 is the 7-bit address
    // 0x69 with the read bit set.
    EXPECT_EQ(GetI2C()->ReadRegister(0xD3, 136, &value), eSUCCESS);
    EXPECT_EQ(value, 0x21);
    EXPECT_EQ(GetI2C()->ReadRegister(0x10, 0, &value), eERR_INVALID_RESPONSE);

    Bench("fault i2c on");
    EXPECT_EQ(GetCDCE706()->TestI2C(), eERR_FAILED);
}
