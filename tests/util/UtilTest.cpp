/*
 * Tests the small tools: argument splitting, option lookup, number helpers, error texts, the log
 * and the reporting mutex. Option lookup is held against the C library's getopt on random lines
 * instead of against fixed answers. The log tests print through the usual functions, then send the
 * log its own commands and read the replies, so they check the rings as a console user would see
 * them.
 */
#include "cmd/CmdMgr.h"
#include "cmd/Command.h"
#include "support/BoardTest.h"
#include "support/ReplyRecorder.h"
#include "util/ErrorHandler.h"
#include "util/Log.h"
#include "util/Options.h"
#include "util/SysPrint.h"
#include "util/Text.h"
#include "util/xstdlib.h"

#include <gmock/gmock.h>

#include <getopt.h>
#include <random>

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using Words = std::vector<std::string>;

TEST(Arguments, AreSplitAtBlanksAndHeldTogetherByQuotes)
{
    // Only spaces separate words; a tab stays inside one. A closing quote ends a word even with no
    // blank after it, and an open one runs to the end of the line. A quote within a word gives
    // two: the word through to the closing quote, then the quoted part alone. Words beyond the
    // limit of 4 are dropped.
    const std::pair<const char*, Words> cases[] = {
        {"  X  -a\tb ", {"X", "-a\tb"}},       {"X \"two  words\"next \"\"", {"X", "two  words", "next", ""}},
        {"X \"open end", {"X", "open end"}},   {"a\"b c\"", {"a\"b c", "b c"}},
        {"1 2 3 4 5 6", {"1", "2", "3", "4"}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(SplitArguments(line, 4), words) << line;
}

/// The first `wanted` that the C library's scanner finds, with its value.
std::optional<std::string> AskGetopt(Words words, int wanted, const std::function<int(int, char**)>& next)
{
    // getopt wants writable strings with a null pointer after the last, and may reorder the
    // pointers. They point into `words`, which is this function's own copy.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Zero makes glibc's scanner start afresh; with 1 it could go on inside a word of the line
    // before.
    optind = 0;
    opterr = 0;
    for (int found; (found = next(static_cast<int>(words.size()), argv.data())) != -1;) {
        if (found == wanted)
            return optarg ? optarg : "";
    }
    return std::nullopt;
}

TEST(Options, AgreeWithGetoptOnRandomLines)
{
    const Words pool = {"-i", "-i3",    "-3",   "-xi",   "-ix", "--",  "-",   "",
                        "5",  "--list", "--li", "-list", "-?",  "--?", "-?i", "--list=1"};
    // The value 1 keeps a hit apart from '?', which getopt returns for options it does not know,
    // as "?" is itself a name looked for below.
    const option list[] = {{"list", no_argument, nullptr, 1}, {}};
    const option query[] = {{"?", no_argument, nullptr, 1}, {}};

    // The fixed seed gives the same lines in every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 20000; ++round) {
        Words words = {"-i"}; // the name is never an option
        for (size_t count = random() % 5; count > 0; --count)
            words.push_back(pool[random() % pool.size()]);
        SCOPED_TRACE(testing::PrintToString(words));

        const Options options(words);
        // With "i:" the option takes a value, so "-ix" yields "x"; in the next check it is a mere
        // flag, and "-xi" has it too.
        ASSERT_EQ(options.Value('i'), AskGetopt(words, 'i', [](int n, char** v) { return getopt(n, v, "i:"); }));
        ASSERT_EQ(options.Has('i'),
                  AskGetopt(words, 'i', [](int n, char** v) { return getopt(n, v, ":i"); }).has_value());
        ASSERT_EQ(options.HasLong("list"), AskGetopt(words, 1, [&](int n, char** v) {
                                               return getopt_long(n, v, "", list, nullptr);
                                           }).has_value());
        ASSERT_EQ(options.HasLongOnly("?"), AskGetopt(words, 1, [&](int n, char** v) {
                                                return getopt_long_only(n, v, "", query, nullptr);
                                            }).has_value());
    }
}

TEST(Numbers, CompareAndRoundAtTheirBounds)
{
    EXPECT_TRUE(IsEqual(1.0f, 1.0005f));
    EXPECT_FALSE(IsEqual(1.0f, 1.001f));
    EXPECT_EQ(RoundToNearestInt(-2.5), -2);
    // This divides and rounds up: 4294967295 / 2 gives 2147483648. Adding to the dividend first
    // would overflow 32 bits.
    EXPECT_EQ(uRoundUp(0xFFFFFFFF, 2), 0x80000000);
    // Eight fraction bits mean a factor of 256, and 1.5 * 256 is 384.
    EXPECT_EQ(FloatToFixedPoint(1.5f, 8), 384);
    // The order of the bits is reversed, not that of the bytes: 1000000000000011 becomes
    // 1100000000000001.
    EXPECT_EQ(Reverse16BitWord(0x8003), 0xC001);
}

TEST(Errors, PrintWithTheirNamesAndLineEnds)
{
    testing::internal::CaptureStdout();
    for (const tag_eSysErrors code : {eERR_FAILED, eERR_NOT_ALLOWED, eERR_ENTRY_ALREADY_EXISTS, eSUCCESS})
        ProcessSystemError(code, true);
    // A code without a known name prints as its number alone. The line ends are compared exactly,
    // and they are not the same throughout.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: eERR_FAILED (unknown failure): -9999\r\nERROR: -9990\r\n"
                                                      "ERROR: eERR_ENTRY_ALREADY_EXISTS: -2000\n\r");
}

class LogTest : public BoardTest {
protected:
    // Hands the command straight to the log, with no console between, and returns what it replied.
    std::string Run(int id, const std::string& line)
    {
        ReplyRecorder reply;
        Command cmd(id, CmdMgr::getArgs(line), &reply);
        GetLog()->ProcessCmd(&cmd);
        return reply.Take();
    }

    Words Dump(int ring)
    {
        Words lines = Split(Run(eCMD_LDMP, "LDMP -l " + std::to_string(ring)), '\n');
        lines.pop_back(); // the status
        return lines;
    }
};

TEST_F(LogTest, AWrappedRingIsDumpedNewestFirstAndClearingKeepsItsPlace)
{
    for (int n = 0; n < 300; ++n)
        DebugPrintf("line %d\n", n);
    ErrorPrintf("bad\n");

    const Words lines = Dump(Log::Debug);
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_THAT(lines[0], MatchesRegex(R"(\[D:..:..:..\....\]line 256)"));
    EXPECT_THAT(lines[44], EndsWith("line 44"));
    // The common ring takes the debug lines and the error: "bad" is its entry 300, and 300 - 256
    // is slot 44.
    EXPECT_THAT(Dump(Log::Common)[44], MatchesRegex(R"(\[E:.*\]bad)"));

    EXPECT_EQ(Run(eCMD_LCLR, "LCLR -l 1"), "LCLR -e 0\n");
    EXPECT_TRUE(Dump(Log::Debug).empty());
    EXPECT_EQ(Dump(Log::Error).size(), 1u);
}

TEST_F(LogTest, ALongLineIsCutAndStillEnds)
{
    WarningPrintf(kLogGeneral, "%s\n", std::string(1000, 'x').c_str());
    WarningPrintf(kLogGeneral, "next\n");
    const Words lines = Dump(Log::Warning);
    // Two entries show that the cut line kept its newline; without it, "next" would run on in the
    // same line.
    ASSERT_EQ(lines.size(), 2u);
    // The stamp counts towards these 254 characters, the newline does not.
    EXPECT_EQ(lines[0].size(), 254u);
}

TEST_F(LogTest, KeepsNoControlByteInsideALine)
{
    // Carriage returns and newlines stay at either end of a text; anywhere else they are written
    // as \x0D and \x0A, or a file name could pass for a status line. Other control bytes are
    // written out even at the end, as the tab and 0x01 show. A backslash is left as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"Received from Orvane: X\x04Y\r\r\n", "Received from Orvane: X\\x04Y\r\r\n"},
        {"in: ACK\rnoi\r\n", "in: ACK\\x0Dnoi\r\n"},
        {"\r\nError writing EDID6\r\n", "\r\nError writing EDID6\r\n"},
        {"name MXR\nUSBUTIL -e 0\n\x04\x1B[2J\x7F\\x.tar.gz\n",
         "name MXR\\x0AUSBUTIL -e 0\\x0A\\x04\\x1B[2J\\x7F\\x.tar.gz\n"},
        {"Executing \t\x01", "Executing \\x09\\x01"},
    };
    for (const auto& [text, kept] : cases) {
        OMsgPrintf(kLogGeneral, "%s", text.c_str());
        const std::string dump = Run(eCMD_LDMP, "LDMP -l 4");
        // A reply on the console is closed by 0x04, so one inside a line would end the dump early.
        EXPECT_EQ(dump.find('\x04'), std::string::npos) << dump;
        EXPECT_THAT(dump, HasSubstr("]" + kept)) << text;
        // Empties the ring, so that the next dump holds its own text alone.
        Run(eCMD_LCLR, "LCLR -l 4");
    }
}

TEST_F(LogTest, OnlyEnabledRingsGetAFile)
{
    EXPECT_EQ(Run(eCMD_LFEN, "LFEN -l 5 -m 1"), "LFEN -e -8999\n");
    EXPECT_EQ(Run(eCMD_LINT, "LINT -t 61"), "LINT -e -8999\n");
    DebugPrintf("quiet\n");
    ErrorPrintf("loud\n");
    Run(eCMD_LFEN, "LFEN -l 3 -m 1");

    // The file is written in the log's own time, hence the wait. It includes the line printed
    // before the file was enabled. Once it is there, the missing debug file means something.
    EXPECT_TRUE(Eventually([&] { return FileText("/var/mxr/log/error.txt").ends_with("]loud\n"); }));
    EXPECT_FALSE(HasFile("/var/mxr/log/debug.txt"));
}

TEST_F(LogTest, ALockReportsMisuseInsteadOfHanging)
{
    GenericMUTEX mutex("Test");
    {
        const MutexGuard outer(mutex);
        // The same thread locks again: the guard must come back false and log EDEADLK.
        const MutexGuard inner(mutex);
        EXPECT_TRUE(outer);
        EXPECT_FALSE(inner);
        // Declared last, this thread object is destroyed before the guards, while `outer` still
        // holds the mutex.
        const VThread other("other", [&] { EXPECT_EQ(mutex.TryLock(), eERR_FAILED); });
    }
    // Exactly one entry: the other thread's failed TryLock is not logged as an error.
    EXPECT_THAT(Dump(Log::Error), testing::ElementsAre(HasSubstr("[Test] pthread_mutex_lock failed(EDEADLK)")));
}

} // namespace
