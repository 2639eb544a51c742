// Everything at once.

#include "support/Controller.h"
#include "support/Show.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <sys/socket.h>
#include <thread>

namespace {

// Four of them, numbers 0, 8, 16 and 24, connect to kDebugPort and the other 28 to 9876.
constexpr int kConsoles = 32;
constexpr int kExchangesPerConsole = 10;
constexpr int kLeastRoundsInBackground = 10;
constexpr int kDebugPort = 9875;

/// Far less than a stack for each connection of a wave.
constexpr long kMemorySlackKB = 1500;

/// The sanitizers hold freed memory back.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryIsComparable = false;
#else
constexpr bool kMemoryIsComparable = true;
#endif

class Load : public testing::Test, protected Unit {
protected:
    Load() : Unit({.board3G = true, .speed = 100, .bench = ShowSources()}) {}

    void SetUp() override
    {
        PowerOn();
        // Taken before a wave starts. Later replies to KXTHELP must equal it to the byte, so text
        // that is lost, doubled or mixed with another client's fails.
        m_longReply = Ok("KXTHELP");
    }

    long Descriptors() const
    {
        return std::distance(std::filesystem::directory_iterator(StringPrintf("/proc/%d/fd", Pid())), {});
    }

    /// Three lines at once: one that acts, one that only this client sends, and one with a long reply.
    void Converse(Connection& client, Random& random, const Exchange& own, char lineEnd)
    {
        const std::string line = ShowCommand(random);
        client.Send(line + lineEnd + own.line + lineEnd + "KXTHELP" + lineEnd);

        const std::string name = line.substr(0, line.find(' '));
        // Numbered list lines may come first, and any status number passes: other clients change
        // the unit meanwhile, so the outcome cannot be foretold.
        EXPECT_THAT(Controller::NextReply(client),
                    testing::MatchesRegex("([0-9]+:[^\n]*\n)*" + name + "[^\n]* -e -?[0-9]+\n"));
        EXPECT_EQ(Controller::NextReply(client), own.reply + '\n');
        EXPECT_EQ(Controller::NextReply(client), m_longReply);
    }

    Connection Open(int port) { return Connection::ToPort(Port(port)).value(); }

    /// Leaves at once, in mid-line, in mid-command or in mid-reply, with a farewell or with a reset.
    void Vanish(Random& random)
    {
        static constexpr const char* kLastWords[] = {"", "ICDEL -i 1 -f 1", "TAKE\n", "KXTHELP\nKXTHELP\nKXTHELP\n"};
        Connection client = Open(9876);
        client.Ask("UNITID -?");
        client.Send(random.Pick(kLastWords));
        // With l_onoff 1 and no linger time, closing discards unsent data and resets the
        // connection; with 0 it is an ordinary close.
        const linger reset = {.l_onoff = random.OneIn(2), .l_linger = 0};
        setsockopt(client.Fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }

    /// Asks for more than the buffers between the two ends hold.
    Connection NeverRead()
    {
        Connection client = Open(9876);
        std::string lines;
        // Enough lines for at least ten million bytes of replies. The caller must hold on to the
        // returned connection for them to stay stuck.
        for (size_t size = 0; size < 10'000'000; size += m_longReply.size())
            lines += "KXTHELP\n";
        client.Send(lines);
        return client;
    }

    void RunWave(unsigned wave);

    std::string m_longReply;
};

// Opens the clients, runs the consoles and four background jobs in threads, and joins them before
// it returns. The connections are locals, closed on return, so the caller can then compare the
// counts.
void Load::RunWave(unsigned wave)
{
    const Connection deaf[] = {NeverRead(), NeverRead()};
    Controller controller(*this);
    Connection cabling = Connection::ToPath(HostPath("/bench.sock")).value();
    std::vector<Connection> consoles;
    for (int i = 0; i < kConsoles; ++i) {
        consoles.push_back(Open(i % 8 == 0 ? kDebugPort : 9876));
        consoles.back().Ask("UNITID -?");
    }

    // Holds the full count before a thread starts, so the background jobs cannot take the consoles
    // for finished. Declared before the threads, which use it and are joined first on the way out.
    std::atomic<int> busyConsoles = kConsoles;
    std::vector<std::jthread> threads;
    const auto start = [&](std::function<void(Random&)> work) {
        // The seed is fixed by wave and position: wave 2 starts 36 threads, with streams 200 to
        // 235.
        threads.emplace_back([work, stream = wave * 100 + threads.size()] {
            Random random(stream);
            try {
                work(random);
            } catch (const std::exception& error) {
                // An exception that left the thread would end the whole program. A console that
                // throws skips its decrement of busyConsoles, but the failure noted here ends the
                // background loops all the same.
                ADD_FAILURE() << error.what();
            }
        });
    };
    const auto meanwhile = [&](std::function<void(Random&)> step) {
        start([&, step](Random& random) {
            for (int round = 0; (busyConsoles > 0 || round < kLeastRoundsInBackground) && !HasFailure(); ++round) {
                step(random);
                SleepRealTime(2ms);
            }
        });
    };

    for (int i = 0; i < kConsoles; ++i) {
        start([&, i](Random& random) {
            for (int n = 0; n < kExchangesPerConsole && !HasFailure(); ++n) {
                const std::string tag = StringPrintf("CLIENT%dLINE%d", i, n);
                Converse(consoles[i], random, {tag, tag + " -e -9000"}, '\n');
            }
            --busyConsoles;
        });
    }
    meanwhile([&](Random& random) { Vanish(random); });
    meanwhile([&](Random& random) { cabling.AskBench(CablingRequest(random)); });
    meanwhile([&](Random& random) { UsePanel(*this, random); });
    meanwhile([&](Random& random) {
        // A real command: the unit would take any other line for the answer to a link check.
        const Exchange own = {"IDVISTAT -?", "IDVISTAT -i 4 -e 0"};
        EXPECT_TRUE(controller.Insist([&](Connection& link) { Converse(link, random, own, '\r'); }));
    });
    threads.clear();
    Ok("CONMODE -m 0");
}

TEST_F(Load, EveryReplyReachesItsClientAndNothingIsLeftBehind)
{
    const long threads = ProcessStatus("Threads");
    const long descriptors = Descriptors();
    // The unit may still be closing connections when a wave ends, so the counts get time to fall
    // back to those from before the first wave.
    const auto expectAllReturned = [&] {
        EXPECT_TRUE(Eventually([&] { return ProcessStatus("Threads") <= threads; }))
            << ProcessStatus("Threads") << " threads, not " << threads;
        EXPECT_TRUE(Eventually([&] { return Descriptors() <= descriptors; }))
            << Descriptors() << " descriptors, not " << descriptors;
    };

    // The first wave also fills the log's rings and the allocator's pools.
    RunWave(0);
    expectAllReturned();
    // Waves 1 and 2 together must add less than kMemorySlackKB to this.
    const long memory = ProcessStatus("VmRSS");

    for (const unsigned wave : {1, 2})
        RunWave(wave);
    expectAllReturned();
    if (kMemoryIsComparable && !getenv("MXR_EMULATOR")) {
        EXPECT_LT(ProcessStatus("VmRSS"), memory + kMemorySlackKB);
    }
    ExpectSwitchingWorks(*this);
}

} // namespace
