// The serial interface, the SDI chips on it, and the video processor's mailbox.

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/GS2961.h"
#include "devices/GS2962.h"
#include "devices/GspiTap.h"
#include "devices/VXPDriver.h"
#include "support/BoardTest.h"
#include "support/Printed.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// Checks the serial bus drivers against the words that really cross the bus. The tests call GSPI,
// GS2961, GS2962 or VXPDriver, whose register accesses reach the simulated board, where m_tap
// collects one frame per start of the master and may replace what is read back. Expected frames
// are therefore raw words, address first. TakeFrames and TakeCommands empty the same store, so a
// test drains it after its setup and can look at a frame only once. Mailbox adds a ready video
// processor driver on top of the same tap.
class Gspi : public BoardTest {
protected:
    Gspi() : BoardTest(sim::Model::Mxr501, false, 1000) {}

    /// Every data word then reads as the next of these.
    void ReadsGive(Words words)
    {
        // The counter lives in the closure and moves only on reads of the data port, so status
        // reads keep their true value and the bus still works. With three words, the fourth data
        // read gives the first again. The list must not be empty, as its size is the divisor.
        m_tap.falsify = [words, next = size_t{0}](uint16_t address, uint16_t value) mutable {
            return address == GspiTap::kReadPort ? words[next++ % words.size()] : value;
        };
    }

    GspiTap m_tap{Hardware().board};
    // Starts as a failure, so a zero after construction can only come from the constructor that
    // was given it.
    int m_status = eERR_FAILED;
};

TEST_F(Gspi, FramesCarryDirectionAddressAndAutoIncrement)
{
    GSPI gspi(GSPI::Device::GS2962, false, *GetFPGA(), m_status, false);
    ASSERT_EQ(m_status, 0);
    Words back(2);
    EXPECT_EQ(gspi.Write(0x5120, Words{7, 8}), 0);
    EXPECT_EQ(gspi.Read(0x120, back), 0);
    EXPECT_EQ(back, (Words{7, 8}));

    gspi.SetExtAddressMode(true);
    EXPECT_EQ(gspi.WriteWord(0x3AB123, 9), 0);
    EXPECT_EQ(gspi.ReadWord(0xAB123, back[0]), 0);
    EXPECT_EQ(back[0], 9);
    // The low 12 address bits go into the first word, beside 0x8000 for a read, 0x1000 for a run
    // of several words and 0x2000 for extended mode, which adds a second word with bits 12 to 19.
    // So 0x3AB123 becomes 0x2123, 0xAB and loses its 3.
    EXPECT_EQ(m_tap.TakeFrames(), (Frames{{0x1120, 7, 8}, {0x9120}, {0x2123, 0xAB, 9}, {0xA123, 0xAB}}));
}

TEST_F(Gspi, RefusesWhatDoesNotFitTheFifo)
{
    GSPI gspi(GSPI::Device::GS2962, true, *GetFPGA(), m_status, false);
    EXPECT_EQ(gspi.Write(0, {}), eERR_OUT_OF_RANGE);
    // An extended address takes two of the 32 words in a frame, which leaves 30 for data: 31 are
    // refused, and 30 fill the frame exactly.
    EXPECT_EQ(gspi.Write(0, Words(31)), eERR_OUT_OF_RANGE);
    EXPECT_EQ(gspi.Read(0, {}), eERR_OUT_OF_RANGE);
    EXPECT_EQ(gspi.TxData(Words(33)), eERR_OUT_OF_RANGE);
    EXPECT_TRUE(m_tap.TakeFrames().empty());

    EXPECT_EQ(gspi.Write(0, Words(30)), 0);
    EXPECT_EQ(m_tap.TakeFrames().at(0).size(), 32U);
}

TEST_F(Gspi, GivesUpOnAMasterThatStaysBusy)
{
    GSPI gspi(GSPI::Device::GS2961, false, *GetFPGA(), m_status, false);
    int polls = 0;
    m_tap.falsify = [&polls](uint16_t, uint16_t) { return ++polls, 1; };

    EXPECT_EQ(gspi.WriteWord(1, 0), eERR_TIMEOUT);
    // The count goes back to zero here so that the read is measured alone. A write gives up after
    // 4 register reads, a read after 101, and the caller's word stays as it was.
    EXPECT_EQ(std::exchange(polls, 0), 4);
    uint16_t word = 77;
    EXPECT_EQ(gspi.ReadWord(1, word), eERR_TIMEOUT);
    EXPECT_EQ(polls, 101);
    EXPECT_EQ(word, 77);
}

TEST_F(Gspi, SdiChipsReportADeadBus)
{
    GS2961& receiver = *GetGS2961();
    GS2962& transmitter = *GetGS2962();
    // A good signal is present, so the failures below come from the bus and not from a missing
    // source.
    Bench("plug 9 sdi 1280x720p @60");
    Bench("fault spi on");

    int type = -1;
    uint16_t standard = 0;
    EXPECT_LT(receiver.GetSDIType(type), 0);
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(receiver.IsValidSDIFormatDetected(standard));
    EXPECT_LT(receiver.Init(), 0);
    EXPECT_LT(transmitter.GetDetectedVideoStandard(standard), 0);
    EXPECT_LT(transmitter.EnableLevelA_BConversion(), 0);
    EXPECT_LT(transmitter.SetEmbeddedPacket(1), 0);
}

TEST_F(Gspi, SdiChipsChangeOnlyTheirOwnBits)
{
    GS2961& receiver = *GetGS2961();
    GS2962& transmitter = *GetGS2962();
    // With all bits set beforehand, the frames show which one a call clears: Init drops bit 8 of
    // register 1, and EnableLevelA_BConversion bit 9 of register 0. SetEmbeddedPacket needs no
    // read first, since it fills registers 10 and 11 whole, low half first.
    receiver.Write(1, 0xFFFF);
    transmitter.Write(0, 0xFFFF);
    m_tap.TakeFrames();

    EXPECT_EQ(receiver.Init(), 0);
    EXPECT_EQ(transmitter.EnableLevelA_BConversion(), 0);
    EXPECT_EQ(transmitter.SetEmbeddedPacket(0x89C60101), 0);
    EXPECT_EQ(m_tap.TakeFrames(), (Frames{{0x8001}, {1, 0xFEFF}, {0x8000}, {0, 0xFDFF}, {10, 0x0101}, {11, 0x89C6}}));

    receiver.Write(25, 0x0A);
    receiver.Write(26, 0x89);
    EXPECT_EQ(receiver.GetVPID(), 0x890A);
}

TEST_F(Gspi, ReceiverDescribesTheSignal)
{
    const struct {
        const char* format;
        int width;
        int type;
        bool interlaced;
        float multiplier;
    } cases[] = {
        {"NTSC (480i)", 720, 0, true, 1.001F},
        {"1280x720p @60", 1280, 1, false, 1},
        {"1920x1080p @59.94", 1920, 2, false, 1.001F},
    };
    GS2961& receiver = *GetGS2961();
    uint16_t standard = 0;
    EXPECT_FALSE(receiver.IsValidSDIFormatDetected(standard));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.format);
        Bench(std::string("plug 9 sdi ") + each.format);
        uint16_t width = 0;
        int type = -1;
        bool interlaced = false;
        float multiplier = 0;
        EXPECT_TRUE(receiver.IsValidSDIFormatDetected(standard));
        receiver.GetWords_Per_Actline(width);
        receiver.GetSDIType(type);
        receiver.GetInterlaced(interlaced);
        receiver.GetMultiplierValue(multiplier);
        EXPECT_EQ(std::tuple(int{width}, type, interlaced, multiplier),
                  std::tuple(each.width, each.type, each.interlaced, each.multiplier));
    }
}

TEST_F(Gspi, ReceiverTellsSupportedRastersByTheirLineLength)
{
    const struct {
        uint16_t code;
        uint16_t words;
        bool valid;
    } cases[] = {{0, 1280, true},   {0, 0, false},    {2, 1280, false},  {9, 1920, false}, {27, 720, true},
                 {28, 720, false},  {29, 2048, true}, {29, 1920, false}, {43, 1920, true}, {45, 3840, false},
                 {44, 1920, false}, {60, 1920, true}, {60, 2200, false}};
    GS2961& receiver = *GetGS2961();
    for (const auto& each : cases) {
        // The first data read yields the code in the high byte, the second the words per line: 27
        // becomes 0x1B00, then 720. Installing the list anew for each case starts it at the code
        // again.
        ReadsGive({static_cast<uint16_t>(each.code << 8), each.words});
        uint16_t standard = 0;
        EXPECT_EQ(receiver.IsValidSDIFormatDetected(standard), each.valid) << each.code << " " << each.words;
        // The code is handed out even when the raster is refused. Code 0 is accepted with 1280
        // words and refused with 0, so a caller has to go by the return value.
        EXPECT_EQ(standard, each.code);
    }
}

class Mailbox : public Gspi {
protected:
    Mailbox()
    {
        m_driver.ClearReadStatus(); // of the processor's announcement
        m_driver.SetInitializationComplete(true);
        m_tap.TakeFrames();
    }

    VXPDriver m_driver{*GetFPGA(), m_status, false};
};

TEST_F(Mailbox, AnExchangeWritesTheFrameAnnouncesItAndReleasesTheReply)
{
    EXPECT_EQ(m_driver.SetNoiseReductionLevel(1, 5), 0);
    // The command goes to 0xEFE00, a 1 at 0xEFE24 announces it, the reply is read from 0xEFF00,
    // and a 0 at 0xEFF24 releases it. The checksum makes the words add up to zero in 16 bits:
    // 0x0107 + 0x8005 + 0x7EF4 = 0x10000.
    EXPECT_EQ(m_tap.TakeFrames(),
              (Frames{{0x3E00, 0xEF, 0x0107, 0x8005, 0x7EF4}, {0x2E24, 0xEF, 1}, {0xBF00, 0xEF}, {0x2F24, 0xEF, 0}}));
}

TEST_F(Mailbox, ARefusalIsSentOnceMoreButADamagedReplyIsNot)
{
    // This case and the next return the same error; only the number of commands shows that this
    // one was repeated.
    EXPECT_EQ(m_driver.SendCmdGetACK({0x0EE, {0}}), eERR_INVALID_RESPONSE);
    EXPECT_EQ(m_tap.TakeCommands().size(), 2U);

    // A query's reply is no acknowledgement.
    EXPECT_EQ(m_driver.SendCmdGetACK({0x62F, {0}}), eERR_INVALID_RESPONSE);
    EXPECT_EQ(m_tap.TakeCommands().size(), 1U);

    // The last word is one too high: 0x0001 + 0x0107 needs 0xFEF8 to reach zero.
    ReadsGive({0x0001, 0x0107, 0xFEF9});
    EXPECT_EQ(m_driver.SetNoiseReductionLevel(0, 1), eERR_CHECKSUM_MISMATCH);
    EXPECT_EQ(m_tap.TakeCommands().size(), 1U);
}

TEST_F(Mailbox, TheTwentySecondFailedResendInARowResetsTheProcessor)
{
    const auto failTimes = [this](int count) {
        return Printed([&] {
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(m_driver.SendCmdGetACK({0x107, {0}}, 1), eERR_TIMEOUT);
        });
    };
    Bench("fault vxp on");
    EXPECT_THAT(failTimes(20), Not(HasSubstr("last resort")));

    // A success at the first attempt does not clear the count.
    Bench("fault vxp off");
    EXPECT_EQ(m_driver.SetBackground(1, 2, 3), 0);
    Bench("fault vxp on");
    EXPECT_THAT(failTimes(1), Not(HasSubstr("last resort")));
    EXPECT_THAT(failTimes(1), HasSubstr("Resetting chip as last resort done"));
    EXPECT_THAT(Bench("vxp main"), testing::ElementsAre("mode main", HasSubstr("date")));
    // The reset also starts the count again, so 21 more failures pass quietly and leave it one
    // short.
    EXPECT_THAT(failTimes(21), Not(HasSubstr("last resort")));

    // One at the second attempt does.
    Bench("fault vxp off");
    // Drops the commands of the failed calls, which would otherwise count as sent and let the
    // first attempt succeed.
    m_tap.TakeFrames();
    size_t sent = 0;
    // Until two commands have gone out the status reads 0, which means neither a busy master nor a
    // waiting reply. So the first attempt times out and the resend is answered.
    m_tap.falsify = [&](uint16_t address, uint16_t value) -> uint16_t {
        sent += m_tap.TakeCommands().size();
        return address == GspiTap::kStatus && sent < 2 ? 0 : value;
    };
    EXPECT_EQ(m_driver.SetBackground(1, 2, 3), 0);
    Bench("fault vxp on");
    EXPECT_THAT(failTimes(21), Not(HasSubstr("last resort")));
}

TEST_F(Mailbox, StaleRepliesAreReadAwayOnceInitialisedButNotForEver)
{
    // Status 2 shows an idle master with a reply that never goes away, so the clearing of old
    // replies runs to its limit.
    m_tap.falsify = [](uint16_t address, uint16_t value) -> uint16_t {
        return address == GspiTap::kStatus ? 2 : value;
    };
    const auto repliesReadBeforeACommand = [this] {
        EXPECT_EQ(m_driver.SendCmd({0x107, {0}}), 0);
        const Frames frames = m_tap.TakeFrames();
        // SendCmd does not wait for an answer, so the announcement is the last frame, and the
        // replies counted next were read before it. After 12 of them the command goes out
        // regardless.
        EXPECT_EQ(frames.back(), (Words{0x2E24, 0xEF, 1}));
        return std::count(frames.begin(), frames.end(), Words{0xBF00, 0xEF});
    };
    EXPECT_EQ(repliesReadBeforeACommand(), 12);
    m_driver.SetInitializationComplete(false);
    EXPECT_EQ(repliesReadBeforeACommand(), 0);
}

TEST_F(Mailbox, RareCommandsPackTheirParameters)
{
    using Lock = tag_eVXPLockType;
    const auto reference = tag_eVXPReferenceTiming::Last;
    EXPECT_EQ(m_driver.SendGenlockCmd(nullptr, Lock::Reference, reference), 0);
    EXPECT_EQ(m_driver.SendGenlockCmd(nullptr, Lock::Input, reference), 0);
    EXPECT_EQ(m_driver.SendGenlockCmd(nullptr, Lock::FreeRun, reference), 0);
    EXPECT_EQ(m_driver.SendLowLatencyCmd('P', 806, 768), 0);
    EXPECT_EQ(m_driver.SetMemoryBitDepth(tag_eMemoryBitDepth::Bits8), 0);
    EXPECT_EQ(m_driver.SetImageBorder(2, eMode::On, 4, {1, 2, 3}), 0);
    EXPECT_EQ(m_driver.SetOutputImageParam(1, true, tag_eVXPImageSelect::Live, {1, 2, 3, 4}), 0);
    EXPECT_EQ(m_driver.SetTextString(1, 2, 3, 4), 0);
    EXPECT_EQ(m_driver.AutoCenter(1), 0);
    // The top bit of 0xFF is dropped before it joins the 0x8000 of the first argument, which gives
    // 0x807F; 0x85 likewise shrinks to 0x05.
    EXPECT_EQ(m_driver.SetFieldDetectMode(1, tag_eVXP_FIELDID::Default, 0xFF, 0x85), 0);
    EXPECT_EQ(m_driver.RequestPixelMeasurement(1, 7, 8), eERR_TIMEOUT) << "the model gives one reply of the three";
    // A header holds the number of parameter words less one in its top four bits and the command
    // in the other twelve: 0x751D is command 0x51D with eight words.
    EXPECT_EQ(m_tap.TakeCommands(), (Frames{
                                        {0x751D, 1, 4, 0, 0, 0, 0, 0xFCC0, 0x019B},
                                        {0x751D, 2, 4, 0, 0, 0, 1, 0, 0},
                                        {0x751D, 0, 0, 0, 0, 0, 0, 0, 0},
                                        {0x0515, 138},
                                        {0x2505, 0x003C, 0, 0x8170},
                                        {0x511D, 0x30, 1, 1, 2, 3, 4},
                                        {0x811D, 0x29, 1, 1, 3, 4, 1, 2, 0xFF, 0},
                                        {0xAA0C, 100, 100, 100, 20, 0x7F00, 0xFF00, 0x7F00, 0, 0, 0x80, 0},
                                        {0x0122, 0x8000},
                                        {0x020F, 0x8000},
                                        {0x1419, 0x807F, 0x05},
                                        {0x240C, 0x801C, 7, 8},
                                        {0x1626, 0xC000, 1},
                                        {0x151B, 0x8000, 1},
                                    }));
}

TEST_F(Mailbox, AParameterOutOfRangeSendsNothing)
{
    // 64, 256, 1024, 16 and 32 are the first values that no longer fit 6, 8, 10, 4 and 5 bits. 806
    // with 768 is accepted for 'P', so in the 'X' call the letter alone is at fault.
    const int statuses[] = {
        m_driver.SetNoiseReductionLevel(0, 64),
        m_driver.SetNoiseReductionLevel(2, 0),
        m_driver.SetDetailEnhancementAndNoiseThreshold(0, 0, 256),
        m_driver.SetInputBlackRemoval(0, {0, 1024, 0}),
        m_driver.SetDeinterlacerMode(0, tag_e_VXP_IFMD::Standard, 16),
        m_driver.SetInputResolutionIndex(125),
        m_driver.SetOutputWindow(2, {}),
        m_driver.SetOutputImageParam(0, false, tag_eVXPImageSelect::Live, {0, 0, 0, 1}),
        m_driver.SendLowLatencyCmd('X', 806, 768),
        m_driver.SendLowLatencyCmd('P', 767, 768),
        m_driver.SendLowLatencyCmd('P', 4096, 100),
        m_driver.SetISPMode(0, 32, tag_eISPMode::Program, 6),
    };
    EXPECT_THAT(statuses, testing::Each(eERR_OUT_OF_RANGE));
    // The check comes before any bus traffic, even the clearing of old replies.
    EXPECT_TRUE(m_tap.TakeFrames().empty());
}

TEST_F(Mailbox, AFadeThatNeverEndsTimesOut)
{
    // As every reply: an acknowledgement that also reads as a fade in progress.
    Words reply(18);
    reply[0] = 0x1001;
    reply[2] = 1;
    reply[3] = 0xEFFE;
    // The header 0x1001 announces two parameter words, 0 and 1, and 0xEFFE brings the sum to
    // 0x10000. Zeros pad the reply to 18 words, the longest a header can announce: itself, 16
    // parameters and a checksum. The list repeats after 18, so replies read at that length begin
    // with the header again.
    ReadsGive(reply);
    EXPECT_EQ(m_driver.TransitionDown(0, 10), eERR_TIMEOUT);
    EXPECT_EQ(m_tap.TakeCommands().size(), 2U + 2000);
}

} // namespace
