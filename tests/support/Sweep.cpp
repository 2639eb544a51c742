#include "support/Sweep.h"

#include "support/Transcript.h"
#include "util/Text.h"

#include <algorithm>
#include <optional>
#include <set>
#include <thread>

// GCC 12 warns, wrongly, of an uninitialised std::function in the regex compiler when the sanitizers' -O1 inlines it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

namespace {

/// What may differ from the reference on purpose: the part of a line that `pattern` matches becomes `replacement`, or
/// the line is left out where there is none.
struct Mask {
    std::regex pattern;
    const char* replacement;
    const char* reason;
};

const std::vector<Mask>& Masks()
{
    // Two healthy runs agree on every line: the models settle at once, and no counter, sensor or measurement is among
    // the lines but the fan's.
    static const std::vector<Mask> masks = {
        {std::regex("^(vxp \\w+: layer \\d fade \\d) \\d+$"), "$1 (steps)",
         "A set-up that is given back after a fault cuts to the picture where the start's TAKE faded, so the last fade's "
         "number of steps says only how the picture came."},
        {std::regex("^(registers fpga: 0E02) [0-9A-F]{4}$"), "$1 (step)",
         "The mixer's fade step, for the same reason."},
        {std::regex("^registers fpga: [01]11[02468A] [0-9A-F]{4}$"), nullptr,
         "The processors' serial masters hold the words of their last transfer, whichever it was, and a register that "
         "holds 0 is not listed."},
        {std::regex("^(registers fpga: [01]104) 000[23]$"), "$1 (main code)",
         "A processor that its driver reset as a last resort was restarted into its main code (2), where a power-up "
         "starts it (3): it runs the same code either way."},
        {std::regex("^(registers fpga: 0E00) (B100|D100|F001)$"), "$1 (windows at 1)",
         "In PIP mode a TAKE, the start's too, moves the window that comes on to the logo background's other side "
         "(B100 for window 1, D100 for window 2), and the layers that are given back after a fault are forced there at "
         "once (F001): both windows end at 1."},
        {std::regex("^vxp \\w+: layer \\d select 1$"), nullptr,
         "A processor's layers are live from its start. A given-back set-up selects live video on a layer that shows "
         "it already, where a healthy start had no need to; the layers' state is in the outputs' lines."},
        {std::regex("^registers fpga: 01FC [0-9A-F]{4}$"), nullptr,
         "The fan's drive, which the temperature thread writes from the sensors on its own passes, the first some "
         "seconds after the start, whatever else the unit does."},
        {std::regex("^vxp mezz: layer \\d fade 0 \\(steps\\)$"), nullptr,
         "A reset of the preview board's processor leaves its layers up, and the give-back fades them up once more; a "
         "start that shows the program on the preview output never fades them. Whether a layer is up is in the "
         "outputs' lines."},
    };
    return masks;
}

/// Empty for a line that is left out.
std::optional<std::string> Masked(std::string line)
{
    for (const Mask& mask : Masks()) {
        if (!mask.replacement && std::regex_search(line, mask.pattern))
            return std::nullopt;
        if (mask.replacement)
            line = std::regex_replace(line, mask.pattern, mask.replacement);
    }
    return line;
}

/// Leaves out the input timing of the main processor's ports whose layer shows the flat frame. A healthy selection of
/// an input without a signal leaves there the timing of the picture before, which its acquisition found nothing to
/// replace, where a given-back set-up recalls the input's stored format. Neither reaches a display, and the monitor's
/// acquisition sets the port's timing once a signal comes.
void LeaveOutTheTimingOfFlatPorts(std::vector<std::string>& lines)
{
    static const std::regex flat("^output program: layer (\\d) input \\d+ flat ");
    std::set<std::string> ports;
    for (const std::string& line : lines) {
        if (std::smatch match; std::regex_search(line, match, flat))
            ports.insert("vxp main: port " + match[1].str() + " timing ");
    }
    std::erase_if(lines, [&ports](const std::string& line) {
        return std::ranges::any_of(ports, [&line](const std::string& port) { return line.starts_with(port); });
    });
}

} // namespace

std::vector<std::string> Snapshot(Unit& unit, const BoardView& view)
{
    std::vector<std::string> requests = {"registers fpga", "registers i2c",  "registers sdi",
                                         "vxp main",       "output program", "leds",
                                         "bank 0",         "bank 1",         "bank 2"};
    if (view.model == 502) {
        requests.emplace_back("vxp mezz");
        requests.emplace_back("output preview");
    }
    for (int input = 1; input <= (view.model == 301 ? 6 : 8); ++input)
        requests.push_back(StringPrintf("edid %d", input));

    std::vector<std::string> lines;
    const auto add = [&lines](const std::string& line) {
        if (std::optional<std::string> masked = Masked(line))
            lines.push_back(std::move(*masked));
    };
    for (const std::string& request : requests) {
        for (const std::string& line : unit.Bench(request))
            add(request + ": " + line);
    }
    for (const std::string& query : view.queries)
        add("query " + query + ": " + unit.Ask(query));
    LeaveOutTheTimingOfFlatPorts(lines);
    return lines;
}

std::vector<std::string> SteadySnapshot(Unit& unit, const BoardView& view, std::chrono::milliseconds pause)
{
    std::vector<std::string> last = Snapshot(unit, view);
    for (auto waited = 0ms; waited < 20s; waited += pause) {
        std::this_thread::sleep_for(pause);
        std::vector<std::string> next = Snapshot(unit, view);
        if (next == last)
            return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the board never came to rest";
    return last;
}

void ExpectAsTheReference(Unit& unit, const BoardView& view, const std::vector<std::string>& reference,
                          const std::string& what, std::chrono::milliseconds settling)
{
    std::vector<std::string> now;
    const bool same = Eventually([&] { return (now = Snapshot(unit, view)) == reference; }, settling);
    EXPECT_TRUE(same) << what << ":\n" << Difference(reference, now);
}

testing::AssertionResult KeepTheStepsAskedFor(std::vector<std::string>& steps, const std::vector<const char*>& chosen)
{
    const auto keep = [&steps](const auto& wanted) {
        std::erase_if(steps, [&wanted](const std::string& step) {
            return std::ranges::none_of(wanted, [&step](const auto& start) { return step.starts_with(start); });
        });
    };
    if (const char* only = getenv("MXR_SWEEP_STEPS"))
        keep(Split(only, '|'));
    if (chosen.empty())
        return testing::AssertionSuccess();
    keep(chosen);
    if (steps.size() != chosen.size())
        return testing::AssertionFailure() << "of the chosen steps only " << testing::PrintToString(steps);
    return testing::AssertionSuccess();
}

void NoteWhereThePulseCame(const std::string& output, const StepHit& hit, const std::set<std::string>& healthy,
                           const std::string& step)
{
    const size_t stepLine = output.rfind('\n', hit.step) + 1;
    std::vector<std::string> passed = PrintedSteps(output, stepLine, hit.faultOn);
    std::erase_if(passed, [&](const std::string& line) { return line == step || !healthy.contains(line); });
    std::vector<std::string> lines = PrintedSteps(output, stepLine);
    std::erase_if(lines, [&healthy](const std::string& line) { return healthy.contains(line); });
    std::string note = "  \"" + step + "\":";
    if (!passed.empty())
        note += " the fault came at \"" + passed.back() + "\";";
    if (lines.empty())
        note += " no line that a healthy run lacks";
    else
        note += StringPrintf(" %zu lines that a healthy run lacks, first \"%s\"", lines.size(), lines.front().c_str());
    printf("%s\n", note.c_str());
}
