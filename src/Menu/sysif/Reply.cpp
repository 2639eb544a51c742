/*
 * Sends a command line through the command manager and turns the reply text into options that can
 * be looked up. SendReceive() gathers the reply in a channel object of its own, and stays
 * empty-handed when there is no command manager. The Reply constructor splits such a text into
 * pairs of name and value, which the accessors convert when asked. FinalStatus() puts the last
 * line alone through the same parser.
 */
#include "Menu/sysif/Reply.h"

#include "cmd/CmdMgr.h"
#include "cmd/UserInterfaceTx.h"
#include "common/SysErrors.h"
#include "util/Options.h"
#include "util/Truncate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sysif {
namespace {

constexpr size_t kMaxWords = 40;
constexpr size_t kMaxLineLength = 127;

class SysInterfaceUi : public UserInterfaceTx {
public:
    int TxData(std::string_view data) override
    {
        m_response += data;
        return eSUCCESS;
    }

    const std::string& Response() const { return m_response; }

private:
    std::string m_response;
};

bool EndsLine(char c)
{
    return c == '\n' || c == '\r' || c == kEndOfReply;
}

bool IsLongOption(const std::string& word)
{
    return word == "--min" || word == "--max" || word == "--default";
}

bool IsShortOption(const std::string& word)
{
    // The letter test keeps a negative number such as "-3" from being taken for an option.
    return word.size() > 1 && word[0] == '-' && isalpha(static_cast<unsigned char>(word[1]));
}

} // namespace

Reply::Reply(std::string_view text, std::string_view flags)
{
    std::string line(text);
    std::ranges::replace_if(line, EndsLine, ' ');
    const std::vector<std::string> words = SplitArguments(line, kMaxWords);

    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool isLong = IsLongOption(word);
        if (!isLong && !IsShortOption(word))
            continue;

        const std::string name = isLong ? word.substr(2) : word.substr(1, 1);
        // "-p-3" yields p with "-3". A flag letter is stored with an empty value; otherwise the
        // next word is consumed unseen, so "-p -3" also reads as -3.
        if (!isLong && (word.size() > 2 || flags.find(name) != std::string_view::npos))
            m_options.emplace_back(name, word.substr(2));
        else if (++i < words.size())
            m_options.emplace_back(name, words[i]);
    }
}

std::optional<std::string> Reply::Text(const Name& option) const
{
    const auto found = std::find_if(m_options.rbegin(), m_options.rend(),
                                    [&](const auto& candidate) { return candidate.first == option.text; });
    return found == m_options.rend() ? std::nullopt : std::optional(found->second);
}

int Reply::Integer(const Name& option) const
{
    return Truncate<int>(Decimal(option));
}

double Reply::Decimal(const Name& option) const
{
    return strtod(Text(option).value_or("").c_str(), nullptr);
}

std::string SendReceive(std::string_view line)
{
    SysInterfaceUi channel;
    if (CmdMgr* commands = GetCmdMgr())
        commands->ProcessSingleCmd(&channel, line.substr(0, kMaxLineLength));
    return channel.Response();
}

int FinalStatus(std::string_view reply)
{
    // Trailing line ends go first, or the search below would find an empty last line.
    while (!reply.empty() && EndsLine(reply.back()))
        reply.remove_suffix(1);
    const size_t lineEnd = reply.rfind('\n');
    return Reply(lineEnd == std::string_view::npos ? reply : reply.substr(lineEnd + 1)).Status();
}

} // namespace sysif
