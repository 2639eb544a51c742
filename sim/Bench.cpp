#include "sim/Bench.h"

#include "platform/VSocket.h"
#include "platform/VThread.h"
#include "util/Text.h"

#include <algorithm>
#include <charconv>

namespace sim {

namespace {

constexpr int kBacklog = 64;
constexpr int kLongestRequest = 8192;

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

template <typename T>
T ParseNumber(const std::string& word, T min, T max)
{
    T number{};
    const char* const end = word.data() + word.size();
    const std::from_chars_result result = std::from_chars(word.data() + (word[0] == '+' ? 1 : 0), end, number);
    if (result.ec != std::errc() || result.ptr != end || !(number >= min && number <= max))
        throw BenchError(StringPrintf("'%s' is not a number from %g to %g", word.c_str(), double(min), double(max)));
    return number;
}

std::string Answer(const Bench& bench, std::string_view request)
{
    try {
        std::string answer;
        for (const std::string& line : bench.Execute(request))
            answer.append(line).append("\n");
        return answer + "ok\n";
    } catch (const std::exception& error) {
        return StringPrintf("error: %s\n", error.what());
    }
}

void ServeClient(const Bench& bench, VSocket& client)
{
    char buffer[kLongestRequest];
    bool tooLong = false;
    for (int length; (length = client.ReadLine(buffer, sizeof buffer)) > 0;) {
        const std::string_view line(buffer, length);
        if (!line.ends_with('\n') && length == kLongestRequest - 1)
            tooLong = true;
        else
            client.Send(std::exchange(tooLong, false) ? "error: the request is too long\n" : Answer(bench, line));
    }
}

} // namespace

std::string BenchRequest::Word()
{
    m_rest = WithoutLeadingBlanks(m_rest);
    std::string word(m_rest.substr(0, m_rest.find(' ')));
    if (word.empty())
        throw BenchError("an argument is missing");
    m_rest.remove_prefix(word.size());
    return word;
}

int BenchRequest::Integer(int min, int max)
{
    return ParseNumber(Word(), min, max);
}

double BenchRequest::Number(double min, double max)
{
    return ParseNumber(Word(), min, max);
}

int BenchRequest::Choice(std::span<const std::string_view> choices)
{
    const std::string word = Word();
    const auto found = std::ranges::find(choices, word);
    if (found != choices.end())
        return static_cast<int>(found - choices.begin());

    std::string reason = StringPrintf("'%s' is not one of", word.c_str());
    for (const std::string_view choice : choices)
        reason.append(" ").append(choice);
    throw BenchError(reason);
}

std::string BenchRequest::Rest()
{
    std::string rest(WithoutLeadingBlanks(std::exchange(m_rest, {})));
    if (rest.empty())
        throw BenchError("an argument is missing");
    return rest;
}

void BenchRequest::End() const
{
    if (!WithoutLeadingBlanks(m_rest).empty())
        throw BenchError("too many arguments");
}

void Bench::Add(const std::string& name, Handler handler)
{
    m_handlers[name] = std::move(handler);
}

Lines Bench::Execute(std::string_view line) const
{
    BenchRequest request(line.substr(0, line.find_first_of("\r\n")));
    const std::string name = request.Word();
    const auto handler = m_handlers.find(name);
    if (handler == m_handlers.end())
        throw BenchError("unknown request " + name);
    return handler->second(request);
}

void Bench::Serve(const std::string& unitPath) const
{
    auto server = std::make_shared<VSocketServerLocal>(unitPath, kBacklog);
    VThread("bench", [this, server] {
        for (;;) {
            try {
                const std::shared_ptr<VSocket> client = server->Accept();
                VThread("bench client", [this, client] { ServeClient(*this, *client); }).Detach();
            } catch (const std::exception&) {
                SleepRealTime(100ms); // until some descriptors or threads are free again
            }
        }
    }).Detach();
}

} // namespace sim
