// `make bench`: how fast the unit answers, how much time it needs beyond the hardware's, and what it costs when idle.

#include "platform/Process.h"
#include "platform/VThread.h"
#include "sim/RootFolder.h"
#include "support/UnitTest.h"
#include "util/Text.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <list>
#include <sys/socket.h>

namespace {

using Seconds = std::chrono::duration<double>;

constexpr const char* kQuery = "TRNTIME -?";
constexpr int kEchoPort = 3000;

// Measures by the real clock, in seconds, whatever speed the unit is simulated at.
double Time(const std::function<void()>& action)
{
    const RealClock::time_point start = RealClock::now();
    action();
    return Seconds(RealClock::now() - start).count();
}

// Sorts its own copy and needs at least one value. An even count gives the upper of the two middle
// values: of four, the one at index 2.
double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The sources sit on inputs 5 and 6, the ones that the ISEL commands below select.
UnitConfig TwoSources(double speed)
{
    return {.speed = speed, .bench = {"plug 5 dvi 1280x720p @60", "plug 6 dvi 1920x1080p @60"}};
}

/// Sends every line back, with the end mark of a reply in place of its newline.
void Echo(const Connection& client)
{
    char buffer[256];
    for (ssize_t count; (count = recv(client.Fd(), buffer, sizeof buffer, 0)) > 0;) {
        // Takes each recv to hold one whole line, which fits a client that awaits its answer
        // before it asks again. The count is above zero here, so the index is valid.
        buffer[count - 1] = '\x04';
        // Without MSG_NOSIGNAL, a client that has gone would end the whole benchmark with SIGPIPE.
        send(client.Fd(), buffer, count, MSG_NOSIGNAL);
    }
}

void MeasureRoundTrip(Unit& unit)
{
    // The clients are destroyed first, as the last declared; that ends the loop in Echo before the
    // thread and the listener go.
    Listener listener(unit.Port(kEchoPort));
    const VThread server("echo", [&listener] { Echo(listener.Accept()); });
    Connection clients[] = {unit.Connect(), unit.Connect(kEchoPort)};

    // In turns, so that both meet the same state of the machine.
    std::vector<double> times[2];
    // Even turns ask the unit and odd ones the echo server, which makes 50 turns of 500, or 25,000
    // times, for each.
    for (int turn = 0; turn < 100; ++turn) {
        for (int n = 0; n < 500; ++n)
            times[turn % 2].push_back(Time([&] { clients[turn % 2].Ask(kQuery); }));
    }
    const double query = Median(times[0]);
    const double echo = Median(times[1]);
    printf("Round trip of a query:  %.1f us, %.2f times that of an echo server (goal: at most 1.3)\n", query * 1e6,
           query / echo);
}

double QueriesPerSecond(Unit& unit, int clientCount)
{
    std::vector<Connection> clients;
    for (int n = 0; n < clientCount; ++n) {
        clients.push_back(unit.Connect());
        // One query ahead of the clock keeps the cost of setting up the connection out of the
        // result.
        clients.back().Ask(kQuery);
    }

    std::atomic<int> queries = 0;
    const double seconds = Time([&] {
        // A list builds each thread in place and never moves it. The clients' vector is complete
        // by now, so the references that the threads hold stay valid.
        std::list<VThread> threads;
        for (Connection& client : clients) {
            threads.emplace_back("client", [&] {
                for (; !VThread::StopRequested(); ++queries)
                    client.Ask(kQuery);
            });
        }
        SleepRealTime(2s);
        // Each thread is asked to stop before the list waits on any of them, so they wind down
        // together.
        for (VThread& thread : threads)
            thread.RequestStop();
    });
    return queries / seconds;
}

double ProcessorSeconds(const Unit& unit)
{
    double nanoseconds = 0;
    // The first number in a thread's schedstat is its time on a processor in nanoseconds, and atof
    // stops at the space after it. A thread that ends between two calls drops out of the sum.
    for (const auto& thread : std::filesystem::directory_iterator(StringPrintf("/proc/%d/task", unit.Pid())))
        nanoseconds += atof(sim::ReadHostFile(thread.path() / "schedstat").c_str());
    return nanoseconds / 1e9;
}

void MeasureIdle(Unit& unit)
{
    SleepRealTime(3s); // until the sources are acquired
    const double before = ProcessorSeconds(unit);
    // As an example, 0.08 processor seconds spent within these 20 s come to 0.4 %.
    const double seconds = Time([] { SleepRealTime(20s); });
    printf("Idle:                   %.2f %% of one core (goal: under 0.5), %.1f MB resident (goal: under 12)\n",
           (ProcessorSeconds(unit) - before) / seconds * 100, unit.ProcessStatus("VmRSS") / 1024.0);
}

/// The times of a start-up, a selection and a TAKE.
std::array<double, 3> TimeOperations(double speed)
{
    Unit unit(TwoSources(speed));
    unit.PowerOn(); // lays the factory image down

    std::vector<double> times[3];
    for (int round = 0; round < 3; ++round) {
        // Each round starts from a power cut, so every start-up is a cold one and every selection
        // follows a fresh start.
        unit.PowerCut();
        times[0].push_back(Time([&] { unit.PowerOn(); }));
        times[1].push_back(Time([&] { unit.Ask("ISEL -i 5"); }));
        times[2].push_back(Time([&] { unit.Ask("TAKE"); }));
    }
    return {Median(times[0]), Median(times[1]), Median(times[2])};
}

/// The hardware's waits shrink with the speed and nothing else does, so two speeds tell the two apart.
void MeasureOverheads()
{
    constexpr double kFast = 20;
    const std::array<double, 3> real = TimeOperations(1);
    const std::array<double, 3> fast = TimeOperations(kFast);

    const char* const names[] = {"Start-up:", "Selection:", "TAKE:"};
    for (size_t n = 0; n < real.size(); ++n) {
        // With waits w and overhead o, real is w + o and fast is w / 20 + o, so 20 * fast - real
        // is 19 * o. For w = 1000 ms and o = 40 ms that is 20 * 90 - 1040 = 760, and 760 / 19 =
        // 40. Noise can push a small overhead below zero, hence the max.
        const double overhead = std::max((kFast * fast[n] - real[n]) / (kFast - 1), 0.0);
        printf("%-23s %.0f ms, %.1f %% of it beyond the hardware's waits (goal: under 5)\n", names[n], real[n] * 1e3,
               overhead / real[n] * 100);
    }
}

} // namespace

int main()
{
    // Line buffering shows each result as soon as it is measured, even when the output goes to a
    // pipe.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    {
        // The block ends this unit before MeasureOverheads starts units of its own.
        Unit unit(TwoSources(1));
        unit.PowerOn();
        for (const char* command : {"ISEL -i 5", "TAKE", "ISEL -i 6"})
            unit.Ask(command);

        MeasureIdle(unit);
        MeasureRoundTrip(unit);
        // Stored first because the order in which printf's arguments are evaluated is not fixed,
        // and the two measurements should not depend on it.
        const double one = QueriesPerSecond(unit, 1);
        printf("Queries a second:       %.0f with one client, %.0f with 32 (goal: no fewer)\n", one,
               QueriesPerSecond(unit, 32));
    }
    MeasureOverheads();
}
