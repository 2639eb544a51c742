/*
 * Follows a command line from raw bytes to its framed reply. CmdParser cuts a byte stream into
 * lines, CmdMgr finds the command by name or number, a registered table handles it, and the reply
 * ends with a status and the byte \4. EchoTable stands at the end of that path and shows in its
 * reply which command arrived with which value. The Engine tests call manager and parser directly,
 * while the Console tests go through sockets and the threads that serve them.
 */
#include "cmd/AlphaToNumericLUT.h"
#include "cmd/CmdMgr.h"
#include "cmd/CmdParser.h"
#include "cmd/Command.h"
#include "cmd/CommandHandler.h"
#include "cmd/InterProcessUI.h"
#include "platform/VThread.h"
#include "support/BoardTest.h"
#include "support/Connection.h"
#include "support/ReplyRecorder.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <atomic>
#include <set>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Counts the accept4 calls still to fail. After a store of 3, the calls that see 3, 2 and 1 fail;
// later ones pass and take it below zero, so it is compared with <= 0. Atomic, because a test sets
// it while server threads count it down.
std::atomic<int> s_acceptsToFail = 0;
}

// Stands in for the C library's function throughout this program. Really running out of descriptors would take the
// sanitizers' own too.
extern "C" int accept4(int listener, sockaddr* address, socklen_t* length, int flags)
{
    if (s_acceptsToFail-- > 0) {
        errno = EMFILE;
        return -1;
    }
    // Goes to the kernel directly, because a call of accept4 by name would come back here.
    return static_cast<int>(syscall(SYS_accept4, listener, address, length, flags));
}

namespace {

using testing::HasSubstr;
using testing::Not;

TEST(CommandOptions, NumbersAreReadAsFarAsTheyGo)
{
    const Command cmd(0, CmdMgr::getArgs("X 17 -i 5x -a 0x1F -b x -c 99999999999 -f nan -n"), nullptr);
    int value = -1;
    float real = 0;
    unsigned position = 0;

    // The chain of || goes on only while its terms are false, so each getter is called. Text, a
    // number too large for int, a missing value and nan are refused, and the variable keeps its
    // -1.
    EXPECT_FALSE(cmd.GetInt('b', value) || cmd.GetInt('c', value) || cmd.GetInt('n', value) || cmd.GetFloat('f', real));
    EXPECT_EQ(value, -1);
    // 5x reads as 5, outside 1 to 4: the call fails but still stores the 5. With a fifth argument
    // the same input succeeds and stores that default, 2.
    EXPECT_FALSE(cmd.GetInt('i', value, 1, 4));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(cmd.GetInt('i', value, 1, 4, 2));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(cmd.GetHex('a', value));
    EXPECT_EQ(value, 31);
    EXPECT_TRUE(cmd.GetUINT32(0, &position));
    EXPECT_EQ(position, 17u);
    EXPECT_FALSE(cmd.GetUINT32(255, &position));
}

// One set serves the tables together, so a name that stands in two different tables fails too. The
// KXTHELP listing relies on the same 142.
TEST(CommandTables, HoldEveryNameOnce)
{
    std::set<std::string> names;
    for (const CommandTable& table : GetCommandTables()) {
        for (const tag_sAlphaToNumeric& row : table.rows)
            EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    EXPECT_EQ(names.size(), 142u);
}

/// Answers every command of the system and engineering ranges with its id and its -i value.
class EchoTable : public CmdLUTBase, public CommandHandler {
public:
    int ProcessCmd(Command* cmd) override { return cmd->IsListRequest() ? HandleListRequest(cmd) : HandleCommand(cmd); }
    int GetStartNum() const override { return 1; }
    int GetEndNum() const override { return eCMD_DEBUG_LAST; }

    int HandleCommand(Command* cmd) override
    {
        // Returns without a Reply, so the engine sends just the end mark, as the row for 99 in
        // FramesEveryKindOfLine expects.
        if (cmd->GetCommand() == eCMD_SYSTEM_LAST)
            return eERR_CMD_NOT_FOUND;
        if (cmd->GetCommand() == eCMD_HELP)
            opHelpCmd(cmd);
        if (cmd->GetCommand() == eCMD_KXTHELP)
            opKXTHelpCmd(cmd);
        std::string value;
        cmd->GetString('i', value);
        return cmd->Reply(eSUCCESS, " #%d[%s]", cmd->GetCommand(), value.c_str());
    }
};

// Puts EchoTable behind the command manager and marks the start as complete, since the manager
// otherwise refuses commands with eERR_INIT_NOT_DONE.
class Engine : public BoardTest {
protected:
    Engine()
    {
        GetCmdMgr()->RegisterLUT(&m_table, m_table.GetStartNum(), m_table.GetEndNum());
        GetCmdMgr()->SetInitializationComplete(true);
    }

    // Runs one line on the calling thread. Take empties the recorder, so a reply cannot show up in
    // the next result.
    std::string Run(const std::string& line)
    {
        GetCmdMgr()->ProcessSingleCmd(&m_replies, line);
        return m_replies.Take();
    }

    EchoTable m_table;
    ReplyRecorder m_replies;
};

TEST_F(Engine, FramesEveryKindOfLine)
{
    PutFile("/var/mxr/help/UNITID.help", "one\ntwo");
    PutFile("/var/mxr/list/UNITID.list", "1:\"a\"\n");
    // These two lie where ../X and 37/X would lead if such a name were used as a path. Their text
    // must not reach a reply.
    PutFile("/var/mxr/X.help", "secret\n");
    PutFile("/var/mxr/list/37/X.list", "secret\n");

    // A number is read up to the first character that is no digit, so 37x runs command 37, but
    // 4294967297, which is 2^32 + 1, must not wrap round to command 1. Control characters in a
    // name come back as ?, because a \4 in the echo would end the reply early. Only the last \n is
    // taken off first, so X\4Y\r\n keeps its \r and gives X?Y?.
    const std::pair<const char*, const char*> cases[] = {
        {"\n", "\n"},
        {"   \n", "\n"},
        {" unitid -i Ab\n", "UNITID #37[Ab] -e 0\n\4"},
        {"37x -i 12", "37X #37[12] -e 0\n\4"},
        {"ver\n", "VER #13[] -e 0\n\4"},
        {"FOO --help\n", "FOO -e -9000\n\4"},
        {"999\n", "999 -e -9000\n\4"},
        {"4294967297\n", "4294967297 -e -9000\n\4"},
        {"99\n", "\4"},
        {"UNITID --help\n", "one\ntwo\nUNITID -e 0\n\4"},
        {"330 --help\n", "File not found (/var/mxr/help/330.help)\n330 -e -9999\n\4"},
        {"../X --help\n", "../X -e -9999\n\4"},
        {"UNITID --list\n", "1:\"a\"\nUNITID -e 0\n\4"},
        {"37/X --list\n", "37/X -e -9999\n\4"},
        {"X\4Y\r\n", "X?Y? -e -9000\n\4"},
        {"37\4\n\r -i 1\n", "37??? #37[1] -e 0\n\4"},
        {"330\4 --help\n", "File not found (/var/mxr/help/330?.help)\n330? -e -9999\n\4"},
    };
    for (const auto& [line, reply] : cases)
        EXPECT_EQ(Run(line), reply) << line;
}

// The start state counts before the unknown number, so 999 gets eERR_INIT_NOT_DONE here and not
// the -9000 it gets later. A -? behind another option, as in RESET -f -?, does not make a query.
TEST_F(Engine, WhileStartingOnlyHelpAndRealQueriesPass)
{
    GetCmdMgr()->SetInitializationComplete(false);
    for (const char* line : {"UNITID -?", "37 --?", "LDMP --help"})
        EXPECT_EQ(StatusOf(Run(line)), eSUCCESS) << line;
    for (const char* line : {"UNITID -i 3", "UNITID --list", "RESET -f -?", "SAVE -?", "999"})
        EXPECT_EQ(StatusOf(Run(line)), eERR_INIT_NOT_DONE) << line;
}

// Rows end in \r\n but the closing status line in \n alone, so counting \r counts the rows. REV
// and VER are both command 13: HELP shows it once, under REV, while KXTHELP counts a row for each
// of the 142 names.
TEST_F(Engine, ListingsShowTheirRows)
{
    const std::string help = Run("HELP");
    EXPECT_EQ(std::ranges::count(help, '\r'), 3 + 4 + 40 + 52 + 11 + 10);
    EXPECT_THAT(help, HasSubstr(" REV        Display version info                    \r\n"));
    EXPECT_THAT(help, Not(HasSubstr(" VER ")));
    EXPECT_EQ(std::ranges::count(Run("KXTHELP"), '\r'), 3 + 5 + 142);
}

TEST_F(Engine, TheAssemblerFindsTheSameLinesWhereverTheStreamIsCut)
{
    // Holds a backspace that turns UNITIX into UNITID, an empty line that gets no answer, two
    // prompts in a row, both kinds of line end, and a prompt alone, which is answered with a bare
    // \n.
    const std::string stream = "KC>UNITIX\bD -i 7\r\n\r\nDEBUG>KC>SAVE\rREV\nKC>\r";
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        CmdParser parser(1000);
        parser.ProcessRxBytes(&m_replies, stream.substr(0, cut));
        parser.ProcessRxBytes(&m_replies, stream.substr(cut));
        EXPECT_EQ(m_replies.Take(), "UNITID #37[7] -e 0\n\4SAVE #1[] -e 0\n\4REV #13[] -e 0\n\4\n") << cut;
    }
}

TEST_F(Engine, TheAssemblerNeverRunsTheTailOfALineThatOverflowed)
{
    // With a size of 20 a line of 18 characters fits and the 19th overflows. From there bytes are
    // dropped up to the line end, so SAVE, the tail of the long line, does not run, but REV does.
    // A line end in the same read as the overflow ends the dropping too.
    CmdParser parser(20);
    EXPECT_EQ(parser.ProcessRxBytes(&m_replies, std::string(18, 'x')), eSUCCESS);
    EXPECT_EQ(parser.ProcessRxBytes(&m_replies, " "), eERR_BUFFER_OVERFLOW);
    parser.ProcessRxBytes(&m_replies, "SAVE\nREV\n");
    EXPECT_EQ(parser.ProcessRxBytes(&m_replies, std::string(30, 'x') + '\r'), eERR_BUFFER_OVERFLOW);
    parser.ProcessRxBytes(&m_replies, "REV\n");
    EXPECT_EQ(m_replies.Take(), "REV #13[] -e 0\n\4REV #13[] -e 0\n\4");
}

TEST_F(Engine, ALineCutAroundAnAnswerRunsOnceAndWhole)
{
    const std::string line = "UNITID -i 21\r";
    // At cut 6 the parser holds UNITID and SplitAnswer completes the line; at the full length
    // ProcessRxBytes has already run it, and SplitAnswer must not hand it out again.
    for (size_t cut = 0; cut <= line.size(); ++cut) {
        CmdParser before(1000);
        before.ProcessRxBytes(&m_replies, line.substr(0, cut));
        CmdParser::AnswerRead read = before.SplitAnswer(line.substr(cut) + "ACK\r");
        EXPECT_EQ(read.answer, "ACK\r") << cut;
        before.RunLines(&m_replies, read.commands);
        EXPECT_EQ(m_replies.Take(), "UNITID #37[21] -e 0\n\4") << "before " << cut;

        CmdParser behind(1000);
        read = behind.SplitAnswer("ACK\r" + line.substr(0, cut));
        behind.RunLines(&m_replies, read.commands);
        behind.ProcessRxBytes(&m_replies, line.substr(cut));
        EXPECT_EQ(m_replies.Take(), "UNITID #37[21] -e 0\n\4") << "behind " << cut;
    }
}

TEST_F(Engine, WhatNamesNoCommandInAnAnswerNeverRuns)
{
    CmdParser parser(1000);
    // The line with ver is taken out, prompt included, and the rest is the answer, even the
    // unfinished no. The later ise 1 ends that same line, so it is dropped and not answered as an
    // unknown command.
    const CmdParser::AnswerRead read = parser.SplitAnswer("KC>ver\nnoise\rACK\rno");
    EXPECT_EQ(read.commands, std::vector<std::string>{"KC>ver\n"});
    EXPECT_EQ(read.answer, "noise\rACK\rno");
    parser.ProcessRxBytes(&m_replies, "ise 1\rREV\n");
    EXPECT_EQ(m_replies.Take(), "REV #13[] -e 0\n\4");

    // Nor does the end of a line whose head was dropped.
    parser.SkipToLineEnd();
    parser.ProcessRxBytes(&m_replies, " 1\rREV\n");
    EXPECT_EQ(m_replies.Take(), "REV #13[] -e 0\n\4");
}

TEST_F(Engine, AnAnswerEndsWithItsRead)
{
    // A line that begins after the answer is answered like any other, also when it names no command.
    CmdParser parser(1000);
    EXPECT_EQ(parser.SplitAnswer("ACK\r").answer, "ACK\r");
    parser.ProcessRxBytes(&m_replies, "1\rKC>\rNOSUCH\r");
    EXPECT_EQ(m_replies.Take(), "1 #1[] -e 0\n\4\nNOSUCH -e -9000\n\4");

    // An answer without a line end is judged once: the next one is that of its own read alone.
    EXPECT_EQ(parser.SplitAnswer("ACK AUTOACQ -m 1").answer, "ACK AUTOACQ -m 1");
    // Comes back alone, not joined to the read before it, and is not put in front of the next one
    // either.
    EXPECT_EQ(parser.SplitAnswer("ERR_").answer, "ERR_");
    const CmdParser::AnswerRead read = parser.SplitAnswer("ACK\rREV\r");
    EXPECT_EQ(read.answer, "ACK\r");
    EXPECT_EQ(read.commands, std::vector<std::string>{"REV\r"});
}

TEST_F(Engine, AnAnswerIsSplitNoFurtherThanACommandThatReadsData)
{
    // Data with line ends of both kinds, behind the command's name or its id.
    const std::string data("\x01\n\rKC>REV\r\0\x0a", 11);
    // The data holds KC>REV\r, which would be taken for a command if the split went on. The first
    // two bytes of the line are already in the parser, so the command must be recognised across
    // both calls.
    for (const std::string line : {"ICDL 7\r", "KC>icdl 7\n", "352 7\r"}) {
        CmdParser parser(1000);
        parser.ProcessRxBytes(&m_replies, line.substr(0, 2));
        const CmdParser::AnswerRead read = parser.SplitAnswer(line.substr(2) + data + "ACK\r");
        EXPECT_EQ(read.commands, std::vector<std::string>{line}) << line;
        EXPECT_EQ(read.answer, "") << line;
        ASSERT_TRUE(parser.HasAnswerLeft()) << line;
        EXPECT_EQ(parser.TakeAnswerLeft(), data + "ACK\r") << line;
    }

    CmdParser parser(1000);
    const CmdParser::AnswerRead read = parser.SplitAnswer("ACK\rREV\rICDL 7\r");
    EXPECT_EQ(read.commands, (std::vector<std::string>{"REV\r", "ICDL 7\r"}));
    EXPECT_EQ(read.answer, "ACK\r");
    EXPECT_FALSE(parser.HasAnswerLeft());
}

TEST_F(Engine, TheRestOfBinaryDataIsDroppedWheneverItComes)
{
    // Data with line ends, which a command gave up waiting for. It comes cut anywhere, or in place of an answer.
    const std::string data("\rREV\r\n\x01", 7);
    // Gives the total length of the data, 7 bytes. The REV inside would run if those bytes were
    // read as lines.
    const auto whole = [&](std::string_view) { return data.size(); };
    for (size_t cut = 0; cut <= data.size(); ++cut) {
        CmdParser parser(1000);
        parser.DropBinaryRest({}, whole, UnitTime() + 1h);
        parser.ProcessRxBytes(&m_replies, data.substr(0, cut));
        parser.ProcessRxBytes(&m_replies, data.substr(cut) + "UNITID -i 3\r");
        EXPECT_EQ(m_replies.Take(), "UNITID #37[3] -e 0\n\4") << cut;
    }
    CmdParser parser(1000);
    parser.DropBinaryRest({}, whole, UnitTime() + 1h);
    const CmdParser::AnswerRead read = parser.SplitAnswer(data + "ACK\rREV\r");
    EXPECT_EQ(read.answer, "ACK\r");
    EXPECT_EQ(read.commands, std::vector<std::string>{"REV\r"});

    // Once its time is over, or the connection has gone, the stream is lines again.
    parser.DropBinaryRest({}, whole, UnitTime());
    parser.ProcessRxBytes(&m_replies, "REV\r");
    parser.DropBinaryRest({}, whole, UnitTime() + 1h);
    parser.ClearBuffer();
    parser.ProcessRxBytes(&m_replies, "REV\r");
    EXPECT_EQ(m_replies.Take(), "REV #13[] -e 0\n\4REV #13[] -e 0\n\4");

    // The data's first bytes may tell how long it is, or that the stream has gone on without it.
    const auto told = [](std::string_view begun) -> size_t {
        // Needs at least one byte, as front() does. 0 means that this is not the data, and 2 asks
        // for the length digit. L5 then gives 5 in total, so L5\rXY is dropped and REV\r runs.
        if (begun.front() != 'L')
            return 0;
        return begun.size() < 2 ? 2 : static_cast<size_t>(begun[1] - '0');
    };
    parser.DropBinaryRest({}, told, UnitTime() + 1h);
    parser.ProcessRxBytes(&m_replies, "L");
    parser.ProcessRxBytes(&m_replies, "5\rXYREV\r");
    parser.DropBinaryRest({}, told, UnitTime() + 1h);
    parser.ProcessRxBytes(&m_replies, "REV\r");
    EXPECT_EQ(m_replies.Take(), "REV #13[] -e 0\n\4REV #13[] -e 0\n\4");

    // In front of the data, a line end that cannot begin it is the end of the command's CR LF, which a read cut off.
    parser.DropBinaryRest({}, told, UnitTime() + 1h);
    // Were this \n taken as the stream going on without the data, the wait would end and L5 would
    // be answered as a command.
    parser.ProcessRxBytes(&m_replies, "\n");
    parser.ProcessRxBytes(&m_replies, "L5\rXYREV\r");
    EXPECT_EQ(m_replies.Take(), "REV #13[] -e 0\n\4");
}

class Console : public Engine {
protected:
    Console()
    {
        VThread("console", [] { CreateConsoleUI(GetCmdMgr()); }).Detach();
        VThread("debug", [] { CreateDebugUI(GetCmdMgr()); }).Detach();
    }

    Connection Connect(int port = kConsolePort)
    {
        std::optional<Connection> connection;
        // The servers may not be listening yet, so connecting is tried again. value() throws if no
        // attempt succeeded.
        Eventually([&] { return (connection = Connection::ToPort(port + PortOffset())).has_value(); });
        return std::move(connection.value());
    }
};

TEST_F(Console, EachClientGetsItsOwnReplies)
{
    Connection clients[] = {Connect(), Connect(), Connect(kDebugPort)};
    for (int n = 0; n < 3; ++n)
        clients[n].Send(StringPrintf("UNITID -i %d\r\n", n));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(clients[n].ReadUntil('\4'), StringPrintf("UNITID #37[%d] -e 0\n", n));
}

TEST_F(Console, NoPartOfALineIsRun)
{
    Connection client = Connect();
    // 190 blanks and REV -i 12 make 199 characters, which still fit. One blank more, or 5000
    // before SAVE, gives a single -9987 for the whole line, and the line after it runs again.
    const std::string longest = std::string(190, ' ') + "REV -i 12\n";
    client.Send(longest + ' ' + longest + std::string(5000, ' ') + "SAVE\n" + longest + "SAVE -i 1");
    // Closes the sending side alone: the last SAVE, which has no line end, meets the end of the
    // stream, and the replies can still be read.
    shutdown(client.Fd(), SHUT_WR);
    EXPECT_EQ(client.ReadToEnd(), "REV #13[12] -e 0\n\4 -e -9987\n\4 -e -9987\n\4REV #13[12] -e 0\n\4");
}

TEST_F(Console, AClientThatDoesNotReadHoldsUpOnlyItselfAndLosesNothing)
{
    constexpr int kRequests = 2000; // 16 MB of replies: more than the sockets hold
    Connection slow = Connect();
    std::string flood;
    for (int n = 0; n < kRequests; ++n)
        flood += "KXTHELP\n";
    // None of these replies is read until the other client has had its 2000, so the server has to
    // keep what the socket does not take.
    slow.Send(flood);

    Connection other = Connect();
    for (int n = 0; n < kRequests; ++n)
        ASSERT_EQ(StatusOf(other.Ask("KXTHELP")), eSUCCESS);

    const std::string listing = other.Ask("KXTHELP");
    for (int n = 0; n < kRequests; ++n)
        ASSERT_EQ(slow.ReadUntil('\4'), listing);
}

TEST_F(Console, AcceptingGoesOnAfterDescriptorsRanOut)
{
    Connect().Ask("REV");
    s_acceptsToFail = 3;

    // The acceptor may already be waiting for the first of these.
    for (int client = 0; client < 2; ++client)
        EXPECT_EQ(StatusOf(Connect().Ask("REV")), eSUCCESS);
    // Shows that the failures were really met, and leaves none behind for a later test.
    EXPECT_TRUE(Eventually([] { return s_acceptsToFail <= 0; }));
}

} // namespace
