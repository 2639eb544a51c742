// Random runs of freezes, selections, TAKEs, plugs, unplugs and preview sources in the three display modes. After every
// step each side shows the input that it reports, as its destination is: frozen over flat frame over live video. So
// does the preview output, which in full-screen mode repeats the preview's flat frame but not its freeze, or shows the
// program output.

#include "common/SysErrors.h"
#include "support/Random.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <map>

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
    std::string Fault(const std::string& mode)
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
            if (const std::string shown = Picture(*this, "preview"); shown != Picture(*this, "program"))
                fault += "the preview output shows " + shown + ", not the program";
        } else if (mode != "2") {
            const std::string expected = Shown(preview, preview.frozen && mode == "3");
            if (const std::string state = LayerState("preview", 0); state != expected)
                fault += StringPrintf("the preview output is %s, not %s", state.c_str(), expected.c_str());
        }
        return fault;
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
    if (HasFailure()) {
        std::string run;
        for (const std::string& step : steps)
            run += step + '\n';
        ADD_FAILURE() << "after:\n" << run;
    }
}

} // namespace
