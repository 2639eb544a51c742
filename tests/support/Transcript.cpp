/*
 * Reads a unit's registers, log and outputs into text that tests can compare. Some functions ask
 * through the Unit and share its connections, while Difference, PrintedSteps and Summary work only
 * on text already fetched. Watcher polls on a thread and a connection of its own, stores a Summary
 * whenever it differs from the last, and hands the record over in Stop.
 */
#include "support/Transcript.h"

#include "util/Text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

void ExpectReplies(Unit& unit, std::initializer_list<Exchange> exchanges)
{
    for (const Exchange& exchange : exchanges)
        EXPECT_EQ(unit.Ask(exchange.line), exchange.reply + '\n') << exchange.line;
}

int ReadRegister(Unit& unit, int address)
{
    const std::string reply = unit.Ok(StringPrintf("FRR -r %X", address));
    return std::stoi(reply.substr(reply.find(':') + 1), nullptr, 16);
}

std::string Picture(Unit& unit, const std::string& output)
{
    return unit.Bench("output " + output).front();
}

void PutOnAir(Unit& unit, int input)
{
    unit.Ok("ISEL -i " + std::to_string(input));
    unit.Ok("TAKE");
}

std::vector<std::string> OutputSetUp(Unit& unit, bool preview, bool board3G)
{
    std::vector<const char*> reads = {"FRR -r C00 -e C46", "FRR -r B20 -e B28"};
    std::vector<const char*> outputs = {"output program"};
    if (board3G)
        reads.push_back("FRR -r 1848 -e 18A8");
    if (preview) {
        reads.push_back("FRR -r 1400 -e 1446");
        outputs.push_back("output preview");
    }
    std::vector<std::string> lines;
    for (const char* line : reads)
        std::ranges::copy(Split(unit.Ok(line), '\n'), std::back_inserter(lines));
    for (const char* output : outputs)
        std::ranges::copy(unit.Bench(output), std::back_inserter(lines));
    return lines;
}

std::string Difference(const std::vector<std::string>& healthy, const std::vector<std::string>& now)
{
    // Multisets count repeats: a line that healthy holds twice and now holds once is reported
    // once. Order is not compared, so the same lines in another order give an empty text.
    const std::multiset<std::string> before(healthy.begin(), healthy.end());
    const std::multiset<std::string> after(now.begin(), now.end());
    std::vector<std::string> lost;
    std::vector<std::string> gained;
    std::ranges::set_difference(before, after, std::back_inserter(lost));
    std::ranges::set_difference(after, before, std::back_inserter(gained));
    std::multimap<std::string, const char*> lines;
    for (const std::string& line : lost)
        lines.emplace(line, "  healthy: ");
    for (const std::string& line : gained)
        lines.emplace(line, "  now:     ");
    std::string text;
    for (const auto& [line, side] : lines)
        text += side + line + "\n";
    return text;
}

std::vector<std::string> PrintedSteps(const std::string& output, size_t from, size_t to)
{
    std::vector<std::string> steps;
    std::set<std::string> seen;
    for (const std::string& printed : Split(output.substr(from, to == std::string::npos ? to : to - from), '\n')) {
        // The printers echo each line after a name such as "DebugPrintf:", and each manager names itself as it is
        // made ("[OutputManager] mutex init started..."); the other lines tell the details of a step. A frame of "="
        // in front of a line belongs to its step.
        const size_t colon = printed.find("Printf:");
        if (colon == std::string::npos && !printed.starts_with('['))
            continue;
        std::string step = colon == std::string::npos ? printed : printed.substr(colon + 7);
        // Skips leading "=" and cuts at the first digit or "=" after them: "== Loading port 3 of
        // 8" becomes "== Loading port" once the loop below has trimmed the space. Lines that
        // differ only from their first number on thus count as one step.
        step = step.substr(0, step.find_first_of("0123456789=", step.find_first_not_of('=')));
        while (!step.empty() && (step.back() == ' ' || step.back() == '\r'))
            step.pop_back();
        if (step.size() >= 8 && seen.insert(step).second)
            steps.push_back(step);
    }
    return steps;
}

std::string Summary(const std::vector<std::string>& view)
{
    for (size_t line = 1; line < view.size() && view.front() == "windows"; ++line) {
        // "layer 0 input 5 live up 640x360 at 0,0"
        const std::vector<std::string> words = Split(view[line], ' ');
        // The example above gives kProtectedInput; with "flat" as its word 4 it would not, and the
        // loop would go on to the next layer.
        if (words.size() > 5 && words[2] + ' ' + words[3] == kProtectedInput && words[4] != "flat" && words[5] == "up")
            return kProtectedInput;
    }
    return view.empty() ? "" : view.front();
}

// The thread may run at once, so m_thread is declared last in the class and the members that Run
// uses exist by then. The path is copied into the lambda, which keeps no reference to unit.
Watcher::Watcher(const Unit& unit, std::vector<std::string> outputs, std::chrono::milliseconds pause)
    : m_outputs(std::move(outputs)), m_pause(pause),
      m_thread([this, path = unit.HostPath("/bench.sock")] { Run(path); })
{
}

bool Watcher::Rounds(int count)
{
    // The round under way may have begun before the call: from 7 finished rounds, a count of 2
    // waits for 9, and only the ninth surely began after it.
    const int target = m_rounds + count;
    return Eventually([&] { return m_rounds >= target; });
}

std::map<std::string, std::vector<std::string>> Watcher::Stop()
{
    m_done = true;
    // After the join the thread no longer touches m_seen, so it needs no lock. The joinable() test
    // lets the destructor call Stop() again.
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

void Watcher::Run(const std::string& path)
{
    std::optional<Connection> bench;
    // If Stop() comes before the socket opens, m_done is set, so the loop below never uses the
    // empty bench.
    while (!m_done && !(bench = Connection::ToPath(path)))
        SleepRealTime(1ms);
    for (; !m_done; ++m_rounds) {
        for (const std::string& output : m_outputs) {
            std::vector<std::string>& seen = m_seen[output];
            const std::string shown = Summary(bench->AskBench("output " + output));
            if (seen.empty() || seen.back() != shown)
                seen.push_back(shown);
        }
        if (m_pause > 0ms)
            SleepRealTime(m_pause);
    }
}
