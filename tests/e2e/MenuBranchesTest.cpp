// Setting a whole unit up from its front panel, branch by branch.

#include "support/FrontPanel.h"
#include "support/Transcript.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

/// DVI on program; RGB on preview, which is the adjusted path.
class MenuBranch : public testing::Test, protected Unit {
protected:
    // The sources are plugged in before power-on, so the unit finds them when it starts.
    explicit MenuBranch(int model = 502)
        : Unit({.model = model, .bench = {"plug 3 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60"}})
    {
    }

    void SetUp() override
    {
        PowerOn();
        // In mode 1 a source key opens the Input menu, which would move the cursor away from the
        // row under test.
        Ok("CONTEXT -m 0");
        // Selects input 5, takes it to program, then selects input 3 for preview.
        panel.Press("5 TAKE 3");
    }

    std::string Value(const std::string& command, const std::string& option)
    {
        return Field(Ok(command + " -?"), option);
    }

    /// With the cursor on an address: enters the fifteen characters, and leaves the editor for its question.
    std::string EnterAddress(const std::string& address)
    {
        panel.Press("SEL");
        // Drops the mark before the address. The address passed in must have the same shape, three
        // digits to a group, because the two are compared place by place.
        const std::string shown = panel.Row().substr(1);
        for (size_t place = 0; place < address.size(); ++place) {
            if (address[place] == '.')
                continue;
            panel.Press("SEL");
            // Turns by the difference between the digits: from 2 to 7 is five steps up, from 7 to
            // 2 is minus five. The SEL before takes hold of the digit and the one after lets go,
            // so the next turn moves the cursor. The editor steps over the dots itself.
            panel.Up(address[place] - shown[place]);
            panel.Press("SEL");
            panel.Up();
        }
        return panel.Press("ESC");
    }

    FrontPanel panel{*this};
};

// The same sources and start on the smaller model, where the Input branch shows the input on
// program instead of the one on preview.
class SmallUnitMenu : public MenuBranch {
protected:
    SmallUnitMenu() : MenuBranch(301) {}
};

} // namespace

TEST_F(MenuBranch, ContrastIsLiveStopsAtItsLimitAndIsSavedRecalledAndDeleted)
{
    panel.Open({"Input", "Contrast"});
    for (const std::string contrast : {"100.1", "100.2", "100.3"}) {
        EXPECT_EQ(panel.Up(), "Contrast~" + contrast + '%');
        // A step is 0.1%, and the command must already report it while the editor is open. It
        // prints two decimals, hence the added zero.
        EXPECT_EQ(Value("ICNT -i 3", "-c"), contrast + '0');
    }
    // 260 steps from 100.3% would reach 126.3%, so the limit of 125.0% must hold the value.
    EXPECT_EQ(panel.Up(260), "Contrast~125.0%");
    // Leaving with ESC drops the edit and restores the value from before it. Leaving with SEL, as
    // below, keeps it.
    panel.Press("ESC");
    EXPECT_EQ(Value("ICNT -i 3", "-c"), "100.00");

    panel.Press("SEL");
    panel.Down(5);
    EXPECT_EQ(panel.Press("SEL ESC"), "Save Input Cfg?||<SEL>=Yes|<ESC>=NO");
    EXPECT_EQ(panel.Press("SEL"), "SAVE CONFIG|> File Number~3|  Save File|");
    panel.Press("SEL");
    // From file number 3 to 20.
    panel.Up(17);
    panel.Press("SEL");
    panel.MoveTo("Save File");
    panel.Press("SEL");
    ASSERT_THAT(Ok("ICREC -i 3 --list"), HasSubstr("\"20\""));

    // Moves the contrast away from the saved value, 100% less five steps of 0.1%, so that the
    // recall has something to restore.
    Ok("ICNT -i 3 -c 80");
    panel.GoTo({"Input", "Recall Config", "File Number"});
    EXPECT_THAT(panel.Row(), HasSubstr("20"));
    panel.MoveTo("Recall File");
    panel.Press("SEL");
    EXPECT_EQ(Value("ICNT -i 3", "-c"), "99.50");

    // Acquisition has saved two files of its own.
    EXPECT_EQ(panel.Open({"Input", "Delete Config", "Delete File"}), "DELETE CONFIG|  File Number~3|> Delete File|");
    EXPECT_THAT(Ok("ICREC -i 3 --list"), Not(HasSubstr("\"20\"")));
    EXPECT_EQ(panel.Press("SEL"), "DELETE CONFIG|  File Number~[5]|> Delete File|");
    EXPECT_EQ(panel.Press("SEL"), "DELETE CONFIG||   No Saved Files|");
    EXPECT_EQ(Ok("ICREC -i 3 --list"), "ICREC -e 0\n");
}

TEST_F(MenuBranch, TheInputsRowsFollowItsColorspaceAspectRatioAndTheLogo)
{
    panel.Open({"Input", "Color Balance"});
    EXPECT_THAT(panel.Labels(), ElementsAre("Red Contrast", "Red Brightness", "Green Contrast", "Green Brightness",
                                            "Blue Contrast", "Blue Brightness", "Reset All"));
    // The change of colorspace replaces the rows for red, green and blue by saturation and hue.
    panel.GoTo({"Input", "Colorspace"});
    panel.Choose("SMPTE");
    panel.Open({"Input", "Color Balance"});
    EXPECT_THAT(panel.Labels(), ElementsAre("Saturation", "Hue", "Reset All"));
    panel.MoveTo("Saturation");
    panel.Press("SEL");
    panel.Up(3);
    panel.Press("SEL");
    EXPECT_EQ(Value("ISAT -i 3", "-s"), "103");
    panel.MoveTo("Reset All");
    panel.Press("SEL");
    EXPECT_EQ(Value("ISAT -i 3", "-s"), "100");

    panel.Open({"Input", "Aspect Ratio"});
    EXPECT_THAT(panel.Labels(), ElementsAre("Aspect Ratio", "Reset Aspect Ratio"));
    panel.MoveTo("Aspect Ratio");
    panel.Choose("Custom");
    EXPECT_EQ(panel.MoveTo("Ratio"), "Ratio~1.778");
    panel.Press("SEL");
    // A step is 0.001: 1.778 and 22 steps give 1.800.
    panel.Up(22);
    EXPECT_EQ(Value("IAR -i 3", "-c"), "1.800");

    Ok("LOGOSAVE -l 1");
    Ok("LOGOSEL -l 1");
    // SEL closes the editor that is still open, then 10 selects the logo input.
    panel.Press("SEL 10");
    panel.Open({"Input"});
    EXPECT_THAT(panel.Labels(), ElementsAre("[LOGO]", "Adjust On", "Auto Acquire"));
}

TEST_F(MenuBranch, TheRowsWithoutANumberSizeBothDirections)
{
    panel.Open({"Input", "Sizing Adjust", "H/V Size"});
    panel.Down(24);
    panel.Press("SEL");
    // Turning the one row changed both sizes in proportion: 960 by 720 is 4:3, like the source's
    // 1024x768.
    EXPECT_EQ(panel.MoveTo("H Size"), "H Size~960");
    EXPECT_EQ(panel.Down(), "V Size~720");

    Ok("OUTMODE -m 2");
    panel.Open({"PIP Adjustment", "Size H/V"});
    panel.Down(26);
    panel.Press("SEL");
    // The width keeps the 4:3 of the window, to the pixel.
    EXPECT_EQ(panel.Down(), "Size H~400");
    EXPECT_EQ(panel.Down(), "Size V~300");
}

TEST_F(SmallUnitMenu, TheInputBranchFollowsATakeFromTheConsole)
{
    // Input 5, which is on program. TAKE swaps in input 3, and the open menu must follow without a
    // key press.
    EXPECT_THAT(panel.Open({"Input"}), StartsWith("INPUT|>~1280x720p @60.00|"));
    Ok("TAKE");
    ASSERT_TRUE(panel.Shows("INPUT|>~1024x768 @60|"));

    panel.MoveTo("Brightness");
    panel.Press("SEL");
    panel.Up();
    EXPECT_EQ(Value("IBRT -i 3", "-b"), "100.10");
    // The step went to the input now on program and left the other alone.
    EXPECT_EQ(Value("IBRT -i 5", "-b"), "100.00");
}

TEST_F(MenuBranch, AnEditStaysWithTheInputOnWhichItBegan)
{
    Bench("plug 1 rgb 800x600 @60");
    panel.Press("1 3");
    Ok("AUTOACQ -m 0");
    const std::string otherFormat = Value("IRES -i 1", "-f");
    panel.Open({"Input", "~"});
    // Moves the preview to input 1 while the format editor of input 3 is open. The turn and the
    // SEL that follow must still reach input 3.
    Ok("ISEL -i 1");
    const std::string chosen = panel.Up().substr(1);
    panel.Press("SEL");
    EXPECT_EQ(Value("IRES -i 3", "-f"), chosen);
    EXPECT_EQ(Value("IRES -i 1", "-f"), otherFormat);

    panel.Press("3");
    Ok("ICNT -i 3 -c 110");
    panel.Open({"Input", "Contrast"});
    // Takes input 3 off preview in mid-edit. The step still goes from 110.00 to 110.10 on input 3,
    // and ESC puts its 110.00 back.
    panel.Press("TAKE");
    panel.Up();
    EXPECT_EQ(Value("ICNT -i 3", "-c"), "110.10");
    panel.Press("ESC");
    EXPECT_EQ(Value("ICNT -i 3", "-c"), "110.00");
    EXPECT_EQ(panel.Row(), "Contrast~100.0%") << "now that of the input on preview";
}

TEST_F(MenuBranch, AnOutputFormatWaitsForSelectAndGammaIsSavedThroughThePrompt)
{
    const std::string before = Value("ORES -o 1", "-f");
    panel.Open({"Output", "Main", "~"});
    const std::string chosen = panel.Up().substr(1);
    // If the turn had not changed the row, the checks on when the format is applied would prove
    // nothing.
    ASSERT_NE(chosen, before);
    EXPECT_EQ(Value("ORES -o 1", "-f"), before);
    panel.Press("SEL");
    EXPECT_EQ(Value("ORES -o 1", "-f"), chosen);

    panel.MoveTo("Gamma");
    panel.Press("SEL");
    EXPECT_EQ(panel.Up(4), "Gamma~1.7");
    EXPECT_EQ(panel.Press("SEL ESC"), "Save Main Cfg?||<SEL>=Yes|<ESC>=NO");
    // Answers yes. The format chosen above is saved along with the gamma, as the restart shows.
    panel.Press("SEL");

    PowerCycle();
    EXPECT_EQ(panel.GoTo({"Output", "Main", "Gamma"}), "Gamma~1.7");
    EXPECT_EQ(Value("ORES -o 1", "-f"), chosen);
}

TEST_F(MenuBranch, AnEdidIsProgrammedAndAFailureRetriedWithTheSameChoice)
{
    const std::string done = "EDID Prog Done|Connect input cables|and reboot the PC|<ESC> = Continue";
    const std::string failed = "EDID Prog failed!|Unplug input cables.|<SEL> = Retry|<ESC> = Continue";

    panel.GoTo({"System", "Input EDID", "Input"});
    panel.Choose("6");
    // The contents of both inputs before programming: that of input 6 must change, that of input 5
    // must not.
    const std::vector<std::string> factory = Bench("edid 6");
    const std::vector<std::string> neighbour = Bench("edid 5");
    panel.Down();
    EXPECT_EQ(panel.Choose("1280x720p @60"), done);
    EXPECT_EQ(Value("EDID -i 6", "-f"), "1280x720p @60");
    EXPECT_NE(Bench("edid 6"), factory);
    EXPECT_EQ(Bench("edid 5"), neighbour);
    panel.Press("ESC");

    panel.MoveTo("~");
    Bench("fault edid on");
    EXPECT_EQ(panel.Choose("1920x1080p @60"), failed);
    // The fault is still on, so a retry ends in the same message. Once it is off, SEL alone
    // programs the format chosen before, with no second choice.
    EXPECT_EQ(panel.Press("SEL"), failed);
    Bench("fault edid off");
    EXPECT_EQ(panel.Press("SEL"), done);
    EXPECT_EQ(Value("EDID -i 6", "-f"), "1920x1080p @60");
    panel.Press("ESC");

    panel.MoveTo("Type");
    Bench("fault edid on");
    // The same retry for the type, which has a row of its own.
    EXPECT_EQ(panel.Choose("Analog"), failed);
    Bench("fault edid off");
    EXPECT_EQ(panel.Press("SEL"), done);
    EXPECT_EQ(Value("EDIDTYPE -i 6", "-t"), "0");
}

TEST_F(MenuBranch, AResultThatASourceKeyLeftBehindDoesNotCoverItsLevel)
{
    // Here a source key is meant to leave the current level for the Input menu.
    Ok("CONTEXT -m 1");
    panel.GoTo({"System", "Input EDID", "Input"});
    panel.Choose("2"); // has no Type row, so the hidden row that owns the result is on the screen
    panel.Down();
    ASSERT_THAT(panel.Choose("1280x720p @60"), StartsWith("EDID Prog Done"));

    // Leaves while the result is still on the screen, not dismissed with ESC. Coming back must
    // show the level's rows and not the old message.
    ASSERT_THAT(panel.Press("1"), StartsWith("INPUT|"));
    EXPECT_EQ(panel.Open({"System", "Input EDID"}), "INPUT EDID|> Input~2|~1280x720p @60|");
}

TEST_F(MenuBranch, AnAddressReachesTheUnitOnlyThroughItsQuestion)
{
    const std::string question = "APPLY CHANGES?||<SEL>=YES|<ESC>=NO";
    Ok("DHCP -m 0");
    const std::string before = Value("IP", "-a");

    panel.Open({"System", "Ethernet", "Config Network", "Set Static IP"});
    EXPECT_EQ(EnterAddress("172.016.009.077"), question);
    // Drops the first address. The second differs in its last digit, so the reading below can tell
    // which of them was applied.
    panel.Press("ESC");
    EXPECT_EQ(EnterAddress("172.016.009.078"), question);
    // Entering an address changes nothing until the question is answered with SEL.
    EXPECT_EQ(Value("IP", "-a"), before);
    panel.Press("SEL");
    EXPECT_EQ(Value("IP", "-a"), "172.16.9.78");
    EXPECT_EQ(panel.GoTo({"System", "Ethernet", "IP"}), "IP~172.016.009.078");

    const std::pair<const char*, const char*> others[] = {{"Set Netmask", "255.255.000.000"},
                                                          {"Set Gateway", "172.016.000.001"}};
    for (const auto& [label, address] : others) {
        panel.Open({"System", "Ethernet", "Config Network", label});
        EnterAddress(address);
        panel.Press("SEL");
        EXPECT_EQ(panel.Row(), std::string("~") + address);
    }

    panel.Open({"System", "Ethernet", "Remote Control", "IP"});
    EXPECT_EQ(EnterAddress("010.001.000.209"), question);
    panel.Press("SEL");
    EXPECT_EQ(Value("ORVANEIP", "-s"), "10.1.0.209");
}

TEST_F(MenuBranch, TheLinkStatusGoesThroughRetryToActive)
{
    const auto becomes = [this](const std::string& status) {
        return Eventually([&] { return panel.MoveTo("Status").ends_with(status); });
    };
    panel.Open({"System", "Ethernet", "Remote Control"});
    EXPECT_TRUE(becomes(" n/a"));
    panel.MoveTo("Connect");
    panel.Choose("On");
    // Nothing listens yet, so the attempts must fail. The listener is opened only after this has
    // been seen.
    EXPECT_TRUE(becomes(" Retry"));

    // The controller's part, for as many connections as the unit's impatience takes on a busy machine.
    Listener controller(Port(3000));
    // Each pass accepts a new connection and gives the menu one second to show Active. If it does
    // not, the link closes with the pass and the next connection is tried.
    EXPECT_TRUE(Eventually([&] {
        Connection link = controller.Accept();
        link.Send("ACK\r");
        Ok("FPUPDATE");
        return Eventually([&] { return panel.MoveTo("Status").ends_with(" Active"); }, 1s);
    }));
}

TEST_F(MenuBranch, ALogoIsSavedAndDeletedAfterAQuestion)
{
    constexpr const char* kLogoFile = "/mnt/nand/logo/Logo2.bin";
    panel.GoTo({"Logo", "Selection"});
    panel.Choose("2");
    EXPECT_EQ(panel.Down(), "~[EMPTY]");
    panel.Down();
    panel.Press("SEL");
    // Shows is used because the capture goes on after the key press.
    ASSERT_TRUE(panel.Shows("|~[1024x768]|> Save Program to Logo"));
    EXPECT_TRUE(HasFile(kLogoFile));

    panel.Down();
    EXPECT_EQ(panel.Press("SEL"), "Permanently Delete|LOGO2?|<SEL>=YES|<ESC>=NO");
    panel.Press("ESC");
    EXPECT_TRUE(HasFile(kLogoFile));
    // Asks the question again and answers yes; the ESC before must have kept the file.
    panel.Press("SEL SEL");
    EXPECT_TRUE(panel.Shows("[EMPTY]"));
    EXPECT_FALSE(HasFile(kLogoFile));

    // A protected source on program must be refused with a message instead of a capture.
    Bench("plug 6 dvi-hdcp 1280x720p @60");
    panel.Press("6 TAKE");
    EXPECT_EQ(panel.Open({"Logo", "Save Program"}), "HDCP content on Program|Logo save not allowed|<ESC> = Continue|");
}

TEST_F(MenuBranch, DiagnosticsReportTheirVerdict)
{
    panel.Open({"System", "Diagnostics", "SEL = Start"});
    EXPECT_TRUE(panel.Shows("DIAGNOSTICS|Results: PASS||<ESC> = Continue"));
    Bench("fault ddr on");
    // ESC dismisses the first result, and SEL on the same row starts a second run, now with the
    // fault.
    panel.Press("ESC SEL");
    EXPECT_TRUE(panel.Shows("DIAGNOSTICS|Results: FAIL||<ESC> = Continue"));
}

TEST_F(MenuBranch, ABadPackageIsListedAndFailsWithoutAReboot)
{
    EXPECT_EQ(panel.Open({"Firmware Upgrade", "USB Upgrade"}),
              "USB FIRMWARE UPGRADE|>~[None]| [FAT32 filesystem only]|");
    // The file has the name of a package but not its contents, so it is listed and fails only when
    // the upgrade is started.
    PutFile("/stick/MXR/MXR-eval.tar.gz", "not a package");
    Bench("usb " + HostPath("/stick"));
    ASSERT_TRUE(panel.Shows("MXR-eval.tar.gz"));

    panel.MoveTo("Upgrade");
    panel.Press("SEL");
    EXPECT_TRUE(panel.Shows("Error|programming.|ESC = Continue|"));
    EXPECT_THAT(Bench("journal"), Not(Contains("reboot")));
}

TEST_F(MenuBranch, AFactoryResetCanKeepTheEdids)
{
    Ok("EDID -i 5 -f \"1280x720p @60\"");
    Ok("TRNTIME -s 3");
    // Stores the changed transition time. Without this the restart alone could bring back 1.0, and
    // the check would not prove a reset.
    Ok("SAVE");
    const std::vector<std::string> edid = Bench("edid 5");

    panel.Open({"Factory Reset", "Reset All, Save EDID"});
    try {
        Bench("hold SEL");
    } catch (const std::runtime_error&) {
        // The reboot may cut the bench's answer off.
    }
    // The settings can be read only after the unit is back, whether or not the bench's answer got
    // through.
    WaitForReboot();
    EXPECT_EQ(Value("TRNTIME", "-s"), "1.0");
    EXPECT_EQ(Bench("edid 5"), edid);
}
