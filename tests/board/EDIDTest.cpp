/*
 * Drives the EDID memory of each input and compares what the EDID object reports with the bytes
 * that the simulated memory holds. A fresh EDID object on the same input stands for a restart,
 * since it has only the memory to learn from. Power failures are played by counting the writes to
 * register 0x0340, one for each byte read or written, and switching on a bench fault at a chosen
 * count. GetEDIDPtr is more than a lookup: after SetInitializationComplete(true) it also reads,
 * and if need be repairs, a memory that is not yet known, whereas calls through a kept reference
 * do not.
 */
#include "FpgaFixture.h"

#include "board/EDID.h"
#include "board/EDIDTiming.h"
#include "video/VideoFormatsStd.h"

#include <cstdlib>
#include <gmock/gmock.h>

using testing::ContainsRegex;
using testing::HasSubstr;

namespace {

constexpr auto kAnalog = tag_eEdidInputType::Analog;
constexpr auto kDigital = tag_eEdidInputType::Digital;

class Edid : public FullBoard {
protected:
    // The EDID carries the unit's name, so the name has to be set before a test writes a memory.
    Edid() { Fpga().SetSystemName(); }

    /// Some bytes of an input's memory, in hex.
    std::string Memory(int input, size_t first = 0, size_t count = 128)
    {
        // The bench prints two hex digits for a byte, hence the doubling: bytes 54 to 71 are the
        // characters 108 to 143.
        return Bench("edid " + std::to_string(input)).front().substr(2 * first, 2 * count);
    }

    /// What an independent decoder makes of the memory.
    std::string Decoded(int input)
    {
        PutFile("/tmp/edid.hex", Memory(input));
        const std::string command = "edid-decode " + HostPath("/tmp/edid.hex") + " >" + HostPath("/tmp/edid.txt");
        EXPECT_EQ(std::system(command.c_str()), 0) << "is edid-decode installed?";
        return FileText("/tmp/edid.txt");
    }

    /// The format that the next start finds.
    static std::string FormatAfterRestart(int input)
    {
        EDID fresh(input, kAnalog);
        EXPECT_EQ(fresh.InitEDIDHardware(), eSUCCESS);
        // Returned as a string because the object that owns the format ends with this call.
        return fresh.GetVideoFormat()->FormatGetName();
    }
};

} // namespace

TEST_F(Edid, ANewMemoryGetsTheFactoryEdidAtTheFirstUseAfterStartUp)
{
    GetEDIDPtr(1)->SetInitializationComplete(true);
    // Bytes 1 to 6 of a valid EDID are ff as well, so the test looks at byte 8 to tell a blank
    // memory from a written one.
    EXPECT_EQ(Memory(1, 8, 2), "ffff");

    EXPECT_STREQ(GetEDIDPtr(1)->GetVideoFormat()->FormatGetName(), "1024x768 @59.94");
    // The pixel clock comes first, low byte first, in steps of 10 kHz: 0x195c is 6492, or 64.92
    // MHz. The width joins the third byte, 00, with the high digit of the fifth, 4, to 0x400,
    // which is 1024.
    EXPECT_EQ(Memory(1, 54, 18), "5c1900404100263018883600000000000018");
    EXPECT_THAT(Decoded(1), HasSubstr("Analog display"));
    // Using input 1 must leave the memories of the other inputs alone.
    EXPECT_EQ(Memory(2, 8, 2), "ffff");
    EXPECT_EQ(GetEDIDPtr(9), nullptr);
}

TEST_F(Edid, DecodesToTheFormatThatWasSet)
{
    const std::pair<const char*, const char*> cases[] = {
        {"800x600 @72", "DTD 1: +800x600 +72\\.18.* 50\\.000000 MHz"},
        {"1920x1080p @60", "DTD 1: +1920x1080 +60\\.000.* 148\\.500000 MHz"},
        {"1920x1080i @50", "DTD 1: +1920x1080i +50\\.000.* 74\\.250000 MHz"},
    };
    for (const auto& [name, timing] : cases) {
        ASSERT_EQ(GetEDIDPtr(5)->SetVideoFormat(name), eSUCCESS);
        const std::string decoded = Decoded(5);
        EXPECT_THAT(decoded, ContainsRegex(timing));
        EXPECT_THAT(decoded, HasSubstr("Version & Revision: 1.3"));
        EXPECT_THAT(decoded, HasSubstr("Manufacturer: QZV"));
        EXPECT_THAT(decoded, HasSubstr("Digital display"));
        EXPECT_THAT(decoded, HasSubstr("'MXR-502 3G'"));
        EXPECT_THAT(decoded, ContainsRegex("Checksum: 0x..\n")) << "a wrong one is followed by the right one";
    }
    GetEDIDPtr(5)->SetVideoFormat("800x600 @72");
    // Here 0x1388 is 5000, or 50.00 MHz. The final 1e makes both sync pulses positive, where the
    // 18 of the factory timing makes them negative.
    EXPECT_EQ(Memory(5, 54, 18), "881320f0305842203878560800000000001e");
}

TEST_F(Edid, EveryListedFormatSurvivesARestart)
{
    for (const tag_vidf& format : vidfDefaults) {
        if (!(format.usiValidMask & kListEdid))
            continue;
        SCOPED_TRACE(format.szName);
        ASSERT_EQ(GetEDIDPtr(7)->SetVideoFormat(format.szName), eSUCCESS);
        const std::string written = Memory(7);

        // Twins that an EDID cannot tell apart come back under the first one's name.
        EXPECT_EQ(MakeDetailedTiming(VideoFormat(FormatAfterRestart(7)).Row()), MakeDetailedTiming(format));
        // The restart must find the memory sound and leave each byte as it was.
        EXPECT_EQ(Memory(7), written);
    }
}

TEST_F(Edid, AnUnfamiliarTimingIsMatchedByItsRateOrElseReplaced)
{
    // The detailed timing starts at byte 54, so these are its bytes 8 and 2.
    constexpr uint8_t kHFrontPorch = 62;
    constexpr uint8_t kHActive = 56;
    EDID& edid = *GetEDIDPtr(3);
    for (const char* name : {"1280x720p @50", "1920x1080i @50"}) {
        edid.SetVideoFormat(name);
        // A raw write of one byte leaves the checksum as it was, so VerifyEDID fails. Size and
        // rate still point to the format, and the restart finds it again.
        edid.Write(kHFrontPorch, 1);
        EXPECT_EQ(edid.VerifyEDID(), eERR_FAILED);
        EXPECT_EQ(FormatAfterRestart(3), name);
    }
    // The low byte of the width 1920, or 0x780, becomes 01. That makes 0x701, or 1793, which fits
    // no format, so the factory format takes over.
    edid.Write(kHActive, 1);
    EXPECT_EQ(FormatAfterRestart(3), "1024x768 @59.94");
}

TEST_F(Edid, AWriteCutShortIsRepairedWholeAtTheNextStart)
{
    constexpr uint8_t kHeader = 0;
    constexpr uint8_t kChecksum = 127;
    // The bytes are written in order from 0, and the timing fills 54 to 71. A cut at 57 mixes two
    // timings, while cuts at 100 and 126 leave the new timing whole with the old checksum, so the
    // new format wins.
    const struct {
        int cut; ///< the last byte written before the power fails; -1 spoils the header alone
        const char* format;
    } cases[] = {
        {57, "1024x768 @59.94"}, // a descriptor of two formats matches none
        {100, "1280x1024 @60"},
        {126, "1280x1024 @60"},
        {-1, "800x600 @72"},
    };
    EDID& edid = *GetEDIDPtr(5);
    for (const auto& [cut, format] : cases) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(edid.SetVideoFormat("800x600 @72"), eSUCCESS);
        if (cut < 0) {
            uint8_t sum = 0;
            edid.Read(kChecksum, &sum);
            edid.Write(kHeader, 0x10);
            // Lowering the checksum by what the header gained keeps the sum of all bytes right, so
            // that the header alone gives the damage away.
            edid.Write(kChecksum, static_cast<uint8_t>(sum - 0x10));
        } else {
            int requests = 0;
            AfterWriteTo(0x0340, [&] {
                // Request n writes byte n - 1, so the fault has to come on after request cut + 1.
                if (++requests == cut + 1)
                    Bench("fault edid on");
            });
            EXPECT_EQ(edid.SetVideoFormat("1280x1024 @60"), eERR_FAILED);
            // The hook refers to the local counter and has to be replaced before the counter goes
            // out of scope.
            AfterWriteTo(0x0340, [] {});
            Bench("fault edid off");
        }

        EDID fresh(5, kDigital);
        EXPECT_EQ(fresh.InitEDIDHardware(), eSUCCESS);
        EXPECT_STREQ(fresh.GetVideoFormat()->FormatGetName(), format);
        EXPECT_EQ(fresh.VerifyEDID(), eSUCCESS);
        EXPECT_THAT(Decoded(5), ContainsRegex("Checksum: 0x..\n"));

        // Sound now, so the next start leaves it alone.
        EDID again(5, kAnalog);
        const Writes writes = WritesOf([&] { again.InitEDIDHardware(); });
        // Reads go through 0x0340 too; the value 1 marks a request that writes, and there must be
        // none.
        EXPECT_EQ(std::ranges::count(writes, std::pair(0x0340, 0x0001)), 0);
        EXPECT_STREQ(again.GetVideoFormat()->FormatGetName(), format);
    }
}

// The type is in byte 20, ahead of the timing, so it is intact when the write stops at byte 57.
// The repair falls back to the factory format but keeps that type, whatever type the new object
// was built with.
TEST_F(Edid, AWriteCutShortInTheTimingKeepsTheTypeThatTheMemoryAnnounces)
{
    EDID& edid = *GetEDIDPtr(6);
    ASSERT_EQ(edid.SetEDIDType(kAnalog), eSUCCESS);
    ASSERT_EQ(edid.SetVideoFormat("800x600 @72"), eSUCCESS);
    // The power fails within the new timing: a descriptor of two formats matches none.
    int requests = 0;
    AfterWriteTo(0x0340, [&] {
        if (++requests == 57 + 1)
            Bench("fault edid on");
    });
    EXPECT_EQ(edid.SetVideoFormat("1280x1024 @60"), eERR_FAILED);
    AfterWriteTo(0x0340, [] {});
    Bench("fault edid off");

    EDID fresh(6, kDigital);
    EXPECT_EQ(fresh.InitEDIDHardware(), eSUCCESS);
    EXPECT_STREQ(fresh.GetVideoFormat()->FormatGetName(), "1024x768 @59.94");
    EXPECT_EQ(fresh.GetEDIDType(), kAnalog);
    EXPECT_EQ(fresh.VerifyEDID(), eSUCCESS);
    EXPECT_THAT(Decoded(6), HasSubstr("Analog display"));
}

TEST_F(Edid, ARepairThatCannotBeWrittenIsTriedAgainAtTheNextUse)
{
    constexpr uint8_t kHActive = 56;
    EDID& edid = *GetEDIDPtr(4);
    ASSERT_EQ(edid.SetVideoFormat("1280x1024 @60"), eSUCCESS);
    edid.Write(kHActive, 1); // a timing of no format
    edid.SetInitializationComplete(true);

    // The memory reads back whole, with one request for the first byte that a new memory gets wrong, and then the
    // repair begins.
    int requests = 0;
    AfterWriteTo(0x0340, [&] {
        // Request 1 is the wake-up read, 2 to 129 read the memory, and 130 is the first write of
        // the repair, after which the fault comes on.
        if (++requests == 1 + 128 + 1)
            Bench("fault edid on");
    });
    GetEDIDPtr(4);
    AfterWriteTo(0x0340, [] {});
    Bench("fault edid off");
    EXPECT_FALSE(edid.IsMemoryKnown());
    // The fault is already off, yet a setting is refused as long as the memory is unknown. Only
    // the next GetEDIDPtr repairs it.
    EXPECT_EQ(edid.SetEDIDType(kDigital), eERR_FAILED);

    GetEDIDPtr(4);
    EXPECT_TRUE(edid.IsMemoryKnown());
    EXPECT_STREQ(edid.GetVideoFormat()->FormatGetName(), "1024x768 @59.94");
    EXPECT_EQ(edid.GetEDIDType(), kAnalog);
    EXPECT_EQ(edid.VerifyEDID(), eSUCCESS);
}

TEST_F(Edid, AReadBackThatFailsLogsWhatCouldNotBeRead)
{
    // The requests that go through, counted from the wake-up read of a sound memory: the timing is read first, then
    // the type, then the rest.
    const struct {
        int channel;
        int requestsThatHold;
        const char* message;
    } cases[] = {
        {1, 1, "Unable to read the pixel rate LSB from EDID\r\n"},
        {2, 3, "Unable to read the H Active from EDID\r\n"},
        {3, 19, "Unable to read the Input type from EDID\r\n"},
        {7, 20, "Error reading EDID7 Byte 0x00\r\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        EDID& edid = *GetEDIDPtr(test.channel);
        // A reset writes a sound memory first, so that the requests counted below are reads and
        // none belongs to a repair.
        ASSERT_EQ(edid.HandleReset(true), eSUCCESS);
        edid.SetInitializationComplete(true);

        int requests = 0;
        AfterWriteTo(0x0340, [&] {
            if (++requests == test.requestsThatHold)
                Bench("fault edid on");
        });
        testing::internal::CaptureStdout();
        GetEDIDPtr(test.channel);
        const std::string output = testing::internal::GetCapturedStdout();
        AfterWriteTo(0x0340, [] {});
        Bench("fault edid off");
        EXPECT_FALSE(edid.IsMemoryKnown());
        EXPECT_THAT(output, HasSubstr(test.message));
    }
}

TEST_F(Edid, AChangeCutShortIsUndoneInTheMemoryAtTheNextUse)
{
    EDID& edid = *GetEDIDPtr(6);
    ASSERT_EQ(edid.SetVideoFormat("1280x720p @60"), eSUCCESS);
    ASSERT_EQ(edid.SetEDIDType(kAnalog), eSUCCESS);
    edid.SetInitializationComplete(true);
    ASSERT_TRUE(GetEDIDPtr(6)->IsMemoryKnown());

    // The new timing reaches the memory, the checksum does not.
    int requests = 0;
    AfterWriteTo(0x0340, [&] {
        // Request 100 writes byte 99, past the end of the timing at 71 and short of the checksum
        // at 127.
        if (++requests == 100)
            Bench("fault edid on");
    });
    EXPECT_EQ(edid.SetVideoFormat("1920x1080p @60"), eERR_FAILED);
    AfterWriteTo(0x0340, [] {});
    // The fault is still on, so the attempt to restore the memory fails and it stays unknown.
    EXPECT_FALSE(GetEDIDPtr(6)->IsMemoryKnown());
    Bench("fault edid off");

    EXPECT_TRUE(GetEDIDPtr(6)->IsMemoryKnown());
    // The object still knows the last format that was set with success and writes it back. A
    // restart at this point would have taken the new timing from the memory instead.
    EXPECT_STREQ(edid.GetVideoFormat()->FormatGetName(), "1280x720p @60");
    EXPECT_EQ(edid.VerifyEDID(), eSUCCESS);
    EXPECT_EQ(FormatAfterRestart(6), "1280x720p @60");
}

TEST_F(Edid, TheTypeChangesOneByteAndOutlastsARestart)
{
    EDID& edid = *GetEDIDPtr(2);
    edid.SetVideoFormat("1280x1024 @60");
    // Byte 127 is left out because the checksum changes along with the type.
    const std::string analog = Memory(2, 0, 127);
    EXPECT_EQ(edid.SetEDIDType(kDigital), eSUCCESS);
    // Byte 20 is the characters 40 and 41: 80 for digital in place of 08 for analog.
    EXPECT_EQ(Memory(2, 0, 127), analog.substr(0, 40) + "80" + analog.substr(42));
    EXPECT_EQ(WritesOf([&] { edid.SetEDIDType(kDigital); }), Writes{});

    EDID fresh(2, kAnalog);
    fresh.InitEDIDHardware();
    EXPECT_EQ(fresh.GetEDIDType(), kDigital);
    EXPECT_EQ(fresh.VerifyEDID(), eSUCCESS);

    EXPECT_EQ(fresh.HandleReset(true), eSUCCESS);
    EXPECT_EQ(Memory(2, 20, 1), "08");
    EXPECT_EQ(FormatAfterRestart(2), "1024x768 @59.94");
}

TEST_F(Edid, AFailedChangeIsForgottenAndTheNextSettingWrites)
{
    EDID& edid = *GetEDIDPtr(5);
    edid.SetVideoFormat("800x600 @72");
    const std::string good = Memory(5);
    EXPECT_EQ(edid.SetVideoFormat("no such format"), eERR_FAILED);

    Bench("fault edid on");
    EXPECT_EQ(edid.SetVideoFormat("1280x1024 @60"), eERR_FAILED);
    EXPECT_STREQ(edid.GetVideoFormat()->FormatGetName(), "800x600 @72");
    Bench("fault edid off");

    // Every byte is written, and then the verification fails.
    int requests = 0;
    AfterWriteTo(0x0340, [&] {
        // Requests 1 to 128 write the memory, and 129 is the first read of the verification.
        if (++requests == 128 + 1)
            Bench("fault spi on");
    });
    EXPECT_EQ(edid.SetEDIDType(kAnalog), eERR_FAILED);
    EXPECT_EQ(edid.GetEDIDType(), kDigital);
    Bench("fault spi off");
    EXPECT_NE(Memory(5), good);

    // The object already reports digital, and on a known memory setting the same type writes
    // nothing. After the failed change it must write all the same, or the analog bytes would stay.
    EXPECT_EQ(edid.SetEDIDType(kDigital), eSUCCESS);
    EXPECT_EQ(Memory(5), good);
}

TEST_F(Edid, TheDumpShowsWhatCannotBeRead)
{
    GetEDIDPtr(8)->HandleReset(true);
    testing::internal::CaptureStdout();
    GetEDIDPtr(8)->PrintEDIDContents();
    Bench("fault spi on");
    GetEDIDPtr(8)->PrintEDIDContents();
    const std::string output = testing::internal::GetCapturedStdout();
    // The bytes 47 56 are the maker's code, five bits a letter: 17, 26 and 22 stand for Q, Z and
    // V.
    EXPECT_THAT(output, HasSubstr("0x00: 00 FF FF FF FF FF FF 00 47 56 "));
    EXPECT_THAT(output, HasSubstr("0x70: XX XX "));
}
