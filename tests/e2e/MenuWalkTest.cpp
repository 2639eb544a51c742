// The whole menu, walked with the knob and the keys on three kinds of unit.

#include "support/FrontPanel.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// What a factory-new unit shows with RGB on the adjusted input. A level starts with its header. Behind "=>" stands
// the screen to which SEL leads, if that has no cursor. A row with a {tag} needs that hardware, as does all below it.
// A "*" stands for the degree sign.
constexpr const char* kFullScreenMenu = R"menu(
SETUP
Input~>>
    INPUT
    ~1024x768 @60
    Adjust On~Preview {preview}
    Type~RGB/HD-YUV
    Colorspace~RGB
    Auto Acquire~[Off]
    Aspect Ratio~>>
        INPUT ASPECT RATIO
        Aspect Ratio~4:3
        Reset Aspect Ratio
    Sizing Adjust~>>
        SIZING ADJUST
        Auto Config
        Input Fill~Native
        H Size~1024
        V Size~768
        H/V Size
        H Pos~[0]
        V Pos~[0]
        Reset All
    Timing Adjust~>>
        TIMING ADJUST
        Auto Config
        1:1 Sample~On
        Phase A~0 {!preview}
        Phase B~[0] {!preview}
        Phase A~[0] {preview}
        Phase B~0 {preview}
        H Total~1344
        H Position~296
        H Active~1024
        V Total~[806]
        V Position~35
        V Active~768
        Reset All
    Contrast~100.0%
    Brightness~100.0%
    Color Balance~>>
        COLOR BALANCE
        Red Contrast~0.0%
        Red Brightness~0.0%
        Green Contrast~0.0%
        Green Brightness~0.0%
        Blue Contrast~0.0%
        Blue Brightness~0.0%
        Reset All
    Processing~>>
        PROCESSING
        Sync Sel~Auto
        Pulldown Comp~Off
        Sync Slice mV~160
    Save Config~>>
        SAVE CONFIG
        File Number~1
        Save File
    Reset Config => Reset Input Cfg?||<SEL>=YES|<ESC>=NO
    Recall Config~>>
        RECALL CONFIG
        File Number~[1]
        Recall File
    Delete Config~>>
        DELETE CONFIG
        File Number~[1]
        Delete File => DELETE CONFIG||   No Saved Files|
Output~>>
    OUTPUT
    Main~>>
        OUTPUT MAIN
        ~1024x768 @59.94
        Test Pattern~>>
            TEST PATTERN
            Mode~Off
            Type~Horizontal Ramp
            Raster Box~Off
        Sync Settings~>>
            OUT SYNC SETTINGS
            HD-15 Sync~-H-V
            DVI Sync~+H+V
        SDI Type~[N/A] {3G}
        Gamma~1.3
        Save Config
    Preview~>> {preview}
        OUTPUT PREVIEW
        Output Src~Preview
        ~1024x768 @59.94
        Test Pattern~>>
            TEST PATTERN
            Mode~Off
            Type~Horizontal Ramp
            Raster Box~Off
        Sync Settings~>>
            OUT SYNC SETTINGS
            Analog Sync~-H-V
            DVI Sync~+H+V
        Save Config
Logo~>>
    LOGO
    Selection~LOGO1
    ~[EMPTY]
    Save Program to Logo
    Delete LOGO1 => Permanently Delete|LOGO1?|<SEL>=YES|<ESC>=NO
User Preference~>>
    USER PREFERENCE
    Trans Time~1.0
    Auto Acquire~AllOff
    Auto Input Cfg.~Off
    Auto Input Save~On
    Output Mode~FullScreen
    Pgm Background~Black
    Pvw Background~Black {preview}
    Background Color~>>
        BACKGROUND COLOR
        Red~0
        Green~0
        Blue~75
        Reset All
    HDCP~>>
        HDCP
        In 5(DVI-I)~Off
        In 6(DVI-I)~Off
        In 7(DVI-I)~Off {large}
        In 8(DVI-I)~Off {large}
        Out Pgm(DVI-I)~Off
        Out Pvw(DVI-I)~Off {preview}
        Input Status~>>
            => IN HDCP STATUS|  In 5(DVI-I)~n/a|  In 6(DVI-I)~n/a| {!large}
            => IN HDCP STATUS|  In 5(DVI-I)~n/a|  In 6(DVI-I)~n/a|  In 7(DVI-I)~n/a {large}
        Output Status~>>
            => OUT HDCP STATUS|  Out Pgm(DVI-I)~OK|| {!preview}
            => OUT HDCP STATUS|  Out Pgm(DVI-I)~OK|  Out Pvw(DVI-I)~OK| {preview}
    Auto Take~Off
    Menu Context~On
    Save System State => Save System Cfg?||<SEL>=YES|<ESC>=NO
System~>>
    SYSTEM
    VFD Brightness~5
    Ethernet~>>
        ETHERNET
        DHCP~Off
        Config Network~>>
            CONFIG NETWORK
            Set Static IP~>>
                STATIC IP
                ~192.168.000.001
            Set Netmask~>>
                NETMASK
                ~255.255.255.000
            Set Gateway~>>
                GATEWAY
                ~192.168.000.002
        Remote Control~>>
            VEXOR REMOTE CONTROL
            Unit ID~25
            IP~>>
                IP
                ~192.168.000.001
            Status          n/a
            Connect~Off
            Save System State => Save System Cfg?||<SEL>=YES|<ESC>=NO
        IP~192.168.000.001
        M~02:4d:58:52:00:01
    Serial Setup~>>
        SERIAL SETUP
        Baud~9600
        Parameters~N81
        Handshaking~[Off]
        Reset
    Input EDID~>>
        INPUT EDID
        Input~All
        ~1024x768 @59.94
        Type (5-6)~Digital {!large}
        Type (5-8)~Digital {large}
    DVI Cable Equal~>>
        DVI CABLE EQUALIZER
        Input~All
        Equalization~12
        Set to Default
        Set to Maximum
        Set to Minimum
    Executive Mode => Executive Mode|<SEL>=Enable|<ESC>=Cancel|
    File Association~>>
        FILE ASSOCIATION
        Input 1~1
        Input 2~2
        Input 3~3
        Input 4~4
        Input 5~5
        Input 6~6
        Input 7~7
        Input 8~8
        SDI~9
    Temperature~>>
        => SYSTEM TEMPERATURE|| Temperature *F~95.0| Temperature *C~35.0
    Diagnostics~>>
        DIAGNOSTICS
        SEL = Start Tests
    Save System State => Save System Cfg?||<SEL>=YES|<ESC>=NO
Tech Support~>>
    => TECH SUPPORT| Version~03.08.00| Phone~+1-000-555-0100| support.example.com
Factory Reset~>>
    FACTORY RESET
    Reset All, Save EDID => Clear all saved|configs except EDID?|<SEL>=Yes|<ESC>=No
    Reset All => Clear all saved|configurations?|<SEL>=Yes|<ESC>=No
Firmware Upgrade~>>
    FIRMWARE UPGRADE
    USB Upgrade~>>
        USB FIRMWARE UPGRADE
        ~[None]
        ~[FAT32 filesystem only]
    Web Upgrade~>>
        WEB FIRMWARE UPGRADE
        Check => Error connecting to|server.|Check connections.|ESC = Continue
)menu";

// Written in the same notation as the outline above, but without tags, so the three kinds of unit
// must show the same rows here. Both outlines open with a line break, which Fitted drops as an
// empty line.
constexpr const char* kPipMenu = R"menu(
PIP ADJUSTMENT
PIP~1
Pgm Background~Black
Background Color~>>
    BACKGROUND COLOR
    Red~0
    Green~0
    Blue~50
    Reset All
Size H/V
Size H~435
Size V~326
Position H~0
Position V~-182
Fullscreen
Units~Pixel
Save Config~>>
    SAVE CONFIG
    File Number~1
    Save File
Recall Config~>>
    RECALL CONFIG
    File Number~[1]
    Recall File
Reset
)menu";

struct Variant {
    int model;
    bool board3G;
};

// GoogleTest finds this overload by the argument's type and describes the parameter with it, for
// example as 502 3G. Without it the report would show the bytes of the struct.
void PrintTo(const Variant& variant, std::ostream* stream)
{
    *stream << variant.model << (variant.board3G ? " 3G" : "");
}

// A test is itself the unit, so Ok and PowerOn can be called without an object. Both visitors, Try
// and Nudge, must leave the cursor on the row where they found it, because Walk steps on from
// there.
class MenuWalk : public testing::TestWithParam<Variant>, protected Unit {
protected:
    using Visitor = std::function<std::string()>;

    MenuWalk() : Unit({.model = GetParam().model, .board3G = GetParam().board3G}) {}

    void SetUp() override
    {
        Config().bench = {"plug 1 rgb 1024x768 @60"};
        PowerOn();
        Ok("AUTOACQ -m 0"); // which would overrule a format or type chosen by hand
        Ok("DHCP -m 0");
        Ok("LOGOSEL -l 1");
        // A fatal failure in SetUp keeps the test body from running, so no walk begins before the
        // panel has shown the source's format.
        ASSERT_TRUE(panel.Shows("1024x768"));
    }

    /// The lines of an outline that apply to this unit.
    static std::string Fitted(const std::string& outline)
    {
        const auto [model, board3G] = GetParam();
        // Negated tags are keys of their own, as nothing here interprets the exclamation mark. A
        // tag that is missing from this map makes at() throw, so a misspelt one fails the test and
        // does not quietly drop its row.
        const std::map<std::string, bool> fitted = {{"large", model != 301},
                                                    {"!large", model == 301},
                                                    {"preview", model == 502},
                                                    {"!preview", model != 502},
                                                    {"3G", board3G}};

        std::string lines;
        // While nothing is skipped this holds npos, the largest size_t, and no indent can exceed
        // that.
        size_t skippedIndent = std::string::npos;
        for (const std::string& line : Split(outline, '\n')) {
            const size_t indent = line.find_first_not_of(' ');
            // Deeper lines belong to the row that was dropped. On a 301 the Preview row of OUTPUT,
            // at indent 4, takes everything at 8 and 12 with it, until Logo at indent 0 ends the
            // skipping.
            if (line.empty() || indent > skippedIndent)
                continue;
            const size_t tag = line.find(" {");
            // The subtracted 3 is the space and the two braces. In "SDI Type~[N/A] {3G}" without
            // its indent, tag is 14 and the size 19, so 2 characters are taken from position 16,
            // which is 3G.
            const bool applies = tag == std::string::npos || fitted.at(line.substr(tag + 2, line.size() - tag - 3));
            skippedIndent = applies ? std::string::npos : indent;
            if (applies)
                lines += line.substr(0, tag) + '\n';
        }
        // Octal 370 is the byte 0xF8, the degree sign of code page 437. The replacement covers the
        // whole text, so an outline cannot contain a real asterisk.
        std::ranges::replace(lines, '*', '\370');
        return lines;
    }

    /// Goes through the level under the cursor and all below it, and returns their outline. `visit` is called on
    /// every row that is no sub-menu, and may add to its line.
    std::string Walk(const Visitor& visit, const std::string& indent = "")
    {
        const std::string screen = panel.Screen();
        // A screen without a cursor is a leaf, such as TECH SUPPORT. It is returned whole with its
        // lines joined by bars, and the caller's ESC leaves it.
        if (panel.Row().empty())
            return indent + "=> " + screen + '\n';

        std::string outline = indent + screen.substr(0, screen.find('|')) + '\n';
        // The level is gone through from the row where the cursor stands, until the knob moves no
        // further. Rows above the cursor on entry would be missing from the outline.
        do {
            const std::string row = panel.Row();
            outline += indent + row;
            if (row.ends_with(">>")) {
                panel.Press("SEL");
                outline += '\n' + Walk(visit, indent + "    ");
                // Leaving a sub-menu can bring up a question such as Save System Cfg?, which a
                // second ESC declines. Left open, it would take the next turn of the knob in place
                // of this menu.
                if (panel.Press("ESC").find(" Cfg?") != std::string::npos)
                    panel.Press("ESC");
            } else {
                outline += visit() + '\n';
            }
        } while (panel.Step(1));
        return outline;
    }

    /// Presses SEL, and comes back without having changed or confirmed anything. Actions do run.
    std::string Try()
    {
        // These two draw from another thread afterwards, and have tests of their own.
        if (const std::string row = panel.Row(); row == "Save Program to Logo" || row == "SEL = Start Tests")
            return "";

        const std::string header = panel.Rows().front();
        const std::string screen = panel.Press("SEL");
        const bool hasCursor = !panel.Row().empty();
        // ESC only backs out of an edit or of a screen with another header. After an action that
        // ran in place, such as Reset All, it would leave the level that Walk is still going
        // through.
        if (panel.IsEditing() || panel.Rows().front() != header)
            panel.Press("ESC");
        return hasCursor ? "" : " => " + screen;
    }

    /// Moves a value by one step and back. After SEL the row shows what the unit reports, so it keeps the new value
    /// only if the setting and the query both work. EDIDs and addresses are set in other ways.
    std::string Nudge()
    {
        const std::string row = panel.Row();
        if (row.find('~') == std::string::npos || panel.Screen().starts_with("INPUT EDID"))
            return "";
        const bool isAddress = panel.Press("SEL").find('^') != std::string::npos;
        // SEL does not open a value in brackets, such as [N/A], so there is no edit to leave with
        // ESC.
        if (!panel.IsEditing())
            return "";
        if (isAddress) {
            panel.Press("ESC");
            return "";
        }

        // Down is tried first, and up if the knob stops there because the value is at its lowest.
        // Either way the value ends one step from where it began, so one step in the other
        // direction restores it.
        const int direction = panel.Step(-1) ? -1 : 1;
        EXPECT_TRUE(direction < 0 || panel.Step(direction)) << "the knob does not move " << row;
        // Another input format does not fit the source, and the row says so.
        const std::string edited = panel.Screen().starts_with("INPUT|#~") ? "~Invalid Signal" : panel.Row();
        panel.Press("SEL");
        EXPECT_EQ(panel.Row(), edited) << panel.Screen();

        panel.Press("SEL");
        panel.Step(-direction);
        panel.Press("SEL");
        EXPECT_EQ(panel.Row(), row) << panel.Screen();

        // The format rows begin with ~, so their label is empty and the check below looks for the
        // edit mark alone.
        ExpectRoomForTheChoices(row.substr(0, row.find('~')));
        ++nudged;
        return "";
    }

    /// A value that is too long overwrites the end of its label.
    void ExpectRoomForTheChoices(const std::string& label)
    {
        // Limits the walk in each direction to twenty steps from the stored value, so a long range
        // or format list is checked only around that value.
        constexpr int kLongestLabelledList = 20;
        for (const int direction : {-1, 1}) {
            panel.Press("SEL");
            for (int step = 0; step < kLongestLabelledList && panel.Step(direction); ++step)
                EXPECT_THAT(panel.Screen(), testing::HasSubstr(label.empty() ? "#" : "# " + label));
            panel.Press("ESC");
        }
    }

    int nudged = 0;
    FrontPanel panel{*this};
};

} // namespace

// The empty prefix gives plain names that end in /0 to /2. The 3G board is fitted to the 502
// alone, so the {3G} and {preview} rows are covered by the same variant.
INSTANTIATE_TEST_SUITE_P(, MenuWalk, testing::Values(Variant{301, false}, Variant{501, false}, Variant{502, true}));

TEST_P(MenuWalk, ShowsEveryRowThatIsFittedWithTheUnitsValue)
{
    panel.Press("SEL");
    EXPECT_EQ(Walk([this] { return Try(); }), Fitted(kFullScreenMenu));

    Ok("OUTMODE -m 2");
    panel.Open({"PIP Adjustment"});
    EXPECT_EQ(Walk([this] { return Try(); }), Fitted(kPipMenu));
}

TEST_P(MenuWalk, EveryValueReachesTheUnitAndComesBack)
{
    panel.Press("SEL");
    Walk([this] { return Nudge(); });

    Ok("OUTMODE -m 2");
    for (const char* units : {"PIPUNIT -m 0", "PIPUNIT -m 1"}) {
        Ok(units);
        panel.Open({"PIP Adjustment"});
        Walk([this] { return Nudge(); });
    }

    // A row that cannot be edited is passed over, so count those that could.
    const std::map<int, int> editableRows = {{301, 87}, {501, 89}, {502, 99}};
    // The totals cover the full menu once and the PIP level twice, so an editable row added to the
    // PIP level raises each by two. A 501 has 2 more than a 301, the HDCP rows of inputs 7 and 8.
    // A 502 adds 10: Adjust On, Pvw Background, Out Pvw and seven rows under Output Preview,
    // whereas its SDI Type is in brackets and does not count.
    EXPECT_EQ(nudged, editableRows.at(GetParam().model));
}
