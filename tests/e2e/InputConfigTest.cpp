// What an input keeps: its saved configurations and its EDID.

#include "e2e/InputFixture.h"
#include "support/ConfigPacket.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// Checks what survives in an input's configuration files and EDID memories when settings are
// saved, recalled, downloaded, damaged or cut off by a restart. Tests change state through
// commands, a controller link or direct edits of the files, then compare replies, file text and
// chip values. The helpers here list the stored numbers and alter files behind the unit's back;
// the download tests add a link on which the test answers as the controller. Many cases pair a
// failure with a check that the previous state is still in place, so the setup before the failure
// is as important as the status after it.
class InputConfig : public InputFixture {
protected:
    /// The numbers that ICREC lists.
    Words Saved()
    {
        Words numbers;
        // Entries have the form number, colon, quoted name, while the closing reply line has no
        // colon and is skipped. Conversion stops at the colon, so 64:"64" gives 64. The input
        // number does not narrow the list, which covers the configurations of all inputs.
        for (const std::string& line : Split(Ok("ICREC -i 1 --list"), '\n')) {
            if (line.find(':') != std::string::npos)
                numbers.push_back(std::stoi(line));
        }
        return numbers;
    }

    // Keeps the first 300 characters, which breaks off the XML in the middle. A file no longer
    // than that would stay as it was.
    void Damage(const std::string& file) { PutFile(file, FileText(file).substr(0, 300)); }

    // Replaces the text of the first element with this name. The element has to be in the file and
    // its opening tag must carry no attributes, because the search is for the bare tag.
    void SetElement(const std::string& file, const std::string& element, const std::string& value)
    {
        std::string text = FileText(file);
        // One past the end of the opening tag, so the value is what lies between here and the next
        // opening bracket.
        const size_t start = text.find('>', text.find('<' + element + '>')) + 1;
        PutFile(file, text.replace(start, text.find('<', start) - start, value));
    }
};

TEST_F(InputConfig, OnlySavedAdjustmentsLast)
{
    Show(2, "rgb 1024x768 @60");
    Ok("IBRT -i 2 -b 110");
    Ok("IHPOS -i 2 -p 290");
    Ok("IHCROP -i 2 -w 1000");
    Ok("ICSAV -i 2");
    const Words saved = Vxp("picture-level");

    Ok("IBRT -i 2 -b 80");
    const Words unsaved = Vxp("picture-level");
    // Two takes bring the input to program and back. The unsaved 80 lasts through both, and it is
    // the new selection that loads the saved 110 again.
    Ok("TAKE");
    EXPECT_EQ(Vxp("picture-level", Side::Program), unsaved);
    Ok("TAKE");
    EXPECT_EQ(Vxp("picture-level"), unsaved);
    Select(2);
    EXPECT_EQ(Vxp("picture-level"), saved);

    Ok("IBRT -i 2 -b 80");
    PowerCycle();
    EXPECT_EQ(Value("IBRT -i 2", "-b"), "110.00");
    Select(2);
    EXPECT_EQ(Vxp("picture-level"), saved);
    EXPECT_EQ(LineTiming(), (Words{1344, 1024, 290}));
    // The saved crop is centered again after the restart: (1024 - 1000) / 2 = 12.
    EXPECT_EQ(Aperture(), (Words{1000, 768, 12, 0}));
}

// A file may hold numbers that no command gives. They load as they are, and reach the processor as far as its words go.
TEST_F(InputConfig, ValuesFromAFileGoNoFurtherThanTheWords)
{
    Show(2, "rgb 1024x768 @60");
    // Saving under 6 also ties input 2 to that file, and it gives the test a complete file in
    // which single values can be replaced.
    Ok("ICSAV -i 2 -f 6");
    const std::pair<const char*, const char*> values[] = {
        {"Brightness", "-50"}, {"ContrastGreen", "1e6"}, {"HCrop", "5000"},
        {"VCrop", "100"},      {"HPan", "-3000"},        {"VPan", "30000"},
    };
    for (const auto& [element, value] : values)
        SetElement(ConfigFile(6), element, value);

    Ok("ICREC -i 2 -f 6");
    EXPECT_EQ(Value("IBRT -i 2", "-b"), "-50.00");
    const Words levels = Vxp("picture-level");
    // Three gains, three lifts and three limits. The contrast of 1e6 stops at 32767, the top of a
    // signed 16-bit word. A lift of 1024 is -1024 in 11-bit two's complement, the lowest there is.
    // In the aperture below, VCrop counts trimmed lines: 768 - 100 = 668.
    EXPECT_EQ(levels, (Words{512, 32767, 512, 1024, 1024, 1024, 1023, 1023, 1023}));
    // One column of the picture, as far left as it goes, and the lines as far up.
    EXPECT_EQ(Aperture(), (Words{1, 668, 0, 0}));

    constexpr int kHue = 0x0B;
    constexpr int kSaturation = 0xE3;
    Show(3, "cvbs NTSC (480i)");
    Ok("ICSAV -i 3 -f 7");
    for (const auto& [element, value] : {std::pair{"Hue", "200"}, {"Saturation", "-50"}, {"PCompMode", "256"}})
        SetElement(ConfigFile(7), element, value);
    Ok("ICREC -i 3 -f 7");
    // A hue of 200 stops at 127, the top of a signed byte, and a negative saturation at 0. The
    // pull-down mode of 256 must read as on: cut to its low byte it would be 0, which means off.
    EXPECT_EQ(Decoder(kHue), 0x7F);
    EXPECT_EQ(Decoder(kSaturation), 0);
    EXPECT_EQ(Vxp("pull-down"), Words{1});
}

TEST_F(InputConfig, SaveRecallAndDeleteByNumber)
{
    Show(2, "rgb 1024x768 @60");
    const Words neutral = Vxp("picture-level");
    Ok("ICNT -i 2 -c 120");
    Ok("ICSAV -i 2 -f 64");
    EXPECT_EQ(Value("IMAP -i 2", "-f"), "64");
    Ok("ICREC -i 2 -f 2");
    // The contrast of 120 went to file 64 alone, so recalling number 2 brings the neutral levels
    // back.
    EXPECT_EQ(Vxp("picture-level"), neutral);

    for (const char* command : {"ICSAV", "ICREC", "ICDEL"}) {
        // The values just outside 1 to 64, a word and a missing number. The three commands must
        // refuse them alike.
        for (const char* number : {"0", "65", "x", ""})
            EXPECT_EQ(Status(StringPrintf("%s -i 2 -f %s", command, number)), -8999) << command << number;
    }
    EXPECT_EQ(Ok("ICREC -i 2 --list"), "2:\"2\"\n64:\"64\"\nICREC -e 0\n");

    // Another connector takes the adjustments, but not a signal type that it cannot carry.
    Ok("ICREC -i 9 -f 64");
    EXPECT_EQ(Value("ICNT -i 9", "-c"), "120.00");
    EXPECT_EQ(Value("ITYPE -i 9", "-t"), "4");

    Ok("ICDEL -i 2 -f 64");
    EXPECT_EQ(Saved(), Words{2});
    // Without a number the command deletes the configuration that the input is tied to, here 2
    // since the recall above. The restart then shows that nothing brings it back.
    Ok("ICDEL -i 2");
    PowerCycle();
    EXPECT_EQ(Saved(), Words{});
}

TEST_F(InputConfig, AFailedWriteChangesNothing)
{
    Show(2, "rgb 1024x768 @60");
    const std::string before = FileText(ConfigFile(2));
    // Blocks the file in use and one that does not exist yet, so that both overwriting and
    // creating fail.
    BlockSavesOf(ConfigFile(2));
    BlockSavesOf(ConfigFile(12));

    for (const char* line : {"ICSAV -i 2 -f 12", "ICSAV -i 2", "ICDEL -i 2", "ICRST -i 2", "IAUTOC"})
        EXPECT_EQ(Status(line), -9999) << line;
    // Number 12 must not be listed and input 2 must stay tied to 2. A save that updated its
    // records before the write succeeded would fail here.
    EXPECT_EQ(Saved(), Words{2});
    EXPECT_EQ(FileText(ConfigFile(2)), before);
    EXPECT_EQ(Value("ICREC -i 2", "-f"), "2");
    EXPECT_EQ(Value("IMAP -i 2", "-f"), "2");
}

TEST_F(InputConfig, AFailedRecallKeepsThePicture)
{
    Show(2, "rgb 1024x768 @60");
    Ok("IBRT -i 2 -b 110");
    // The file is damaged after 110 was set, so the recall has something to lose: a load that
    // applied values while still reading would disturb the brightness.
    Damage(ConfigFile(2));
    EXPECT_EQ(Status("ICREC -i 2"), -9999);
    EXPECT_EQ(Value("IBRT -i 2", "-b"), "110.00");
}

TEST_F(InputConfig, AMatchThatCannotBeReadIsDetectedInstead)
{
    // Leaves a configuration for 800x600 in file 3. It would match the signal plugged into input 2
    // later, if it could still be read.
    Show(3, "rgb 800x600 @60");
    Show(2, "rgb 1024x768 @60");
    Damage(ConfigFile(3));
    const std::string damaged = FileText(ConfigFile(3));

    Bench("plug 2 rgb 800x600 @60");
    ASSERT_TRUE(Becomes("IRES -i 2", "-f", "800x600 @60"));
    // Input 2 stays with its own configuration, and the damaged file 3 is neither adopted nor
    // overwritten.
    EXPECT_EQ(Value("ICREC -i 2", "-f"), "2");
    EXPECT_EQ(FileText(ConfigFile(3)), damaged);
}

TEST_F(InputConfig, ADamagedFileCostsOnlyItself)
{
    Ok("IBRT -i 3 -b 110");
    // Input 6 is saved twice and ends up tied to 40, which leaves 30 as a configuration that can
    // vanish without an input depending on it.
    for (const char* line : {"ICSAV -i 3", "ICSAV -i 4", "ICSAV -i 5", "ICSAV -i 6 -f 30", "ICSAV -i 6 -f 40"})
        Ok(line);
    // The files are changed while the power is off, so the next start is the first to meet them.
    PowerCut();
    Damage(ConfigFile(3));
    DeleteFile(ConfigFile(30));
    Damage(ConfigFile(7));
    // With its defaults damaged too, input 7 has no readable file left. It must still come up as
    // DVI at 1024x768 and be able to show a picture.
    Damage("/var/mxr/xml/input/default/InputSettings7.xml");
    PowerOn();

    EXPECT_EQ(Saved(), (Words{4, 5, 40}));
    EXPECT_EQ(Value("IBRT -i 3", "-b"), "100.00");
    EXPECT_EQ(Value("ITYPE -i 7", "-t"), "5");
    EXPECT_EQ(Value("IRES -i 7", "-f"), "1024x768 @60");
    Show(7, "dvi 1280x720p @60");
    EXPECT_EQ(Picture(*this, "preview"), "input 7");
}

TEST_F(InputConfig, AFactoryResetAlsoClearsTheConfigurationOfARemappedInput)
{
    Ok("ICSAV -i 9");
    // Moves input 9 from its own number to 3, a file that belongs by number to another input. The
    // reset has to restore it from the defaults for 3, not from those for 9.
    Ok("ICSAV -i 9 -f 3");
    Ok("ICSAV -i 2 -f 50");
    Ok("RESET -q");
    WaitForReboot();
    EXPECT_EQ(Saved(), Words{});
    EXPECT_EQ(FileText(ConfigFile(3)), FileText("/var/mxr/xml/input/default/InputSettings3.xml"));
}

/// The test plays the controller, whose time limits follow the unit's clock: that runs slowly here.
class InputDownload : public InputConfig {
protected:
    // The speed is set in the constructor because GoogleTest runs it before SetUp and the test
    // body.
    InputDownload() { Config().speed = 4; }

    // The roles are reversed: a console command makes the unit call the test's listener. The
    // unit's opening line must be answered with ACK before the console gets its reply, so that
    // reply is read last. The function returns void because ASSERT_EQ needs it, and a failure
    // there leaves this function but not the calling test.
    void ConnectController()
    {
        Connection console = Connect();
        console.Send("CONMODE -m 1\n");
        m_link = m_listener.Accept();
        m_link->ReadUntil('\r');
        m_link->Send("ACK\r");
        ASSERT_EQ(console.ReadUntil('\x04'), "CONMODE -e 0\n");
    }

    // Needs ConnectController first, since the link is empty until then. The packet must wait for
    // the unit's acknowledge byte, 0x06; the reply ends with 0x04.
    int Download(int config, const ConfigPacket& packet)
    {
        m_link->Send(StringPrintf("ICDL %d\r", config));
        m_link->ReadUntil('\x06');
        m_link->Send(packet.Bytes());
        return StatusOf(m_link->ReadUntil('\x04'));
    }

    /// Sends the packet a byte at a time, each a little before the unit's wait for the next one would end. Returns the
    /// status and how many bytes had gone out when it came.
    std::pair<int, size_t> Trickle(int config, const ConfigPacket& packet)
    {
        m_link->Send(StringPrintf("ICDL %d\r", config));
        m_link->ReadUntil('\x06');
        size_t sent = 0;
        for (const char byte : packet.Bytes()) {
            // Does two jobs: the 100 ms wait spaces out the bytes, and an early answer from the
            // unit ends the loop, so the count shows how far the packet got.
            if (WaitReadable(m_link->Fd(), 100ms))
                break;
            m_link->Send(std::string(1, byte));
            ++sent;
        }
        return {StatusOf(m_link->ReadUntil('\x04')), sent};
    }

private:
    // Opened when the fixture is built, so the port is already listening when the unit is told to
    // call.
    Listener m_listener{Port(3000)};
    std::optional<Connection> m_link;
};

TEST_F(InputDownload, AGoodPacketIsShownAndABadOneChangesNothing)
{
    using P = ConfigPacket;
    P packet;
    packet.Float(P::Brightness, 112).Float(P::ChannelContrast, -5).Axis(P::Horizontal, 136, 1024, 24, 1328);
    const std::string untouched = FileText(ConfigFile(31));
    BlockSavesOf(ConfigFile(32));

    ConnectController();
    EXPECT_EQ(Download(30, packet), 0);
    // Sent to the number that has just been stored. The refusal must leave the good packet in
    // place, as the picture recalled from 30 at the end confirms.
    EXPECT_EQ(Download(30, P().Float(P::Saturation, 1e20F)), -9994);
    // Zero, a huge and a tiny ratio: three values that are valid floats but that no picture can
    // have. Both aspect fields must refuse them.
    for (const float aspect : {0.0F, 1e30F, 1e-30F}) {
        EXPECT_EQ(Download(31, P().Float(P::InputAspect, aspect)), -9994) << aspect;
        EXPECT_EQ(Download(31, P().Float(P::FormatAspect, aspect)), -9994) << aspect;
    }
    EXPECT_EQ(Download(32, P()), -9999);
    // Last, since the bytes that would complete its length, up to 210, are still the download's.
    EXPECT_EQ(Download(31, P().Length(0xFFFFFFFF)), -9996);
    EXPECT_EQ(Saved(), Words{30});
    EXPECT_EQ(FileText(ConfigFile(31)), untouched);
    // The same command from an ordinary connection. A missing number, one out of range and a valid
    // one give three different codes, and even the valid one is refused.
    ExpectReplies(*this, {{"ICDL", "ICDL -e -8999"}, {"ICDL 65", "ICDL -e -9994"}, {"ICDL 31", "ICDL -e -9998"}});

    // The same adjustments by command give the same picture.
    Show(3, "rgb 1024x768 @60");
    Ok("IBRT -i 3 -b 112");
    Ok("IRCNT -i 3 -r -5");
    const Words byCommand = Vxp("picture-level");
    Ok("ICRST -i 3");

    Bench("plug 2 rgb 1024x768 @60");
    Ok("ISEL -i 2 -f 30");
    EXPECT_EQ(Vxp("picture-level"), byCommand);
    // The position is not in the packet but follows from it: a total of 1328 less 1024 active and
    // 24 after them gives 280.
    EXPECT_EQ(LineTiming(), (Words{1328, 1024, 280}));
    EXPECT_EQ(Picture(*this, "preview"), "input 2");
}

// The controller's ranges are its own. Whatever brightness it sends, a brighter one never gives a darker picture: the
// gains and the lift rise with it, up to the limits of their words.
TEST_F(InputDownload, AnyDownloadedBrightnessMovesThePictureTheWayItAsks)
{
    using P = ConfigPacket;
    P decoder;
    decoder.Byte(P::Source, 5).Byte(P::SubType, 1).Text(P::Name, "NTSC (480i)").Byte(P::Scan, 'I');
    decoder.Axis(P::Horizontal, 64, 720, 16, 858).Axis(P::Vertical, 3, 480, 4, 525).Float(P::Rate, 59.94F);
    decoder.Float(P::DecoderContrast, 100); // without it every gain is 0, whatever the brightness
    const struct {
        int input;
        const char* source;
        P packet;
        P::Offset brightness;
    } blocks[] = {
        {2, "rgb 1024x768 @60", P(), P::Brightness},
        {1, "yc NTSC (480i)", decoder, P::DecoderBrightness},
    };
    // Must stay in ascending order, because the words of each step are compared with those of the
    // step before.
    const float brightnesses[] = {-50, 74, 100, 126, 199, 250};

    ConnectController();
    for (const auto& block : blocks) {
        Show(block.input, block.source);
        // Starts empty for each source, so the first brightness has nothing to compare with and
        // the two sources are never measured against each other.
        Words lower;
        for (const float brightness : brightnesses) {
            const std::string name = StringPrintf("%s at %g", block.source, brightness);
            // A fresh copy per step, because setting the brightness changes the packet.
            P packet = block.packet;
            ASSERT_EQ(Download(40, packet.Float(block.brightness, brightness)), 0) << name;
            Ok(StringPrintf("ICREC -i %d -f 40", block.input));
            ASSERT_EQ(Value(StringPrintf("IBRT -i %d", block.input), "-b"), StringPrintf("%.2f", brightness)) << name;

            // Three gains, three lifts in 11 bits, three limits.
            Words words = Vxp("picture-level");
            ASSERT_EQ(words.size(), 9U) << name;
            // Words 3 to 5 hold 11-bit two's complement numbers, which must be made signed before
            // they can be ordered: 2047 becomes -1 and 1024 becomes -1024. At brightness 100 the
            // lift must be exactly 0.
            for (size_t i = 3; i < 6; ++i)
                words[i] = words[i] >= 1024 ? words[i] - 2048 : words[i];
            EXPECT_EQ(words[3] < 0, brightness < 100) << name;
            EXPECT_EQ(words[3] > 0, brightness > 100) << name;
            // Covers the gains and lifts but not the three limits. Equal values are accepted,
            // since a word that has reached its limit cannot rise further.
            for (size_t i = 0; i < 6 && !lower.empty(); ++i)
                EXPECT_GE(words[i], lower[i]) << name << ", word " << i;
            lower = words;
        }
    }
}

TEST_F(InputDownload, AControllerThatTricklesIsCutOff)
{
    ConnectController();
    const auto [status, sent] = Trickle(30, ConfigPacket());
    EXPECT_EQ(status, -9996);
    // The pauses alone would not end the transfer. Stopping before half the packet shows that the
    // time for the whole is limited as well as the wait for a byte.
    EXPECT_LT(sent, ConfigPacket().Bytes().size() / 2);
    EXPECT_EQ(Saved(), Words{});
}

class Edid : public InputFixture {
protected:
    static int Byte(const std::string& edid, size_t offset)
    {
        // The memory is a string of hex digits, two per byte, so byte 20 is read from characters
        // 40 and 41.
        return std::stoi(edid.substr(2 * offset, 2), nullptr, 16);
    }

    std::string Memory(int input) { return Bench("edid " + std::to_string(input)).at(0); }
    // In an EDID the top bit of byte 20 marks a digital input.
    bool IsDigital(int input) { return (Byte(Memory(input), 20) & 0x80) != 0; }

    int PreferredWidth(int input)
    {
        const std::string edid = Memory(input);
        // The first detailed timing starts at byte 54. It keeps the low eight bits of the width in
        // byte 56 and the upper four in the high half of byte 58: 1280 is 0x500, so these are 0x00
        // and 5.
        return Byte(edid, 56) | (Byte(edid, 58) >> 4) << 8;
    }
};

TEST_F(Edid, FormatAndTypeReachTheMemoryAndOutlastARestart)
{
    // Input 0 addresses all the memories at once, so it has to come before the single ones, which
    // it would otherwise overwrite. The same holds for the two EDIDTYPE lines.
    Ok("EDID -i 0 -f \"1280x720p @60\"");
    Ok("EDID -i 3 -n 47");
    Ok("EDID -i 6 -n 16 -f \"1280x720p @60\"");
    Ok("EDIDTYPE -i 0 -t 0");
    Ok("EDIDTYPE -i 8 -t 1");
    EXPECT_EQ(PreferredWidth(1), 1280);
    // When both a number and a name are sent, the number wins: 16 is 800x600, not the 1280 of the
    // name.
    EXPECT_EQ(PreferredWidth(6), 800);
    EXPECT_FALSE(IsDigital(7));
    EXPECT_TRUE(IsDigital(8));

    PowerCycle();
    ExpectReplies(*this, {{"EDID -i 0 -?", "EDID -i 0 -f \"1280x720p @60\" -e 0"},
                          {"EDID -i 3 -?", "EDID -i 3 -f \"1280x1024 @60\" -e 0"},
                          {"EDIDTYPE -i 0 -?", "EDIDTYPE -i 0 -t 0 --min 0 --max 1 -e 0"},
                          {"EDIDTYPE -i 8 -?", "EDIDTYPE -i 8 -t 1 --min 0 --max 1 -e 0"}});
}

TEST_F(Edid, AMemoryThatCannotBeReadBackIsAskedAgainNotTakenForTheDefaults)
{
    for (const std::string fault : {"edid", "spi"}) {
        SCOPED_TRACE(fault);
        Ok("EDID -i 6 -f \"1920x1080p @60\"");
        // Needed in the second round as well, because the first one leaves the type at 1.
        Ok("EDIDTYPE -i 6 -t 0");
        const std::string memory = Memory(6);

        // The start reads nothing of the memory; the first query after it does.
        PowerCycle();
        Bench("fault " + fault + " on");
        ExpectReplies(*this, {{"EDID -i 6 -?", "EDID -i 6 -f \"Invalid EDID\" -e -9999"},
                              {"EDIDTYPE -i 6 -?", "EDIDTYPE -e -9999"},
                              {"EDIDTYPE -i 6 -t 1", "EDIDTYPE -e -9999"}});
        Bench("fault " + fault + " off");
        // The refused type change must not have written anything, least of all a default EDID in
        // place of the one that could not be read.
        EXPECT_EQ(Memory(6), memory);

        ExpectReplies(*this, {{"EDID -i 6 -?", "EDID -i 6 -f \"1920x1080p @60\" -e 0"},
                              {"EDIDTYPE -i 6 -?", "EDIDTYPE -i 6 -t 0 --min 0 --max 1 -e 0"}});
        Ok("EDIDTYPE -i 6 -t 1");
        EXPECT_TRUE(IsDigital(6));
        // The type changes in the EDID read back from the memory, so the 1920 format set before
        // the restart is kept.
        EXPECT_EQ(PreferredWidth(6), 1920);
    }
}

TEST_F(Edid, ListsAndRefusals)
{
    Ok("EDID -i 2 -n 16");
    const std::string before = Memory(2);
    ExpectReplies(*this, {{"EDID --list", "EDID -e -9998"},
                          {"EDID -i 9 -?", "EDID -e -9998"},
                          {"EDID -i 2", "EDID -e -8999"},
                          {"EDID -i 2 -n 141", "EDID -e -8999"},
                          {"EDID -i 2 -n 0 -f \"1280x720p @60\"", "EDID -e -8999"},
                          {"EDID -i 2 -f \"Invalid Signal\"", "EDID -e -8999"},
                          {"EDIDTYPE -i 2 -t 1", "EDIDTYPE -e -8999"},
                          {"EDIDTYPE -i 5 -t 2", "EDIDTYPE -e -8999"},
                          {"EDIDTYPE -i 2 --list", "0:\"Analog\"\nEDIDTYPE -e 0"},
                          {"EDIDTYPE -i 0 --list", "0:\"Analog\"\n1:\"Digital\"\nEDIDTYPE -e 0"}});
    // Compares the raw memory, not a reply, so a refused command that still wrote a byte would be
    // noticed.
    EXPECT_EQ(Memory(2), before);

    const std::string list = Ok("EDID -i 2 --list");
    // 134 formats and the closing reply line.
    EXPECT_EQ(Split(list, '\n').size(), 134 + 1);
    EXPECT_THAT(list, HasSubstr("\n47:\"1280x1024 @60\"\n"));

    Bench("fault edid on");
    EXPECT_EQ(Status("EDID -i 2 -n 47"), -9999);
}

TEST_F(Unit301, HasSixEdids)
{
    EXPECT_EQ(Status("EDID -i 7 -n 47"), -9998);
    EXPECT_EQ(Status("EDIDTYPE -i 7 -t 0"), -9998);
    // Input 0 must reach up to the last memory of this unit, so the result is read from input 6.
    Ok("EDID -i 0 -n 47");
    EXPECT_EQ(Field(Ok("EDID -i 6 -?"), "-f"), "1280x1024 @60");
}

} // namespace
