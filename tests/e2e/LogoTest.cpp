/*
 * Captures the picture on air as a logo through the unit's text commands, then selects, reloads
 * and deletes it, also with a bus fault, blocked files or a power cut in between. The tests start
 * from the same state, logo 1 captured from input 5 and selected. They judge the outcome by the
 * replies, by the files in the logo directory, by the picture on air and by one word read back
 * from frame memory. Where a step must fail, the earlier logo is read before it and compared after
 * it.
 */
#include "common/SysErrors.h"
#include "support/FrontPanel.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace {

constexpr const char* kLogoFile = "/mnt/nand/logo/Logo1.bin";
constexpr const char* kUnfinishedLogoFile = "/mnt/nand/logo/Logo1.bin.tmp";
constexpr const char* kLogoSettings = "/var/mxr/xml/logo/LogoSettings.xml";
constexpr int kPlaybackBank = 0x0B44;

/// A unit with input 5 on air and captured as logo 1, which is selected.
class Logos : public Unit502 {
protected:
    void SetUp() override
    {
        Config().bench = {"plug 5 dvi 1280x720p @60", "plug 6 dvi 1024x768 @60"};
        PowerOn();
        // Must come before the capture, which takes what is on program. The logo gets the size of
        // the output, not of the source: input 5 is 1280x720p, yet the tests read [1024x768].
        PutOnAir(*this, 5);
        Ok("LOGOSAVE -l 1");
        Ok("LOGOSEL -l 1");
    }

    std::string State(int logo) { return Field(Ok(StringPrintf("LOGOSTAT -l %d -?", logo)), "-s"); }

    /// Whether the last chunk of the first bank is that of the frame.
    bool BankHolds(const std::string& frame)
    {
        // These writes choose the place that the read below returns, so they come first.
        for (const char* write : {"FRW -r B00 -d 40", "FRW -r B04 -d 17FB", "FRW -r B0A -d 1"})
            Ok(write);
        // One 16-bit word stands for the frame, high byte first: bytes 12 and 34 (hex) must read
        // as 0x1234. The casts keep a byte above 7F from turning negative. A frame under 1024
        // bytes would wrap this subtraction round.
        const size_t start = frame.size() - 1024;
        return ReadRegister(*this, 0x0B06) ==
               (static_cast<uint8_t>(frame[start]) << 8 | static_cast<uint8_t>(frame[start + 1]));
    }
};

TEST_F(Logos, CommandsAnswerInTheirOwnForms)
{
    // The order of the rows matters. The list loses the empty logos once input 10 is selected and
    // BLACK once it is taken, and LOGOLOAD works until logo 1 is deleted.
    ExpectReplies(*this, {{"LOGOSEL -?", "LOGOSEL -l 1 -v 9 --min 0 --max 3 -e 0"},
                          {"LOGOSEL --list", "0:\"BLACK\"\n1:\"LOGO1\"\n2:\"LOGO2\"\n3:\"LOGO3\"\nLOGOSEL -e 0"},
                          {"ISEL -i 10", "ISEL -e 0"},
                          {"LOGOSEL --list", "0:\"BLACK\"\n1:\"LOGO1\"\nLOGOSEL -e 0"},
                          {"TAKE", "TAKE -e 0"},
                          {"LOGOSEL --list", "1:\"LOGO1\"\nLOGOSEL -e 0"},
                          {"LOGOSTAT -l 0 -?", "LOGOSTAT -l 0 -s \"\" -e 0"},
                          {"LOGOSTAT -l 1 -?", "LOGOSTAT -l 1 -s \"[1024x768]\" -e 0"},
                          {"LOGOSTAT -l 1", "LOGOSTAT -e -9999"},
                          {"LOGOSTAT -?", "LOGOSTAT -e -8999"},
                          {"LOGOSEL -l 4", "LOGOSEL -e -8999"},
                          {"LOGOSAVE -l 0", "LOGOSAVE -e -8999"},
                          {"LOGODEL -l 4", "LOGODEL -e -8999"},
                          {"LOGOLOAD", "LOGOLOAD -e 0"},
                          {"LOGODEL -l 1", "LOGODEL -e 0"},
                          {"LOGOSEL -?", "LOGOSEL -l 1 -v 0 --min 0 --max 3 -e 0"},
                          {"LOGOSTAT -l 1 -?", "LOGOSTAT -l 1 -s \"[EMPTY]\" -e 0"},
                          {"LOGOLOAD", "LOGOLOAD -e -9999"}});
    EXPECT_FALSE(HasFile(kLogoFile));
}

TEST_F(Logos, ASelectionThatTheBusRefusedIsShownOnceItAnswers)
{
    Ok("LOGOSAVE -l 3");
    PutOnAir(*this, 10);
    Bench("fault spi on");
    // The command fails, but the unit keeps the choice: the picture must change to logo 3 without
    // a second LOGOSEL.
    EXPECT_LT(Status("LOGOSEL -l 3"), eSUCCESS);
    Bench("fault spi off");
    EXPECT_EQ(Field(Ok("LOGOSEL -?"), "-l"), "3");
    EXPECT_TRUE(Eventually([&] { return Picture(*this) == "logo 3"; })) << Picture(*this);
}

TEST_F(Logos, ALogoIsASourceAndComesBackAfterAPowerCut)
{
    const std::string frame = FileText(kLogoFile);
    // 1024 x 768 pixels of 4 bytes.
    EXPECT_EQ(frame.size(), 3'145'728U);
    PutOnAir(*this, 10);
    EXPECT_EQ(Picture(*this), "logo 1");

    // Capturing into another slot does not put that one on air.
    Ok("LOGOSAVE -l 3");
    EXPECT_EQ(Picture(*this), "logo 1");
    Ok("LOGOSEL -l 3");
    EXPECT_EQ(Picture(*this), "logo 3");

    Ok("SAVE");
    PowerCycle();
    EXPECT_EQ(Picture(*this), "logo 3");
    // The frame is that of logo 1, so the power-up must have reloaded it too, although logo 3 is
    // the one on air.
    EXPECT_TRUE(BankHolds(frame));

    // Slot 2 was never filled. Selecting it succeeds, but gives black and reads back as 0.
    Ok("LOGOSEL -l 2");
    EXPECT_EQ(Picture(*this), "black");
    EXPECT_EQ(Field(Ok("LOGOSEL -?"), "-l"), "0");
}

TEST_F(Logos, AnotherOutputSizeMakesALogoInvalid)
{
    Ok("BACKGND -o 1 -b 3");
    Ok("ORES -o 1 -f \"1920x1080p @60\"");
    EXPECT_EQ(State(1), "[INVALID 1024x768]");
    EXPECT_EQ(Field(Ok("BACKGND -o 1 -?"), "-b"), "1");

    Ok("LOGOSAVE -l 2");
    // 1080 lines of 8192 bytes, more than the 7680 that 1920 pixels of 4 bytes need.
    EXPECT_EQ(FileText("/mnt/nand/logo/Logo2.bin").size(), 8'847'360U);
    EXPECT_EQ(Field(Ok("LOGOSEL -?"), "-v"), "26");
    EXPECT_EQ(ReadRegister(*this, kPlaybackBank), 0);

    // A logo that start-up could not use is loaded once it fits.
    Ok("OCSAV -o 1");
    PowerCycle();
    Ok("ORES -o 1 -f \"1024x768 @60\"");
    EXPECT_EQ(State(1), "[1024x768]");
    EXPECT_TRUE(BankHolds(FileText(kLogoFile)));
}

TEST_F(Logos, ACutFileIsNeitherLogoNorBackground)
{
    Ok("BACKGND -o 1 -b 3");
    Ok("SAVE");
    PowerCycle();
    // Shows that a whole file survives a restart as background, so the fall back to 1 below is due
    // to the cut.
    EXPECT_EQ(Field(Ok("BACKGND -o 1 -?"), "-b"), "3");

    PutFile(kLogoFile, FileText(kLogoFile).substr(1024));
    PowerCycle();
    EXPECT_EQ(State(1), "[EMPTY]");
    EXPECT_EQ(Field(Ok("BACKGND -o 1 -?"), "-b"), "1");
}

TEST_F(Logos, AFailedSaveKeepsThePreviousLogo)
{
    const std::string frame = FileText(kLogoFile);
    // Another picture on air, so that a capture which got through would differ from the old frame.
    PutOnAir(*this, 6);

    // Once at the size of the old logo and once at another, with either the picture or the
    // settings refused.
    for (const char* format : {"1024x768 @60", "1280x720p @60"}) {
        for (const char* blocked : {kLogoFile, kLogoSettings}) {
            SCOPED_TRACE(std::string(format) + ' ' + blocked);
            Ok(StringPrintf("ORES -o 1 -f \"%s\"", format));
            BlockSavesOf(blocked);
            EXPECT_EQ(Status("LOGOSAVE -l 1"), eERR_FAILED);
            AllowSavesOf(blocked);

            // At 1280x720p the old logo would count as invalid, so the size goes back before the
            // checks.
            Ok("ORES -o 1 -f \"1024x768 @60\"");
            EXPECT_EQ(State(1), "[1024x768]");
            EXPECT_TRUE(FileText(kLogoFile) == frame);
            EXPECT_TRUE(BankHolds(frame));
        }
    }

    BlockSavesOf(kLogoSettings);
    EXPECT_EQ(Status("LOGODEL -l 1"), eERR_FAILED);
    // Succeeds while the settings are still blocked, since slot 2 is empty.
    Ok("LOGODEL -l 2");
    EXPECT_EQ(State(1), "[1024x768]");

    Bench("fault spi on");
    EXPECT_LT(Status("LOGOLOAD"), 0);
}

TEST_F(Logos, APowerCutInMidCaptureKeepsThePreviousLogo)
{
    const std::string frame = FileText(kLogoFile);
    PutOnAir(*this, 6);

    // A pipe in the new file's place holds the capture up halfway, however fast the machine.
    ASSERT_EQ(mkfifo(HostPath(kUnfinishedLogoFile).c_str(), 0600), 0);
    Connection client = Connect();
    // Sent without waiting for the reply, which cannot come while the pipe is blocked. Opening the
    // pipe for reading then waits until the unit opens it for writing.
    client.Send("LOGOSAVE -l 1\n");
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(fopen(HostPath(kUnfinishedLogoFile).c_str(), "rb"), fclose);
    std::string half(frame.size() / 2, '\0');
    ASSERT_EQ(fread(half.data(), 1, half.size(), pipe.get()), half.size());
    // The bytes differ from the old logo, so the cut really falls into a new picture.
    EXPECT_FALSE(frame.starts_with(half));
    PowerCycle();

    EXPECT_EQ(State(1), "[1024x768]");
    EXPECT_TRUE(BankHolds(frame));
    EXPECT_FALSE(HasFile(kUnfinishedLogoFile));
}

TEST_F(Logos, EveryTransferGivesTheFrontPanelBack)
{
    FrontPanel panel(*this);
    for (const char* line : {"LOGOSAVE -l 2", "LOGOLOAD", "ORES -o 1 -f \"1024x768 @60\"", "MCS -c 3"}) {
        SCOPED_TRACE(line);
        Ok(line);
        Ok("VER -?"); // asks the menu, which answers after the events before
        EXPECT_TRUE(panel.Shows("PROGRAM:"));
    }
}

TEST_F(Logos, AProtectedSourceIsNotCaptured)
{
    Bench("plug 6 dvi-hdcp 1024x768 @60");
    Ok("ISEL -i 6");
    // In mode 2 the save is refused although input 6 has not been taken; in mode 1 it counts only
    // after TAKE.
    Ok("OUTMODE -m 2");
    EXPECT_EQ(Status("LOGOSAVE -l 2"), eERR_NOT_ALLOWED);
    Ok("OUTMODE -m 1");
    Ok("LOGOSAVE -l 3"); // only on preview now
    Ok("TAKE");
    EXPECT_EQ(Status("LOGOSAVE -l 2"), eERR_NOT_ALLOWED);
    EXPECT_EQ(State(2), "[EMPTY]");
}

} // namespace
