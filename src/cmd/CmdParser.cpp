#include "cmd/CmdParser.h"

#include "cmd/CmdMgr.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view asPromptAvail[] = {"DEBUG>", "KC>"};
constexpr std::string_view kLineEnds = "\r\n";

bool EndsLine(std::string_view chunk)
{
    return !chunk.empty() && kLineEnds.find(chunk.back()) != std::string_view::npos;
}

} // namespace

int CmdParser::ProcessRxBytes(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded)
{
    if (m_line.size() + chunk.size() >= m_size - 1) {
        ErrorPrintf(kLogGeneral, "BUFFER OVERFLOW (%zu)! Count %zu, Incoming %zu\n", m_size, m_line.size(),
                    chunk.size());
        m_line.clear();
        m_skipToLineEnd = !EndsLine(chunk);
        return eERR_BUFFER_OVERFLOW;
    }
    if (m_waitForData)
        return eSUCCESS;

    printf("CmdParser::ProcessRxBytes - Receiving a command from Orvane...\n");
    return ProcessDebugCmds(link, chunk, lineEnded);
}

int CmdParser::ProcessDebugCmds(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded)
{
    if (lineEnded && EndsLine(chunk))
        *lineEnded = true;

    int status = eSUCCESS;
    for (;;) {
        const size_t end = chunk.find_first_of(kLineEnds);
        if (!m_skipToLineEnd)
            m_line += chunk.substr(0, end);
        if (end == std::string_view::npos)
            return status;
        chunk.remove_prefix(end + 1);

        // An empty line gets no reply, which also makes CR LF one line end.
        const bool empty = m_line.empty();
        const std::string line = StripChars(m_line) + '\n';
        ClearBuffer();
        if (!empty) {
            OMsgPrintf(kLogGeneral, "Orvane Command being processed: %s\r\n", line.c_str());
            status = GetCmdMgr()->ProcessSingleCmd(link, line);
        }
    }
}

void CmdParser::ClearBuffer()
{
    m_line.clear();
    m_skipToLineEnd = false;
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
