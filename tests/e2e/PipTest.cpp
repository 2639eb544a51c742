/*
 * Drives a switcher on a bench through its text commands and checks three results against each
 * other: the replies, the picture and layers that the bench reports for an output, and the
 * registers behind the preview's outlines and labels. The fixture starts every test from the same
 * powered unit with three sources and holds the longer checks that run on both models. Most
 * changes to a window's source or state are first pended, where the preview's outlines can show
 * them, and reach the program output with TAKE. Tests therefore look at the program both before
 * and after a TAKE. Commands build on the state left by the earlier ones, so their order within a
 * test matters.
 */
#include "common/SysErrors.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Register addresses, with index 0 for window 1 and index 1 for window 2. They describe the
// outlines on the preview output, so positions are in the preview's pixels and not in the
// program's.
constexpr int kOutlineLeft[] = {0x1200, 0x1210};
constexpr int kOutlineColor[] = {0x120C, 0x121C};
constexpr int kLabelsShown = 0x1246;

// The trailing space ends the number, so that a search for input 1 does not match input 10.
auto Shows(int input)
{
    return HasSubstr("input " + std::to_string(input) + ' ');
}

/// A window's layer "... WxH at X,Y" that lies wholly beyond the 1920 x 1080 output's left, right, top or bottom edge.
MATCHER_P(LiesBeyond, edge, std::string("lies wholly beyond edge ") + edge)
{
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    // The search runs backwards: the last " at " comes first, then the space before the size.
    // Words earlier in the line, such as the input's name, therefore cannot be read as geometry. A
    // line without all four numbers does not match.
    const size_t at = arg.rfind(" at ");
    if (at == std::string::npos ||
        std::sscanf(arg.c_str() + arg.rfind(' ', at - 1) + 1, "%dx%d at %d,%d", &width, &height, &x, &y) != 4)
        return false;
    // A window's last column is x + width - 1, so a window 1 pixel wide at -1 lies just beyond the
    // left edge: -1 + 1 = 0. On the right, 1920 is the first column off the screen, as columns
    // count from 0. The lines work the same way with 1080.
    switch (edge) {
    case 'l':
        return x + width <= 0;
    case 'r':
        return x >= 1920;
    case 't':
        return y + height <= 0;
    default:
        return y >= 1080;
    }
}

/// Input 5 on program and 6 on preview of a 1920 x 1080 output, and a third source on input 1.
template <int Model>
class Switcher : public UnitTest<Model> {
protected:
    void SetUp() override
    {
        // The sources are in the bench's configuration before the power comes on, so the unit
        // finds them at its first start. The frame sizes expected in the tests rest on the 1920 x
        // 1080 program output set below, and percentages on the last command, as PIPUNIT 0 is
        // percent and 1 is pixels.
        this->Config().bench = {"plug 5 dvi 1280x720p @60", "plug 6 dvi 1920x1080p @60", "plug 1 rgb 1024x768 @60"};
        this->PowerOn();
        this->Ok("ORES -o 1 -f \"1920x1080p @60\"");
        PutOnAir(*this, 5);
        this->Ok("ISEL -i 6");
        this->Ok("PIPUNIT -m 0");
    }

    /// The bench's lines on the layers that can be seen on the program output.
    std::vector<std::string> Windows()
    {
        // The first line is not a layer and is dropped, so the bench must answer with at least one
        // line. The rest keep their order, which lets the tests expect window 1 before window 2.
        std::vector<std::string> lines = this->Bench("output program");
        lines.erase(lines.begin());
        std::erase_if(lines, [](const std::string& line) { return line.find(" down ") != std::string::npos; });
        return lines;
    }

    // Values for window 1 and window 2, as the tests expect them: 6 and 2 for two windows that are
    // on, 0 for one that is pended to go off or for any mode without windows, 3 and 1 while the
    // logo is pended for both.
    std::vector<int> OutlineColors()
    {
        return {ReadRegister(*this, kOutlineColor[0]), ReadRegister(*this, kOutlineColor[1])};
    }

    std::string WindowsOn() { return this->Ok("PIPSTAT -p 1 -?") + this->Ok("PIPSTAT -p 2 -?"); }

    /// Each road that sets PIP mode up again leaves the logo alone on the whole program output, as PIPSTAT tells. No
    /// logo is saved, so that it shows black at every size.
    void ExpectTheLogoToStayInTheWindowsPlace()
    {
        // Input 10 is the logo, and window 0 stands for both windows at once. The logo is on the
        // program output before the first road is tried.
        for (const char* line : {"OUTMODE -m 2", "PIPISEL -p 0 -i 10", "TAKE"})
            this->Ok(line);
        struct Road {
            std::vector<std::string> lines;
            const char* size; ///< of the program output after it
        };
        // The roads run one after the other on the same unit, each from the state that the last
        // one left. That is why the second and third still expect 1280x720, which the first one
        // set, and the fourth goes back to 1920x1080.
        std::vector<Road> roads = {
            {{"ORES -o 1 -f \"1280x720p @60\""}, "1280x720"},
            {{"OUTMODE -m 2"}, "1280x720"},
            {{"OCSAV -o 1", "SAVE", "restart"}, "1280x720"},
            {{"ORES -o 1 -f \"1920x1080p @60\""}, "1920x1080"},
        };
        // Only this model is given a new format on output 3. The program output keeps its own size
        // through that, hence 1920x1080.
        if (Model == 502)
            roads.push_back({{"ORES -o 3 -f \"1280x720p @60\""}, "1920x1080"});

        for (const Road& road : roads) {
            SCOPED_TRACE(road.lines.front());
            for (const std::string& line : road.lines) {
                // "restart" is no command of the unit but a mark in the list for a power cycle.
                if (line == "restart")
                    this->PowerCycle();
                else
                    this->Ok(line);
            }
            EXPECT_EQ(Picture(*this), "black");
            EXPECT_THAT(Windows(),
                        testing::Each(AllOf(HasSubstr(" logo "), HasSubstr(std::string(road.size) + " at 0,0"))));
            EXPECT_EQ(WindowsOn(), "PIPSTAT -p1 -m0 -e 0\nPIPSTAT -p2 -m0 -e 0\n");
        }

        // While the logo is on the program, PIPSTAT reports both windows as off. One more TAKE has
        // to bring both back, which shows that no road lost what waited behind the logo.
        this->Ok("TAKE");
        EXPECT_EQ(Picture(*this), "windows");
        EXPECT_EQ(WindowsOn(), "PIPSTAT -p1 -m1 -e 0\nPIPSTAT -p2 -m1 -e 0\n");
    }

    /// Each window's four values as the queries answer them, and the windows on the program output.
    std::string Layout()
    {
        // Joins eight replies and the visible layers into one string, so that a single comparison
        // before and after a restart covers the values, their limits and the pixels on the screen.
        std::string layout;
        for (const char* pip : {"1", "2"}) {
            for (const char* command : {"PIPHSIZE", "PIPVSIZE", "PIPHPOS", "PIPVPOS"})
                layout += this->Ok(std::string(command) + " -p " + pip + " -?");
        }
        for (const std::string& line : Windows())
            layout += line + "\n";
        return layout;
    }

    /// A settings file or a layout file may hold sizes and positions that no command gives. They are reported as they
    /// came; however small, a window keeps a pixel and a line, and however far off, it stays on its side of the
    /// screen: no word of the processor's window wraps.
    void ExpectAStoredLayoutToKeepTheWindowOnItsSide()
    {
        // One window with the stored values that differ from the defaults. The row's index plus
        // one is also the number of its layout file.
        struct Row {
            int pip;
            std::map<std::string, std::string> values; ///< HSize, VSize, HPos, VPos; the others as by default
            testing::Matcher<std::string> shown;       ///< the window's layer on the program output
            bool onScreen = false;
        };
        const Row rows[] = {
            {1, {{"HSize", "0.01"}, {"VSize", "0.01"}, {"HPos", "0"}}, HasSubstr("1x1 at 959,539"), true},
            {1, {{"HPos", "1e30"}}, LiesBeyond('r')},
            {1, {{"HPos", "-1e30"}, {"HSize", "1e30"}}, LiesBeyond('l')},
            {1, {{"VPos", "3.4e38"}, {"VSize", "1e30"}}, LiesBeyond('b')},
            {1, {{"VPos", "-1e30"}}, LiesBeyond('t')},
            {2, {{"HPos", "3.4e38"}, {"HSize", "0.01"}}, LiesBeyond('r')},
            {2, {{"HPos", "-3.4e38"}}, LiesBeyond('l')},
            {2, {{"VPos", "1e30"}}, LiesBeyond('b')},
            {2, {{"VPos", "-1e30"}, {"VSize", "1e30"}}, LiesBeyond('t')},
            // On the 1024 x 768 preview the outline's dashes are 151 pixels long: its 32767 hidden pixels end
            // exactly at a dash's end. (There are ten layout files.)
            {1, {{"HPos", "-1e30"}, {"HSize", "73"}}, LiesBeyond('l')},
        };
        // Gives the row's own value or the default. The defaults put two windows of 42.5 percent
        // side by side: on 1920 columns each is 816 wide, with centres 456 to the left and right
        // of the middle. Every return is a std::string, as the lambda's return type is deduced and
        // must be the same throughout.
        const auto value = [](const Row& row, const std::string& field) {
            const auto given = row.values.find(field);
            if (given != row.values.end())
                return given->second;
            if (field == "HPos")
                return std::string(row.pip == 1 ? "-23.75" : "23.75");
            return std::string(field == "VPos" ? "0" : "42.5");
        };
        // Checks one row in up to four places: the replies, the layer on the program output, the
        // window's rectangle in the logo background and, on the model with these registers, the
        // outline's dashes. The row must already be on the program output, so a recall needs its
        // TAKE first.
        const auto expectShown = [&](const Row& row) {
            const std::string pip = std::to_string(row.pip);
            for (const auto& [command, field, option] : {std::tuple("PIPHSIZE", "HSize", "-w"),
                                                         {"PIPVSIZE", "VSize", "-h"},
                                                         {"PIPHPOS", "HPos", "-o"},
                                                         {"PIPVPOS", "VPos", "-o"}}) {
                // Replies in percent carry one decimal, so 0.01 may come back as 0.0 and 0.05 is
                // allowed. For huge values the relative part takes over: at 1e30 the tolerance is
                // 1e24, as a float holds only about seven digits.
                const float stored = std::stof(value(row, field));
                const std::string reply = this->Ok(std::string(command) + " -p " + pip + " -?");
                EXPECT_NEAR(std::stof(Field(reply, option)), stored, std::max(0.05f, std::abs(stored) * 1e-6f))
                    << reply;
            }
            // Window 1 shows input 6 and window 2 input 5 in each row. The other window is listed
            // as well, so one matching layer is enough.
            EXPECT_THAT(Windows(), Contains(AllOf(Shows(row.pip == 1 ? 6 : 5), row.shown)));

            // Where the window lets the picture through the logo background: its first and last column and line,
            // on the screen, and none for a window beyond it.
            const int rectangle = row.pip == 1 ? 0x0E08 : 0x0E10;
            // An empty span is written as a last value one below the first, for example 1920 and
            // 1919. The window counts as empty if either its columns or its lines are, since a
            // window off to one side can still have valid lines.
            bool empty = false;
            // Offset 0 holds the first column and 2 the last, 4 the first line and 6 the last. The
            // first may equal the total, which is one past the screen, but the last must stay
            // below it.
            for (const auto& [first, total] : {std::pair(0, 1920), {4, 1080}}) {
                const int start = ReadRegister(*this, rectangle + first);
                const int last = ReadRegister(*this, rectangle + first + 2);
                EXPECT_THAT(start, testing::AllOf(testing::Ge(0), testing::Le(total))) << first;
                EXPECT_THAT(last, testing::AllOf(testing::Ge(start - 1), testing::Lt(total))) << first;
                empty = empty || last < start;
            }
            EXPECT_EQ(empty, !row.onScreen);

            // The outline's dashes enter the screen with a count and a state, and nothing above them.
            if (Model == 502) {
                // Two registers for each window. A value below 0x2000 has its top three bits of
                // sixteen clear, so a count that ran over into them is caught.
                for (const int offset : {0, 2}) {
                    const int address = (row.pip == 1 ? 0x1220 : 0x1228) + offset;
                    EXPECT_LT(ReadRegister(*this, address) & 0xFFFF, 0x2000) << std::hex << address;
                }
            }
        };

        // The layout files, each recalled into its window.
        const std::string layoutFiles = "/var/mxr/xml/pip/PipSettings";
        // All files are written before the power cycle below, so the unit that recalls them has
        // started with them in place. Each names the input that its window has anyway, so a recall
        // changes only the geometry.
        for (size_t n = 0; n < std::size(rows); ++n) {
            std::string text = StringPrintf("<Saved>1</Saved><InputSource>%d</InputSource>", rows[n].pip == 1 ? 6 : 5);
            for (const char* field : {"HSize", "VSize", "HPos", "VPos"})
                text += StringPrintf("<%s>%s</%s>", field, value(rows[n], field).c_str(), field);
            this->PutFile(layoutFiles + std::to_string(n + 1) + ".xml", text);
        }
        // The logo background is switched on because the rectangles that expectShown reads belong
        // to it. PIP mode is set before SAVE, so that each later start comes up with the windows
        // on.
        for (const char* line :
             {"OCSAV -o 1", "LOGOSAVE -l 1", "LOGOSEL -l 1", "BACKGND -o 1 -b 3", "OUTMODE -m 2", "SAVE"})
            this->Ok(line);
        this->PowerCycle();
        // Stretched, the picture takes the window's shape, whatever its size.
        for (const char* fill : {"native", "stretched"}) {
            if (fill == std::string("stretched")) {
                // Both inputs are changed, as window 1 shows input 6 and window 2 input 5, and the
                // rows use both windows.
                for (const char* line : {"IFILL -i 5 -m 3", "IFILL -i 6 -m 3", "ICSAV -i 5", "ICSAV -i 6"})
                    this->Ok(line);
            }
            for (size_t n = 0; n < std::size(rows); ++n) {
                SCOPED_TRACE(StringPrintf("%s, layout file %zu", fill, n + 1));
                // A recall alone moves the outline on the preview. The program output follows with
                // the TAKE, so the check has to come after it.
                this->Ok(StringPrintf("PIPREC -p %d -f %zu", rows[n].pip, n + 1));
                this->Ok("TAKE");
                expectShown(rows[n]);
            }
        }

        // The system settings, at a start.
        const std::string file = "/var/mxr/xml/system/SystemSettings.xml";
        // Read once, and each row edits a fresh copy. Otherwise the extreme values of one row
        // would still be in the file for the next one.
        const std::string saved = this->FileText(file);
        for (size_t n = 0; n < std::size(rows); ++n) {
            SCOPED_TRACE(StringPrintf("system settings, row %zu", n + 1));
            std::string text = saved;
            for (const char* field : {"HSize", "VSize", "HPos", "VPos"}) {
                const std::string tag = StringPrintf("<Pip%d%sPct>", rows[n].pip, field);
                // Replaces what stands between the opening tag and the next '<'. The position
                // means nothing if the tag is not there, so the assertion comes before its use and
                // ends the whole method when it fails.
                const size_t start = text.find(tag) + tag.size();
                ASSERT_NE(text.find(tag), std::string::npos) << tag;
                text.replace(start, text.find('<', start) - start, value(rows[n], field));
            }
            // The file is swapped while the unit is off, so that the next start reads the edited
            // text. No TAKE is needed here, as the windows come up from the settings themselves.
            this->PowerCut();
            this->PutFile(file, text);
            this->PowerOn();
            expectShown(rows[n]);
        }
    }

    /// The file keeps percentages. Set in pixels, at the ends of their ranges and at odd values, the windows come back
    /// from the file, and from a saved layout, to the pixel.
    void ExpectPixelValuesToComeBackAsSet()
    {
        struct Round {
            const char* format;
            std::vector<std::string> lines;
        };
        // The values sit on the limits or one step inside them: on 1024 x 768 a width runs from
        // 256 to 1024 and a horizontal position from -512 to 512. Odd values are the hard ones for
        // a file in percent: 1001 of 1920 is 52.1354... percent, and cutting that short would
        // bring back 1000.
        const Round rounds[] = {
            {"1024x768 @60",
             {"PIPHPOS -p 1 -o -50", "PIPHSIZE -p 1 -w 301", "PIPVSIZE -p 1 -h 767", "PIPVPOS -p 1 -o 383",
              "PIPHSIZE -p 2 -w 256", "PIPVSIZE -p 2 -h 193", "PIPHPOS -p 2 -o 511", "PIPVPOS -p 2 -o -384"}},
            {"1920x1080p @60",
             {"PIPHSIZE -p 1 -w 1001", "PIPVSIZE -p 1 -h 271", "PIPHPOS -p 1 -o -50", "PIPVPOS -p 1 -o 539",
              "PIPHSIZE -p 2 -w 1919", "PIPVSIZE -p 2 -h 1079", "PIPHPOS -p 2 -o -960", "PIPVPOS -p 2 -o -3"}},
        };
        this->Ok("PIPUNIT -m 1");
        this->Ok("OUTMODE -m 2");
        for (const Round& round : rounds) {
            SCOPED_TRACE(round.format);
            // The format comes before the values, as pixel limits follow the output's size. A
            // width of 256 is the minimum at 1024 columns but would be refused at 1920, where it
            // is 480.
            this->Ok(std::string("ORES -o 1 -f \"") + round.format + '"');
            for (const std::string& line : round.lines)
                this->Ok(line);
            const std::string layout = Layout();
            for (const std::string& line : round.lines) {
                // The reply repeats the command with its value and goes on with --min. Including
                // that in the search ends the number, so that 301 cannot pass for 3010.
                const std::string value = line.substr(line.rfind(' ') + 1);
                EXPECT_THAT(layout, HasSubstr(line.substr(0, line.rfind(' ')) + ' ' + value + " --min")) << line;
            }
            for (const char* line : {"PIPSAV -p 1 -f 4", "PIPSAV -p 2 -f 5", "OCSAV -o 1", "SAVE"})
                this->Ok(line);

            // The layout string holds pixel values, so it can only match if the choice of pixels
            // as the unit survives the restart along with the windows.
            this->PowerCycle();
            EXPECT_EQ(Layout(), layout);
            // The resets move both windows away from the expected layout first. Without them the
            // recalls could do nothing and the comparison would still hold.
            for (const char* line : {"PIPRST -p 1", "PIPRST -p 2", "PIPREC -p 1 -f 4", "PIPREC -p 2 -f 5", "TAKE"})
                this->Ok(line);
            EXPECT_EQ(Layout(), layout);
        }
    }
};

using Pip = Switcher<502>;
using SmallPip = Switcher<301>;
using Matrix = Switcher<502>;

TEST_F(Pip, CommandsAnswerInTheirOwnForms)
{
    // The exact text matters, as some replies join the window to its option (-p2) and others do
    // not (-p 2). The pixel values follow from the percentages: 42.5 percent of 1080 lines is 459
    // and -23.75 percent of 1920 columns is -456. A width of 479 is refused because 25 percent of
    // 1920 is 480.
    ExpectReplies(*this, {{"PENDPIP -p 1 -?", "PENDPIP -e -9998"},
                          {"PIPSTAT -?", "PIPSTAT -e -9998"},
                          {"OUTMODE -m 2", "OUTMODE -e 0"},
                          {"PIPSTAT -p 2 -?", "PIPSTAT -p2 -m1 -e 0"},
                          {"PIPSTAT -p 2", "PIPSTAT -e -9999"},
                          {"PENDPIP -p 1 -?", "PENDPIP -p1 -m0 -e 0"},
                          {"PENDPIP -p 1 -m 2", "PENDPIP -e -9999"},
                          {"PIPISEL -p 0 -?", "PIPISEL -p1 -i0 -e 0"},
                          {"PIPISEL -p 1", "PIPISEL -e -9999"},
                          {"PIPFREEZE -p 1 -?", "PIPFREEZE -p 1 -m 0  --min 0 --max 1 -e 0"},
                          {"PIPHSIZE -p 1 -?", "PIPHSIZE -p 1 -w 42.5 --min 25.0 --max 100.0 -e 0"},
                          {"PIPVPOS -p 2 -?", "PIPVPOS -p 2 -o 0.0 --min -50.0 --max 50.0 -e 0"},
                          {"PIPHPOS -p 1 -o 50.1", "PIPHPOS -e -8999"},
                          {"PIPUNIT -m 1", "PIPUNIT -e 0"},
                          {"PIPVSIZE -p 1 -?", "PIPVSIZE -p 1 -h 459 --min 270 --max 1080 -e 0"},
                          {"PIPHPOS -p 1 -?", "PIPHPOS -p 1 -o -456 --min -960 --max 960 -e 0"},
                          {"PIPHSIZE -p 1 -w 479", "PIPHSIZE -e -8999"},
                          {"PIPREC -p 2 -?", "PIPREC -p 2 -f 2 -e 0"},
                          {"PIPLIST", "There are no saved PIP configurations.\nPIPLIST -e 0"},
                          {"514", "514 -e -8999"}});
    // Windows are numbered 1 and 2. These commands name window 0 or 3 where it is not accepted, or
    // name no window at all.
    for (const char* line : {"PIPISEL -p 3 -i 1", "PIPHPOS -p 0 -o 0", "PIPFULL", "PIPRST -p 3", "PENDPIP -m 1",
                             "PIPFREEZE -p 0", "PIPREC -f 1", "PIPSAV -p 3"})
        EXPECT_EQ(Status(line), eERR_OUT_OF_RANGE) << line;
}

TEST_F(Pip, SourcesAndSwitchingWaitForTheTake)
{
    Ok("OUTMODE -m 2");
    EXPECT_EQ(Picture(*this), "windows");
    EXPECT_THAT(Windows(), ElementsAre(Shows(6), Shows(5)));

    Ok("PIPISEL -p 1 -i 1");
    Ok("PENDPIP -p 2 -m 1");
    EXPECT_THAT(Windows(), ElementsAre(Shows(6), Shows(5)));
    // The preview already tells what the TAKE will do, while the program output is unchanged:
    // window 1 keeps its outline and window 2, pended to go off, has none.
    EXPECT_THAT(OutlineColors(), ElementsAre(6, 0));
    EXPECT_EQ(ReadRegister(*this, kLabelsShown), 1);
    Ok("TAKE");
    EXPECT_THAT(Windows(), ElementsAre(Shows(1)));
    EXPECT_EQ(Ok("PIPSTAT -p 2 -?"), "PIPSTAT -p2 -m0 -e 0\n");

    // A window that is off takes its source unseen, and the same choice twice is none.
    for (const char* line : {"PIPISEL -p 2 -i 6", "PIPISEL -p 1 -i 5", "PIPISEL -p 1 -i 5", "TAKE"})
        Ok(line);
    // Window 1 still shows input 1, as the second choice of input 5 withdrew the first. Window 2
    // took input 6 while it was off, which appears only once it is switched on again.
    EXPECT_THAT(Windows(), ElementsAre(Shows(1)));
    Ok("PENDPIP -p 2 -m 1");
    Ok("TAKE");
    EXPECT_THAT(Windows(), ElementsAre(Shows(1), Shows(6)));

    // Back in full-screen mode, window 1's source goes to the preview and window 2's to the
    // program.
    Ok("OUTMODE -m 1");
    EXPECT_EQ(Picture(*this), "input 6");
    EXPECT_EQ(Picture(*this, "preview"), "input 1");
    EXPECT_THAT(OutlineColors(), ElementsAre(0, 0));
}

TEST_F(Pip, WindowsAreSizedInPercentOrPixels)
{
    Ok("OUTMODE -m 2");
    for (const char* line : {"PIPVSIZE -p 1 -h 50 -l", "PIPHPOS -p 1 -o -25", "PIPUNIT -m 1", "PIPHSIZE -p 2 -w 640",
                             "PIPVSIZE -p 2 -h 360", "PIPHPOS -p 2 -o 640", "PIPVPOS -p 2 -o -360"})
        Ok(line);
    // With -l the width follows the height, so 50 percent gives 960x540. Positions are those of
    // the window's centre, measured from the middle of the screen: 960 - 480 - 480 = 0 for the
    // first window, and 960 + 640 - 320 = 1280 for the second.
    EXPECT_THAT(Windows(), ElementsAre(HasSubstr("960x540 at 0,270"), HasSubstr("640x360 at 1280,0")));
    // 1280 of 1920 columns is 682.67 of 1024, cut to 682.
    EXPECT_EQ(ReadRegister(*this, kOutlineLeft[1]), 682); // the preview output is 1024 wide

    Ok("ORES -o 1 -f \"1280x720p @60\"");
    Ok("PIPFULL -p 2");
    // A new format keeps the percentages and not the pixels: window 1 stays at half the output,
    // now 640x360.
    EXPECT_THAT(Windows(), ElementsAre(HasSubstr("640x360 at 0,180"), HasSubstr("1280x720 at 0,0")));

    Ok("ORES -o 1 -f \"1024x768 @60\"");
    Ok("PIPRST -p 2");
    // On this 4:3 format the default layout puts window 2 below the middle instead of beside it:
    // 23.75 percent of 768 lines is 182.4.
    EXPECT_EQ(Field(Ok("PIPHPOS -p 2 -?"), "-o"), "0");
    EXPECT_EQ(Field(Ok("PIPVPOS -p 2 -?"), "-o"), "182");

    // Each round makes the window four times as wide.
    Ok("PIPFULL -p 1");
    // The first command sets the height alone and the second multiplies both by four, so the width
    // goes from 1024 to 4096 and 16384. The third round would reach 65536 and is refused, which
    // must leave the width at 16384 and the height at the 192 just set.
    for (const int status : {0, 0, int{eERR_CMD_PARAM_ERROR}}) {
        Ok("PIPVSIZE -p 1 -h 192");
        EXPECT_EQ(Status("PIPVSIZE -p 1 -h 768 -l"), status);
    }
    EXPECT_EQ(Field(Ok("PIPHSIZE -p 1 -?"), "-w"), "16384");
    EXPECT_EQ(Field(Ok("PIPVSIZE -p 1 -?"), "-h"), "192");
}

TEST_F(Pip, ASavedLayoutIsRecalledAfterARestart)
{
    // The window is reset after PIPSAV and before SAVE, so the system settings hold the default
    // layout and the half-size one can only come from file 10.
    for (const char* line : {"OUTMODE -m 2", "PIPVSIZE -p 1 -h 50 -l", "PIPHPOS -p 1 -o 25", "PIPSAV -p 1 -f 10",
                             "PIPRST -p 1", "OCSAV -o 1", "SAVE"})
        Ok(line);
    // The save that fails must leave no entry behind: the lists below name file 10 alone, before
    // and after the restart.
    BlockSavesOf("/var/mxr/xml/pip/PipSettings3.xml");
    EXPECT_EQ(Status("PIPSAV -p 2 -f 3"), eERR_FAILED);
    EXPECT_EQ(Ok("PIPREC -p 1 --list"), "10:\"10\"\nPIPREC -e 0\n");

    PowerCycle();
    EXPECT_EQ(Ok("PIPLIST"), "Saved Pip Configurations\n\n"
                             "File    Input     HSize% x VSize%\n"
                             "====    ======    ====================\n"
                             " 10       6        50.00 x  50.00\n"
                             "PIPLIST -e 0\n");
    EXPECT_EQ(Ok("PIPREC -p 1 -?"), "PIPREC -p 1 -f 10 -e 0\n");

    Ok("PIPREC -p 2 -f 10");
    EXPECT_THAT(Windows(), ElementsAre(AllOf(Shows(6), HasSubstr("816x459")), AllOf(Shows(5), HasSubstr("816x459"))));
    // The program output still shows the old layout while the preview's outline has moved to the
    // recalled one: column 960 of 1920 is 512 of 1024. The file was saved from window 1, so its
    // input 6 goes to window 2 with the TAKE.
    EXPECT_EQ(ReadRegister(*this, kOutlineLeft[1]), 512);
    Ok("TAKE");
    EXPECT_THAT(Windows(), ElementsAre(Shows(6), AllOf(Shows(6), HasSubstr("960x540 at 960,270"))));
}

TEST_F(Pip, PixelValuesComeBackAsTheyWereSet)
{
    ExpectPixelValuesToComeBackAsSet();
}

TEST_F(SmallPip, PixelValuesComeBackAsTheyWereSet)
{
    ExpectPixelValuesToComeBackAsSet();
}

TEST_F(Pip, AStoredLayoutBeyondAnyCommandKeepsTheWindowOnItsSide)
{
    ExpectAStoredLayoutToKeepTheWindowOnItsSide();
}

TEST_F(SmallPip, AStoredLayoutBeyondAnyCommandKeepsTheWindowOnItsSide)
{
    ExpectAStoredLayoutToKeepTheWindowOnItsSide();
}

TEST_F(SmallPip, ARecalledSourceThatTheUnitLacksIsLeftOut)
{
    // As a larger unit saves a window that shows input 8.
    const std::string file = "/var/mxr/xml/pip/PipSettings2.xml";
    for (const char* line : {"PIPSAV -p 1 -f 2", "SAVE"})
        Ok(line);
    PowerCut();
    std::string text = FileText(file);
    // The offset just after the opening tag; the replacement runs up to the next '<'.
    const size_t source = text.find("<InputSource>") + std::string("<InputSource>").size();
    PutFile(file, text.replace(source, text.find('<', source) - source, "8"));
    PowerOn();

    for (const char* line : {"OUTMODE -m 2", "PIPREC -p 2 -f 2"})
        Ok(line);
    // The recall succeeds and window 2 keeps its own input 5, whereas the same input given by
    // command is refused.
    EXPECT_EQ(Ok("PIPISEL -p 2 -?"), "PIPISEL -p2 -i5 -e 0\n");
    EXPECT_EQ(Status("PIPISEL -p 1 -i 8"), -9999);
}

TEST_F(SmallPip, ARecalledSourceThatTheUnitLacksKeepsTheWindowBesideTheLogo)
{
    for (const char* line : {"OCSAV -o 1", "SAVE", "LOGOSAVE -l 1"})
        Ok(line);
    PutFile("/var/mxr/xml/pip/PipSettings2.xml", "<Saved>1</Saved><InputSource>8</InputSource><HSize>50</HSize>"
                                                 "<VSize>50</VSize><HPos>0</HPos><VPos>0</VPos>");
    PowerCycle();

    // The first TAKE brings the logo to the program and the second takes it away again. Window 1
    // must then have the file's size of 50 percent, 960x540, with its own input 6 in place of the
    // file's input 8.
    for (const char* line :
         {"ISEL -i 6", "LOGOSEL -l 1", "OUTMODE -m 2", "PIPISEL -p 0 -i 10", "TAKE", "PIPREC -p 1 -f 2", "TAKE"})
        Ok(line);
    EXPECT_THAT(Windows(), ElementsAre(AllOf(Shows(6), HasSubstr("960x540")), Shows(5)));
}

TEST_F(Pip, TheLogoTakesThePlaceOfBothWindowsAndGivesItBack)
{
    for (const char* line : {"LOGOSAVE -l 1", "LOGOSEL -l 1", "OUTMODE -m 2", "PIPISEL -p 0 -i 10"})
        Ok(line);
    EXPECT_THAT(OutlineColors(), ElementsAre(3, 1));
    Ok("TAKE");
    EXPECT_THAT(Windows(), testing::Each(AllOf(HasSubstr("logo 1"), HasSubstr("1920x1080"))));
    // While the logo is shown, the windows' own inputs wait as their next sources, which is how
    // the second TAKE can restore them.
    EXPECT_EQ(Ok("PIPISEL -p 2 -?"), "PIPISEL -p2 -i5 -e 0\n");
    Ok("TAKE");
    EXPECT_THAT(Windows(), ElementsAre(AllOf(Shows(6), HasSubstr("816x459")), AllOf(Shows(5), HasSubstr("816x459"))));

    // Entering the mode with the logo on preview.
    for (const char* line : {"OUTMODE -m 1", "ISEL -i 10", "OUTMODE -m 2"})
        Ok(line);
    EXPECT_THAT(Windows(), testing::Each(HasSubstr("logo 1")));
    Ok("TAKE");
    // Window 1 would take the preview's source, but that is the logo here, so it comes out with
    // input 1. Window 2 keeps input 5 from the program.
    EXPECT_THAT(Windows(), ElementsAre(Shows(1), Shows(5)));
}

TEST_F(Pip, TheLogoStaysInTheWindowsPlaceWhenTheModeIsSetUpAgain)
{
    ExpectTheLogoToStayInTheWindowsPlace();
}

TEST_F(SmallPip, TheLogoStaysInTheWindowsPlaceWhenTheModeIsSetUpAgain)
{
    ExpectTheLogoToStayInTheWindowsPlace();
}

TEST_F(Pip, AWindowRecalledBesideTheLogoStaysWhenTheLogoLeaves)
{
    // File 1 holds window 2's own layout and input. The recall therefore changes nothing that can
    // be seen, and neither TAKE may switch the window off.
    for (const char* line : {"LOGOSAVE -l 1", "LOGOSEL -l 1", "OUTMODE -m 2", "PIPSAV -p 2 -f 1", "PIPISEL -p 0 -i 10",
                             "PIPREC -p 2 -f 1", "TAKE", "TAKE"})
        Ok(line);
    EXPECT_EQ(Ok("PIPSTAT -p 2 -?"), "PIPSTAT -p2 -m1 -e 0\n");
    EXPECT_THAT(Windows(), ElementsAre(Shows(6), Shows(5)));
}

TEST_F(Pip, OnlyPipModeMarksThePreviewPicture)
{
    // Both outline colours followed by the register for the labels, so that one comparison covers
    // all the marks on the preview.
    const auto marks = [this] {
        const std::vector<int> colors = OutlineColors();
        return std::vector<int>{colors[0], colors[1], ReadRegister(*this, kLabelsShown)};
    };
    Ok("LOGOSAVE -l 1");
    Ok("LOGOSEL -l 1");
    // None of these lines is given in PIP mode, and OUTMODE 3 does not enter it either, so even a
    // pended logo must draw nothing.
    for (const char* line : {"PIPISEL -p 0 -i 10", "PIPISEL -p 1 -i 1", "PIPREC -p 2", "OUTMODE -m 3", "PIPREC -p 1",
                             "PIPISEL -p 0 -i 10"}) {
        Ok(line);
        EXPECT_THAT(marks(), ElementsAre(0, 0, 0)) << line;
    }

    // A pended logo keeps its frame through every change that leaves it pended.
    Ok("OUTMODE -m 2");
    Ok("PIPISEL -p 0 -i 10");
    for (const char* line : {"ORES -o 1 -f \"1280x720p @60\"", "ORES -o 3 -f \"1280x720p @60\"", "PIPFULL -p 1",
                             "PIPRST -p 2", "PIPHSIZE -p 1 -w 50", "PENDPIP -p 2 -m 1"}) {
        Ok(line);
        EXPECT_THAT(marks(), ElementsAre(3, 1, 0)) << line;
    }
    Ok("PIPISEL -p 1 -i 5");
    // Choosing an input for one window cancels the logo for both. Window 2 has no outline because
    // the loop's last line pended it to go off, a change that stayed hidden under the logo's
    // frame.
    EXPECT_THAT(marks(), ElementsAre(6, 0, 1));
}

TEST_F(Pip, ARecallForOneWindowCancelsThePendedLogo)
{
    for (const char* line : {"LOGOSAVE -l 1", "LOGOSEL -l 1", "OUTMODE -m 2", "PIPSAV -p 1 -f 1", "PIPISEL -p 0 -i 10",
                             "PIPREC -p 1 -f 1"})
        Ok(line);
    // Input 0 means that nothing waits: window 2 has no pended source left, although the recall
    // named only window 1.
    EXPECT_EQ(Ok("PIPISEL -p 2 -?"), "PIPISEL -p2 -i0 -e 0\n");
    EXPECT_THAT(OutlineColors(), ElementsAre(6, 2));
    Ok("TAKE");
    EXPECT_THAT(Windows(), ElementsAre(Shows(6), Shows(5)));

    // Both windows follow their geometry again.
    Ok("PIPFULL -p 2");
    EXPECT_THAT(Windows(), ElementsAre(HasSubstr("816x459"), HasSubstr("1920x1080 at 0,0")));
}

TEST_F(Pip, ALayoutSavedUnderTheLogoIsRecalledWithTheWindowsOwnInput)
{
    for (const char* line : {"LOGOSAVE -l 1", "LOGOSEL -l 1", "OUTMODE -m 2", "PIPISEL -p 0 -i 10", "TAKE",
                             "PIPSAV -p 1 -f 1", "PIPSAV -p 2 -f 2", "TAKE"})
        Ok(line);
    // Makes sure that the file really holds the logo, input 10, as the window's source. Otherwise
    // the recalls below would prove nothing.
    ASSERT_THAT(Ok("PIPLIST"), HasSubstr(" 2        10 "));

    // One window cannot take the logo alone.
    Ok("PIPREC -p 1 -f 1");
    EXPECT_EQ(Ok("PIPISEL -p 1 -?"), "PIPISEL -p1 -i6 -e 0\n");
    EXPECT_THAT(OutlineColors(), ElementsAre(6, 2));
    Ok("PIPREC -p 2 -f 2");
    EXPECT_EQ(Ok("PIPISEL -p 2 -?"), "PIPISEL -p2 -i5 -e 0\n");
    Ok("TAKE");
    EXPECT_THAT(Windows(), ElementsAre(Shows(6), Shows(5)));
    Ok("PIPFULL -p 1");
    EXPECT_THAT(Windows(), ElementsAre(HasSubstr("1920x1080 at 0,0"), HasSubstr("816x459")));
}

TEST_F(Pip, OverlappingWindowsComeBackOverALogoBackground)
{
    // Centred, window 1 covers columns 552 to 1367 and window 2 starts at 1008, so the two overlap
    // by 360 columns.
    for (const char* line : {"LOGOSAVE -l 1", "LOGOSEL -l 1", "BACKGND -o 1 -b 3", "OUTMODE -m 2", "PIPHPOS -p 1 -o 0",
                             "PIPISEL -p 2 -i 1", "TAKE"})
        Ok(line);
    EXPECT_THAT(Windows(), ElementsAre(Shows(6), Shows(1)));

    for (const char* line : {"PENDPIP -p 1 -m 1", "PENDPIP -p 2 -m 1", "TAKE"})
        Ok(line);
    // With both windows off, nothing but the background is left, and that is the logo.
    EXPECT_EQ(Picture(*this), "logo 1");
}

TEST_F(Pip, ALogoBackgroundThatTheBusRefusedComesOnceItAnswers)
{
    for (const char* line :
         {"LOGOSAVE -l 1", "LOGOSEL -l 1", "OUTMODE -m 2", "PENDPIP -p 1 -m 1", "PENDPIP -p 2 -m 1", "TAKE"})
        Ok(line);
    ASSERT_EQ(Picture(*this), "background");

    // Into the logo and back out of it.
    for (const auto& [line, shown] : {std::pair("BACKGND -o 1 -b 3", "logo 1"), {"BACKGND -o 1 -b 2", "background"}}) {
        // The command reports the failure, yet its setting is kept and applied without being sent
        // again. The wait is needed because that happens some time after the bus answers.
        Bench("fault spi on");
        EXPECT_LT(Status(line), eSUCCESS) << line;
        Bench("fault spi off");
        EXPECT_TRUE(Eventually([&] { return Picture(*this) == shown; })) << line << ": " << Picture(*this);
    }
}

TEST_F(Pip, AProtectedWindowCannotBeFrozen)
{
    // In full-screen mode the windows are preview and program, wherever a TAKE has left them.
    Bench("plug 6 dvi-hdcp 1920x1080p @60");
    // Input 6, now the protected one, moves to the program and thus becomes window 2, while input
    // 5 becomes window 1. The full bench output is read below because Windows() would drop a layer
    // that is down.
    Ok("TAKE");
    EXPECT_EQ(Status("PIPFREEZE -p 2"), eERR_NOT_ALLOWED);
    Ok("PIPFREEZE -p 1");
    EXPECT_THAT(Bench("output program"),
                AllOf(Contains(AllOf(Shows(5), HasSubstr("frozen"))), Contains(AllOf(Shows(6), HasSubstr("live")))));

    Ok("OUTMODE -m 2");
    EXPECT_THAT(Windows(), Not(Contains(HasSubstr("frozen"))));
    EXPECT_EQ(Status("PIPFREEZE -p 2"), eERR_NOT_ALLOWED);
    // PIPFREEZE without a mode toggles: the first freezes window 1 and the next one releases it.
    Ok("PIPFREEZE -p 1");
    EXPECT_THAT(Windows(), ElementsAre(HasSubstr("frozen"), HasSubstr("live")));
    Ok("PIPFREEZE -p 1");
    EXPECT_THAT(Windows(), Not(Contains(HasSubstr("frozen"))));
}

TEST_F(Pip, AChangeOfModeKeepsABlackProgramBlack)
{
    Ok("BLACK -m 1");
    Ok("TAKE");
    EXPECT_EQ(Picture(*this), "black");

    Ok("OUTMODE -m 1");
    EXPECT_EQ(Picture(*this), "black");
    // The input under the black is still tracked: it is 6 after the first TAKE and 5 after the
    // next, with -b in both replies.
    EXPECT_THAT(Ok("PROGRAM -?"), AllOf(HasSubstr("-i6 "), HasSubstr(" -b ")));
    EXPECT_EQ(Picture(*this, "preview"), "input 5");
    Ok("TAKE");
    EXPECT_EQ(Picture(*this), "black");
    EXPECT_THAT(Ok("PROGRAM -?"), AllOf(HasSubstr("-i5 "), HasSubstr(" -b ")));

    // With auto-take on, the preview output shows the program input, and the end of black lights both.
    for (const char* line : {"AUTOTAKE -m 1", "OUTMODE -m 1", "BLACK -m 0"})
        Ok(line);
    EXPECT_EQ(Picture(*this, "preview"), Picture(*this));
    EXPECT_EQ(Picture(*this), "input 5");
}

TEST_F(Matrix, EachOutputHasItsOwnSource)
{
    // Preview first, then program. In this mode window 1 stands for the preview output and window
    // 2 for the program output.
    const auto pictures = [this] { return Picture(*this, "preview") + ", " + Picture(*this, "program"); };
    Ok("OUTMODE -m 3");
    Ok("PIPISEL -p 1 -i 1");
    EXPECT_EQ(pictures(), "input 6, input 5");
    Ok("TAKE");
    EXPECT_EQ(pictures(), "input 1, input 5");

    // A window's own input does not cancel what waits.
    for (const char* line : {"PIPISEL -p 2 -i 6", "PIPISEL -p 2 -i 5", "TAKE"})
        Ok(line);
    EXPECT_EQ(pictures(), "input 1, input 6");

    Ok("SAVE");
    PowerCycle();
    EXPECT_EQ(pictures(), "input 1, input 6");
    Ok("AUTOTAKE -m 1");
    // Window 0 sends the input to both outputs, and with auto-take on it arrives without a TAKE.
    Ok("PIPISEL -p 0 -i 5");
    EXPECT_EQ(pictures(), "input 5, input 5");
}

} // namespace
