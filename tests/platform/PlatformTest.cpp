/*
 * Runs the thread, socket and process wrappers through cases where timing, ownership or failure
 * matters. The socket fixture listens, connects and accepts before each test body, so a test
 * starts with both ends of one connection. Several tests depend on scope: an object is destroyed
 * at a closing brace, and that either is the behavior under test or joins the threads which use
 * the test's local variables.
 */
#include "platform/Process.h"
#include "platform/VSocket.h"
#include "platform/VThread.h"
#include "support/BoardTest.h"
#include "support/Wait.h"

#include <atomic>
#include <fstream>

namespace {

constexpr int kPort = 9876;

class Threads : public BoardTest {};

TEST_F(Threads, DestructorEndsASleepAndJoins)
{
    std::atomic<bool> interrupted = false;
    {
        // The sleep of 100 hours can end in time only through the destructor at the closing brace,
        // which makes SleepFor return false. As the destructor also joins, the flag is set before
        // it is read.
        const VThread thread("test", [&] { interrupted = !VThread::SleepFor(100h); });
    }
    EXPECT_TRUE(interrupted);
}

TEST_F(Threads, AThreadMayDestroyItsOwnObject)
{
    VMutex mutex;
    std::unique_ptr<VThread> thread;
    std::atomic<bool> done = false;
    {
        // Holds the new thread back until its object has been assigned to the pointer; otherwise
        // the thread could reset a pointer that is still empty.
        const VLock lock(mutex);
        thread = std::make_unique<VThread>("test", [&] {
            {
                const VLock inner(mutex);
                thread.reset();
            }
            // Runs after the object is gone, so SleepFor must work without it and return true.
            // Nothing is left to join, which is why the test waits for the flag.
            done = VThread::SleepFor(1ms);
        });
    }
    EXPECT_TRUE(Eventually([&] { return done.load(); }));
}

class Sockets : public BoardTest {
protected:
    // The order of the members matters: the server must listen before the client connects, and
    // Accept takes that waiting connection.
    VSocketServer m_server{kPort, 1};
    std::unique_ptr<VSocket> m_client = std::make_unique<VSocketClient>("controller.example", kPort);
    std::unique_ptr<VSocket> m_accepted = m_server.Accept();
    char m_buffer[8] = {};
};

TEST_F(Sockets, ReadLineCutsAtNewlinesTheBufferAndTheEnd)
{
    // The buffer of 8 holds 7 characters and the terminating zero, so the ten digits come back as
    // 0123456 and then 789 with the newline. Closing the client ends the stream, which gives the
    // unfinished xy and then an empty text with result 0.
    m_client->Send("ab\n0123456789\nxy");
    m_client.reset();
    for (const std::string expected : {"ab\n", "0123456", "789\n", "xy", ""}) {
        EXPECT_EQ(m_accepted->ReadLine(m_buffer, sizeof m_buffer), static_cast<int>(expected.size()));
        EXPECT_EQ(m_buffer, expected);
    }
}

TEST_F(Sockets, ReadlineLeavesTheNextLineInTheSocket)
{
    m_client->Send("ab\ncd\n");
    // Reading ahead would take the second line out of the socket, and the Receive below would not
    // get its 3 bytes.
    EXPECT_EQ(readline(m_accepted->GetSocketFD(), m_buffer, sizeof m_buffer), 3);
    EXPECT_EQ(m_accepted->Receive(m_buffer, sizeof m_buffer), 3);
}

TEST_F(Sockets, NonBlockingReceiveTellsSilenceFromAClosedPeer)
{
    m_accepted->SetNonBlockingMode(true);
    EXPECT_EQ(m_accepted->Receive(m_buffer, sizeof m_buffer), 0);
    m_client.reset();
    // The close of the peer counts as data to read, so this wait keeps the last Receive from
    // running too early and returning 0 again.
    ASSERT_TRUE(m_accepted->WaitForData(kPatience));
    EXPECT_EQ(m_accepted->Receive(m_buffer, sizeof m_buffer), -1);
}

TEST_F(Sockets, ShutdownEndsBlockedCalls)
{
    const std::string tooMuch(64 << 20, 'x');
    // The client never reads, so 64 MiB cannot all be taken and SendAll gives up after 10 ms with
    // a short count.
    EXPECT_LT(m_accepted->SendAll(tooMuch, 10ms), static_cast<int>(tooMuch.size()));

    const VThread acceptor("accept", [&] { EXPECT_THROW(m_server.Accept(), VSocketException); });
    const VThread reader("read", [&] { EXPECT_LE(m_accepted->Receive(m_buffer, sizeof m_buffer), 0); });
    const VThread writer("write", [&] { EXPECT_EQ(m_accepted->Send(tooMuch), -1); });
    // Both shutdowns must come before the end of the test, where the thread destructors join: they
    // are what releases Accept, Receive and Send.
    m_server.Shutdown();
    m_accepted->Shutdown();
}

TEST_F(Sockets, FailuresAreThrownWithTheirCode)
{
    const auto codeOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const VSocketException& error) {
            return error.GetCode();
        }
        // Reached when nothing was thrown, so a call that succeeds does not match either expected
        // code.
        return VSocketException::Unknown;
    };
    // The fixture's server already holds kPort, so binding it again fails.
    EXPECT_EQ(codeOf([] { VSocketServer(kPort, 1).Shutdown(); }), VSocketException::Bind);
    EXPECT_EQ(codeOf([] { VSocketClient("localhost", kPort + 1).Shutdown(); }), VSocketException::Connect);
}

TEST_F(Sockets, LocalSocketsWorkBeyondThePathLimitAndReplaceStaleOnes)
{
    // Linux allows 108 bytes for the path in a local socket address, and this folder alone has 155
    // characters. The plain file put at the path has to give way to the socket.
    const std::string folder = "/tmp/" + std::string(150, 'd');
    PutFile(folder + "/socket", "stale");
    VSocketServerLocal server(folder + "/socket", 1);
    VSocketClientLocal client(folder + "/socket");
    client.Send("hi\n");
    EXPECT_EQ(server.Accept()->ReadLine(m_buffer, sizeof m_buffer), 3);
}

TEST(Programs, ArgumentsReachTheProgramUnsplitAndItsStatusComesBack)
{
    std::string output;
    // The last argument arrives whole as $0, so its semicolon does not start a new command.
    EXPECT_EQ(SpawnAndWait({{"sh", "-c", "echo \"$0\" $PWD; exit 3", "a; b"}, "/usr", &output}), 3);
    EXPECT_EQ(output, "a; b /usr\n");
    EXPECT_NE(SpawnAndWait({{"no-such-program"}}), 0);
}

TEST(Programs, OneThatOutrunsItsTimeLimitIsStoppedWithWhatItStarted)
{
    // The child leaves a grandchild that holds the output open.
    const std::string pidFile = testing::TempDir() + "timed.pid";
    std::string output;
    const RealClock::time_point start = RealClock::now();
    // Left alone, the shell would wait 30 seconds for its background sleep. The limit ends the
    // call with -1, and what was printed before that is kept.
    EXPECT_EQ(SpawnAndWait({.arguments = {"sh", "-c", "echo started; sleep 30 & echo $! > \"$0\"; wait", pidFile},
                            .output = &output,
                            .timeLimit = 300ms}),
              -1);
    EXPECT_LT(RealClock::now() - start, 10s);
    EXPECT_EQ(output, "started\n");
    pid_t grandchild = 0;
    std::ifstream(pidFile) >> grandchild;
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(Eventually([&] {
        // Gone, or dead and waiting for its new parent to collect it.
        std::string stat;
        std::getline(std::ifstream("/proc/" + std::to_string(grandchild) + "/stat"), stat);
        // The state letter stands two places after the parenthesis that closes the program name,
        // as in "42 (sleep) Z". The search runs from the end because a name may contain a
        // parenthesis too. The empty text is tested first, since substr would throw on it.
        return stat.empty() || stat.substr(stat.rfind(')') + 2, 1) == "Z";
    }));

    EXPECT_EQ(SpawnAndWait({.arguments = {"sh", "-c", "sleep 0.1; exit 4"}, .timeLimit = 30s}), 4);
}

} // namespace
