#include "cmd/CmdParser.h"

#include "cmd/AlphaToNumericLUT.h"
#include "cmd/CmdMgr.h"
#include "cmd/UserInterfaceTx.h"
#include "util/Options.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::string_view asPromptAvail[] = {"DEBUG>", "KC>"};
constexpr std::string_view kLineEnds = "\r\n";

bool EndsLine(std::string_view chunk)
{
    return !chunk.empty() && kLineEnds.find(chunk.back()) != std::string_view::npos;
}

} // namespace

bool CmdParser::Overflows(std::string_view chunk)
{
    if (m_line.size() + chunk.size() < m_size - 1)
        return false;
    ErrorPrintf(kLogGeneral, "BUFFER OVERFLOW (%zu)! Count %zu, Incoming %zu\n", m_size, m_line.size(), chunk.size());
    m_line.clear();
    m_lineFromAnswer = false;
    m_skipToLineEnd = !EndsLine(chunk);
    return true;
}

int CmdParser::ProcessRxBytes(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded)
{
    if (Overflows(chunk))
        return eERR_BUFFER_OVERFLOW;
    if (m_waitForData)
        return eSUCCESS;

    printf("CmdParser::ProcessRxBytes - Receiving a command from Orvane...\n");
    return ProcessDebugCmds(link, chunk, lineEnded);
}

std::optional<char> CmdParser::TakeUpToLineEnd(std::string_view& chunk)
{
    DropBinary(chunk);
    const size_t end = chunk.find_first_of(kLineEnds);
    if (!m_skipToLineEnd)
        m_line += chunk.substr(0, end);
    if (end == std::string_view::npos) {
        chunk = {};
        return std::nullopt;
    }
    const char ending = chunk[end];
    chunk.remove_prefix(end + 1);
    return ending;
}

int CmdParser::ProcessDebugCmds(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded)
{
    if (lineEnded && EndsLine(chunk))
        *lineEnded = true;

    int status = eSUCCESS;
    m_unread = chunk;
    while (TakeUpToLineEnd(m_unread)) {
        // A line that began in place of an answer is a command only if it names one.
        const bool dropped = m_skipToLineEnd || (m_lineFromAnswer && !CommandNamed(m_line));
        const std::string line = std::exchange(m_line, {});
        ResetLine();
        if (!dropped && !RunLine(link, line, status))
            break;
    }
    m_unread = {};
    return status;
}

bool CmdParser::RunLine(UserInterfaceTx* link, const std::string& line, int& status)
{
    if (!link->IsOpen()) {
        ClearBuffer();
        return false;
    }

    // An empty line gets no reply, which also makes CR LF one line end.
    if (line.empty())
        return true;
    const std::string cleaned = StripChars(line) + '\n';
    OMsgPrintf(kLogGeneral, "Orvane Command being processed: %s\r\n", cleaned.c_str());
    status = GetCmdMgr()->ProcessSingleCmd(link, cleaned);
    return true;
}

CmdParser::AnswerRead CmdParser::SplitAnswer(std::string_view chunk)
{
    AnswerRead read;
    if (Overflows(chunk))
        return read;

    // The answer is this read alone: what an earlier one brought of the line under way was judged with that one.
    size_t earlier = m_line.size();
    for (;;) {
        // Binary data is nobody's answer, and whatever follows it begins a line.
        DropBinary(chunk);

        // A line that begins only in a later read is no part of the answer.
        if (m_line.empty() && !m_skipToLineEnd && !chunk.empty())
            m_lineFromAnswer = true;
        const std::optional<char> ending = TakeUpToLineEnd(chunk);
        if (!ending)
            break;

        const bool command = !m_skipToLineEnd && (!m_lineFromAnswer || CommandNamed(m_line));
        if (command)
            read.commands.push_back(m_line + *ending);
        else if (!m_skipToLineEnd)
            read.AddAnswerLine(m_line.substr(earlier) + *ending);
        const bool binary = command && ReadsBinaryData(m_line);
        ResetLine();
        earlier = 0;

        // Its data may hold line ends of any kind, so nothing behind it is split before it has run.
        if (binary) {
            m_answerLeft = chunk;
            return read;
        }
    }

    // Part of an answer may still be on its way, and the unit takes it as the controller sent it.
    if (m_lineFromAnswer && !m_skipToLineEnd && !CommandNamed(m_line) && m_line.size() > earlier)
        read.AddAnswerLine(m_line.substr(earlier));
    return read;
}

void CmdParser::AnswerRead::AddAnswerLine(std::string line)
{
    answer += line;
    answerLines.push_back({commands.size(), std::move(line)});
}

int CmdParser::RunLines(UserInterfaceTx* link, std::span<const std::string> lines)
{
    int status = eSUCCESS;
    for (const std::string& line : lines) {
        m_unread = m_answerLeft;
        if (!RunLine(link, line.substr(0, line.size() - 1), status))
            break;
        m_answerLeft.erase(0, m_answerLeft.size() - m_unread.size());
    }
    m_unread = {};
    return status;
}

void CmdParser::SkipToLineEnd()
{
    ResetLine();
    m_skipToLineEnd = true;
}

void CmdParser::DropBinaryRest(std::string begun, BinaryReach reach, Duration until)
{
    OMsgPrintf(kLogGeneral, "Dropping the rest of the binary data, of which %zu bytes came\r\n", begun.size());
    m_binaryBegun = std::move(begun);
    m_binaryReach = std::move(reach);
    m_binaryRestUntil = until;
}

void CmdParser::EndLateBinaryRest()
{
    if (!m_binaryReach || UnitTime() < m_binaryRestUntil)
        return;
    OMsgPrintf(kLogGeneral, "The rest of the binary data did not come: %zu bytes of it came\r\n", m_binaryBegun.size());
    EndBinaryRest();
}

void CmdParser::EndBinaryRest()
{
    m_binaryReach = nullptr;
    m_binaryBegun.clear();
}

void CmdParser::DropBinary(std::string_view& chunk)
{
    EndLateBinaryRest();
    while (m_binaryReach && !chunk.empty()) {
        // Before the data begins, a line end that cannot begin it still belongs to the command's line: a read may cut
        // CR LF in two.
        if (m_binaryBegun.empty() && EndsLine(chunk.substr(0, 1)) && m_binaryReach(chunk.substr(0, 1)) == 0) {
            chunk.remove_prefix(1);
            continue;
        }

        // The next byte may tell more of the data's length, or that it is no part of the data.
        const size_t reach = m_binaryReach(m_binaryBegun + chunk.front());
        const std::string_view dropped =
            chunk.substr(0, reach > m_binaryBegun.size() ? reach - m_binaryBegun.size() : 0);
        m_binaryBegun += dropped;
        chunk.remove_prefix(dropped.size());
        if (dropped.empty() || m_binaryReach(m_binaryBegun) <= m_binaryBegun.size())
            EndBinaryRest();
    }
}

void CmdParser::ResetLine()
{
    m_line.clear();
    m_skipToLineEnd = false;
    m_lineFromAnswer = false;
}

void CmdParser::ClearBuffer()
{
    ResetLine();
    EndBinaryRest();
    m_answerLeft.clear();
    m_unread = {};
}

std::string CmdParser::TakeUnread(size_t most)
{
    const std::string_view taken = m_unread.substr(0, most);
    m_unread.remove_prefix(taken.size());
    return std::string(taken);
}

std::string CmdParser::StripChars(std::string_view text, bool prompts, bool backspaces)
{
    std::string cleaned;
    while (!text.empty() && text.front() != '\0') {
        const auto* prompt = std::ranges::find_if(asPromptAvail, [text](auto p) { return text.starts_with(p); });
        if (prompts && prompt != std::end(asPromptAvail)) {
            text.remove_prefix(prompt->size());
            continue;
        }

        if (!backspaces || text.front() != '\b')
            cleaned += text.front();
        else if (!cleaned.empty())
            cleaned.pop_back();
        text.remove_prefix(1);
    }
    return cleaned;
}

const tag_sAlphaToNumeric* CmdParser::CommandNamed(std::string_view line)
{
    std::vector<std::string> words = SplitArguments(StripChars(line), 1);
    if (words.empty())
        return nullptr;
    for (char& c : words.front())
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return FindCommand(words.front());
}

bool CmdParser::ReadsBinaryData(std::string_view line)
{
    if (const tag_sAlphaToNumeric* command = CommandNamed(line))
        return (command->flags & tag_sAlphaToNumeric::Binary) != 0;

    // A word that does not begin with a letter is a command's id.
    const std::vector<std::string> words = SplitArguments(StripChars(line), 1);
    if (words.empty() || std::isalpha(static_cast<unsigned char>(words.front().front())))
        return false;
    const long long id = std::strtoll(words.front().c_str(), nullptr, 10);
    return id >= INT_MIN && id <= INT_MAX && ::ReadsBinaryData(static_cast<int>(id));
}
