// Random runs of freezes, selections, TAKEs, plugs, unplugs and preview sources in the three display modes. After every
// step each side shows the input that it reports, as its destination is: frozen over flat frame over live video. So
// does the preview output, which in full-screen mode repeats the preview's flat frame but not its freeze, or shows the
// program output.

#include "common/SysErrors.h"
#include "support/Random.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <thread>

namespace {

using namespace std::chrono_literals;

/// The monitor brings a change of signal on screen within a pass or two.
constexpr auto kSettleTime = 5s;

constexpr int kSources[] = {1, 2, 3, 5, 6};

class ImageStateSequence : public UnitTest<502> {
protected:
    void SetUp() override
    {
        Config().bench = {"plug 2 cvbs PAL (576i)"};
        PowerOn();
        for (const auto& [input, kind] : m_kinds)
            Plug(input, input != 3);
        ASSERT_TRUE(Eventually([&] { return Picture(*this, "program") == "input 1"; }));
        Ok("ISEL -i 5");
    }

    void Plug(int input, bool plugged)
    {
        Bench(plugged ? StringPrintf("plug %d %s", input, m_kinds.at(input)) : StringPrintf("unplug %d", input));
        m_plugged[input] = plugged;
    }

    std::string Step(Random& random, const std::string& mode)
    {
        const int source = random.Pick(kSources);
        switch (random.Below(10)) {
        case 0:
        case 1:
            if (mode == "1")
                return "ISEL -i " + std::to_string(source);
            return StringPrintf("PIPISEL -p %d -i %d", random.Between(1, 2), source);
        case 2:
            return "TAKE";
        case 3:
            return "FREEZE -m " + std::to_string(random.Between(0, 1));
        case 4:
        case 5:
            return StringPrintf("PIPFREEZE -p %d", random.Between(1, 2));
        case 6:
        case 7: {
            const int input = random.Pick(std::array{1, 3, 5, 6});
            Plug(input, !m_plugged[input]);
            return StringPrintf("%s %d", m_plugged[input] ? "plug" : "unplug", input);
        }
        case 8:
            // Outside full-screen mode the preview output cannot show the program.
            return "OSRC -s " + std::to_string(random.Between(0, 1));
        default:
            return "OUTMODE -m " + std::to_string(random.Between(1, 3));
        }
    }

    /// A layer's source and the state of its picture, "live", "frozen", "flat" or "off": "input 5 frozen".
    std::string LayerState(const std::string& output, int layer)
    {
        const std::vector<std::string> lines = Bench("output " + output);
        const std::string prefix = StringPrintf("layer %d ", layer);
        for (const std::string& line : lines) {
            if (line.starts_with(prefix)) {
                const std::vector<std::string> words = Split(line, ' ');
                return words.size() > 4 ? words[2] + ' ' + words[3] + ' ' + words[4] : line;
            }
        }
        return "missing";
    }

    struct Side {
        int input;
        int layer; ///< the destination's port on the main processor
        bool frozen;
    };

    Side Read(const char* query, int pip)
    {
        const std::string reply = Ok(std::string(query) + " -?");
        return {.input = std::stoi(Field(reply, "-i")),
                .layer = Field(reply, "-s") == "b" ? 1 : 0,
                .frozen = Field(Ok(StringPrintf("PIPFREEZE -p %d -?", pip)), "-m") == "1"};
    }

    /// A frozen picture, too, is one of the input that the side reports.
    std::string Shown(const Side& side, bool frozen) const
    {
        return StringPrintf("input %d %s", side.input, frozen ? "frozen" : m_plugged.at(side.input) ? "live" : "flat");
    }

    /// What is wrong now, or nothing.
    /// `blackAsked`: the preview output may show black, which the next TAKE brings.
    std::string Fault(const std::string& mode, bool blackAsked = false)
    {
        const Side preview = Read("PREVIEW", 1);
        const Side program = Read("PROGRAM", 2);
        std::string fault;
        for (const auto& [name, side] : {std::pair("preview", preview), {"program", program}}) {
            const std::string expected = Shown(side, side.frozen);
            if (const std::string state = LayerState("program", side.layer); state != expected)
                fault += StringPrintf("the %s's layer is %s, not %s; ", name, state.c_str(), expected.c_str());
        }
        // In PIP mode the preview output is black under the outlines.
        if (Field(Ok("OSRC -?"), "-s") == "1") {
            // The preview board shows a black program as its black background.
            const std::string shown = Picture(*this, "preview");
            const std::string program = Picture(*this, "program");
            if (shown != program && !(program == "black" && shown == "background"))
                fault += "the preview output shows " + shown + ", not the program";
        } else if (mode != "2") {
            const std::string expected = Shown(preview, preview.frozen && mode == "3");
            if (const std::string state = LayerState("preview", 0);
                state != expected && !(blackAsked && state.ends_with(" off")))
                fault += StringPrintf("the preview output is %s, not %s", state.c_str(), expected.c_str());
        }
        return fault;
    }

    /// What the layers and the outputs show that the unit does not report, or nothing: each side's input on its layer,
    /// the program's layer up and the preview's down (in PIP mode each window up as it is switched), a black program
    /// output exactly where PROGRAM reports it, and a black preview output only where a black was asked for since the
    /// last full-screen TAKE.
    std::string Disagreement(const std::string& mode, bool blackAsked)
    {
        const Side preview = Read("PREVIEW", 1);
        const Side program = Read("PROGRAM", 2);
        const std::vector<std::string> onProgram = Bench("output program");
        std::string fault;
        for (const int window : {1, 2}) {
            const Side& side = window == 1 ? preview : program;
            const char* name = window == 1 ? "preview" : "program";
            // A frozen layer, too, holds the picture of the input that the side reports.
            const std::string prefix = StringPrintf("layer %d input %d ", side.layer, side.input);
            const auto line =
                std::ranges::find_if(onProgram, [&](const auto& each) { return each.starts_with(prefix); });
            // PIP 1 shows the preview and PIP 2 the program.
            const bool up =
                mode == "2" ? Field(Ok(StringPrintf("PIPSTAT -p %d -?", window)), "-m") == "1" : window == 2;
            if (line == onProgram.end() || line->find(up ? " up " : " down ") == std::string::npos)
                fault += StringPrintf("the %s's layer is not input %d %s; ", name, side.input, up ? "up" : "down");
        }
        // Black is a state of the program output, which PROGRAM reports.
        const bool reportedBlack = Ok("PROGRAM -?").find(" -b ") != std::string::npos;
        if ((onProgram.front() == "black") != reportedBlack)
            fault += reportedBlack ? "the program output is not black; " : "the program output is black; ";
        if (mode != "2" && Picture(*this, "preview") == "black" && !blackAsked)
            fault += "the preview output is black; ";
        if (!fault.empty())
            fault += testing::PrintToString(onProgram);
        return fault;
    }

    /// Waits until the outputs show nothing that the unit does not report, and returns the display mode.
    std::string ExpectAgreementSettles(bool blackAsked)
    {
        const std::string mode = Field(Ok("OUTMODE -?"), "-m");
        std::string wrong;
        EXPECT_TRUE(Eventually(
            [&] {
                const bool black = blackAsked || Field(Ok("BLACK -?"), "-m") == "1";
                wrong = Fault(mode, black) + Disagreement(mode, black);
                return wrong.empty();
            },
            kSettleTime))
            << wrong << " in mode " << mode << ": " << testing::PrintToString(Bench("output preview"));
        return mode;
    }

    const std::map<int, const char*> m_kinds = {
        {1, "rgb 1024x768 @60"}, {3, "rgb 800x600 @60"}, {5, "dvi 1280x720p @60"}, {6, "dvi 1920x1080p @60"}};
    std::map<int, bool> m_plugged = {{2, true}};
};

TEST_F(ImageStateSequence, EachOutputShowsFrozenOverFlatOverLive)
{
    constexpr int kSteps = 400;
    Random random;
    std::vector<std::string> steps;
    for (int count = 0; count < kSteps && !HasFailure(); ++count) {
        const std::string mode = Field(Ok("OUTMODE -?"), "-m");
        steps.push_back(Step(random, mode));
        if (!steps.back().starts_with("plug") && !steps.back().starts_with("unplug")) {
            // A selection of a source without a signal is refused, freezes outside their mode, and protected ones.
            const int status = Status(steps.back());
            EXPECT_TRUE(status == eSUCCESS || status == eERR_FAILED || status == eERR_NOT_APPLICABLE)
                << steps.back() << " answered " << status;
        }
        std::string fault;
        EXPECT_TRUE(Eventually([&] { return (fault = Fault(Field(Ok("OUTMODE -?"), "-m"))).empty(); }, kSettleTime))
            << fault;
    }
    if (HasFailure())
        ADD_FAILURE() << "after:\n" << StepsOfTheRun(steps);
}

TEST_F(ImageStateSequence, FaultsInsideAndBetweenStepsLeaveNothingBehind)
{
    constexpr int kSteps = 150;
    constexpr const char* kFaults[] = {"spi", "i2c", "vxp"};
    Random random;
    Connection console = Connect();
    std::vector<std::string> steps;
    bool blackAsked = false;
    for (int count = 0; count < kSteps && !HasFailure(); ++count) {
        const std::string mode = Field(Ok("OUTMODE -?"), "-m");
        std::string step;
        if (random.OneIn(8))
            step = "BLACK -m " + std::to_string(random.Between(0, 1));
        else if (random.OneIn(12))
            step = "LOGOSAVE -l " + std::to_string(random.Between(1, 3));
        else
            step = Step(random, mode);
        const char* fault = random.Pick(kFaults);
        const auto delay = std::chrono::milliseconds(random.Below(300));
        const bool inside = !step.starts_with("plug") && !step.starts_with("unplug") && random.OneIn(2);
        steps.push_back(step +
                        (inside ? StringPrintf(" (%s after %d ms)", fault, static_cast<int>(delay.count())) : ""));

        if (step.starts_with("BLACK -m 1"))
            blackAsked = true;
        if (step.starts_with("plug") || step.starts_with("unplug")) {
            // Step() has changed the cabling.
        } else if (inside) {
            console.Send(step + '\n');
            std::this_thread::sleep_for(delay);
            Bench(StringPrintf("fault %s on", fault));
            console.ReadUntil('\x04');
            Bench(StringPrintf("fault %s off", fault));
        } else {
            Ask(step);
        }
        if (random.OneIn(4)) {
            // A short glitch between two steps, which only the input monitor may meet.
            Bench(StringPrintf("fault %s on", fault));
            std::this_thread::sleep_for(delay / 3);
            Bench(StringPrintf("fault %s off", fault));
        }

        const std::string now = ExpectAgreementSettles(blackAsked);
        if (step == "TAKE" && now == "1")
            blackAsked = Field(Ok("BLACK -?"), "-m") == "1";
    }
    if (HasFailure())
        ADD_FAILURE() << "after:\n" << StepsOfTheRun(steps);
}

TEST_F(ImageStateSequence, StepsDuringAFaultAreFinishedOnceItClears)
{
    // Each round runs a few steps while a bus or the processors fail: a freeze may come while a destination is owed
    // its set-up.
    constexpr int kRounds = 40;
    constexpr const char* kFaults[] = {"spi", "i2c", "vxp"};
    Random random;
    std::vector<std::string> steps;
    bool blackAsked = false;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        const char* fault = random.Pick(kFaults);
        steps.push_back(StringPrintf("fault %s on", fault));
        Bench(steps.back());
        bool took = false;
        for (int count = random.Between(1, 4); count > 0; --count) {
            const std::string mode = Field(Ok("OUTMODE -?"), "-m");
            std::string step = random.OneIn(8)    ? "BLACK -m " + std::to_string(random.Between(0, 1))
                               : random.OneIn(12) ? "LOGOSAVE -l " + std::to_string(random.Between(1, 3))
                                                  : Step(random, mode);
            steps.push_back(step);
            blackAsked |= step == "BLACK -m 1";
            // Black changes with the next TAKE: one before the BLACK step leaves the output as it was.
            took = step == "TAKE" || (took && !step.starts_with("BLACK"));
            if (!step.starts_with("plug") && !step.starts_with("unplug"))
                Ask(step);
        }
        steps.push_back(StringPrintf("fault %s off", fault));
        Bench(steps.back());

        const std::string now = ExpectAgreementSettles(blackAsked);
        if (took && now == "1")
            blackAsked = Field(Ok("BLACK -?"), "-m") == "1";
    }
    if (HasFailure())
        ADD_FAILURE() << "after:\n" << StepsOfTheRun(steps);
}

} // namespace
