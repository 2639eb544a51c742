/*
 * Keeps which signal feeds each input and what hangs on the two outputs, changed by bench
 * requests. Each successful change is saved as a text of requests, and the constructor replays
 * that text through the bench, so restored state passes the same checks as typed state. Changes
 * run under the board mutex, which readers on the bus side also hold.
 */
#include "sim/board/Connectors.h"

#include "util/Text.h"

#include <algorithm>

namespace sim {

namespace {

// In the order of the enumerations.
constexpr std::string_view kKindNames[] = {"rgb", "yuv", "cvbs", "yc", "ypbpr", "dvi", "dvi-hdcp", "sdi"};
constexpr std::string_view kOutputNames[] = {"program", "preview"};
constexpr std::string_view kSinkNames[] = {"hdcp", "plain", "none"};

// The DVI inputs above this one exist on the large model alone.
constexpr int kLastInputOfSmallUnit = 6;

// Returns a pointer into the vidfDefaults table, so a Source refers to its format without owning
// it. An unknown name throws and never yields null.
const tag_vidf* FindFormat(const std::string& name)
{
    // Row 0 is a placeholder, not a signal.
    const auto* row = std::find_if(vidfDefaults.begin() + 1, vidfDefaults.end(),
                                   [&name](const tag_vidf& format) { return name == format.szName; });
    if (row == vidfDefaults.end())
        throw BenchError(StringPrintf("no format is named '%s'", name.c_str()));
    return row;
}

} // namespace

bool IsNtsc(const tag_vidf& format)
{
    return std::string_view(format.szName) == kNtscName;
}

bool IsPal(const tag_vidf& format)
{
    return std::string_view(format.szName) == kPalName;
}

Connectors::Connectors(Machine& machine, VMutex& boardMutex)
    : m_options(machine.options), m_statePath(machine.root.StatePath("connectors"))
{
    // The handlers capture `this`, so the object must stay where it was built. If the change
    // throws, Save() is skipped and the file keeps its last good state.
    const auto add = [&](const char* name, void (Connectors::*change)(BenchRequest&)) {
        machine.bench.Add(name, [this, change, &boardMutex](BenchRequest& request) {
            const VLock lock(boardMutex);
            (this->*change)(request);
            Save();
            return Lines{};
        });
    };
    add("plug", &Connectors::Plug);
    add("unplug", &Connectors::Unplug);
    add("sink", &Connectors::SetSink);
    // Must follow the add() calls, since the replay needs the three requests to be registered.
    Restore(machine.bench);
}

// Inputs count from 1, array slots from 0. A number out of range gives the same answer as an empty
// input.
std::optional<Source> Connectors::SourceOnInput(int input) const
{
    return input >= kFirstInput && input <= kSdiInput ? m_sources[input - 1] : std::nullopt;
}

void Connectors::Plug(BenchRequest& request)
{
    const int input = request.Integer(kFirstInput, kSdiInput);
    const auto kind = static_cast<SignalKind>(request.Choice(kKindNames));
    const Source source{kind, FindFormat(request.Rest())};
    // Checked before the assignment, so a refused signal leaves the earlier one plugged in.
    CheckCanCarry(input, source);
    m_sources[input - 1] = source;
}

void Connectors::CheckCanCarry(int input, const Source& source) const
{
    if (!m_options.IsLarge() && IsDviInput(input) && input > kLastInputOfSmallUnit)
        throw BenchError("this model has no such input");
    if (IsDvi(source.kind) && !IsDviInput(input))
        throw BenchError("only inputs 5 to 8 take DVI");
    // Comparing the two conditions refuses both mistakes at once: SDI on another input, and
    // another kind on the SDI input.
    if ((source.kind == SignalKind::Sdi) != (input == kSdiInput))
        throw BenchError("input 9 takes SDI, and no other input does");
    if (IsDecodable(source.kind) && !IsNtsc(*source.format) && !IsPal(*source.format))
        throw BenchError("this kind of signal is NTSC (480i) or PAL (576i)");
}

void Connectors::Unplug(BenchRequest& request)
{
    const int input = request.Integer(kFirstInput, kSdiInput);
    request.End();
    m_sources[input - 1].reset();
}

void Connectors::SetSink(BenchRequest& request)
{
    const int output = request.Choice(kOutputNames);
    const auto sink = static_cast<Sink>(request.Choice(kSinkNames));
    request.End();
    m_sinks[output] = sink;
}

/// As the requests that would plug it all in again.
void Connectors::Save() const
{
    // Empty inputs get no line, because a new object starts with nothing plugged in. Both sinks
    // are written even at their defaults. The name tables hold literals, so data() is
    // null-terminated as %s requires.
    std::string requests;
    for (int input = kFirstInput; input <= kSdiInput; ++input) {
        if (const std::optional<Source> source = SourceOnInput(input))
            requests +=
                StringPrintf("plug %d %s %s\n", input, kKindNames[ToInt(source->kind)].data(), source->format->szName);
    }
    for (size_t output = 0; output < m_sinks.size(); ++output)
        requests +=
            StringPrintf("sink %s %s\n", kOutputNames[output].data(), kSinkNames[ToInt(m_sinks[output])].data());
    WriteHostFile(m_statePath, requests);
}

void Connectors::Restore(const Bench& bench) const
{
    // The file is read in full before the first request runs, because every request that succeeds
    // rewrites it. A rejected line is skipped and thus drops out at the next save.
    for (const std::string& request : Split(ReadHostFile(m_statePath), '\n')) {
        try {
            bench.Execute(request);
        } catch (const BenchError&) {
            // The folder was last used with a model that has more inputs.
        }
    }
}

} // namespace sim
