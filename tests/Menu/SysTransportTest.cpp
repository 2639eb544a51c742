/*
 * Checks how the menu program parses replies and fetches lists from the unit's console. Reply,
 * FinalStatus and KernelBuildDate are fed fixed strings, while the MenuLists tests play the
 * console themselves: Serve answers from a second thread as GetList waits in the test's own. The
 * list starts with a stale entry, so a test also shows that GetList drops old content, even when
 * it fails.
 */
#include "Menu/sysif/KernelDate.h"
#include "Menu/sysif/ListConnection.h"
#include "Menu/sysif/Reply.h"
#include "Menu/sysif/SysInterface.h"
#include "cmd/InterProcessUI.h"
#include "support/BoardTest.h"
#include "support/Printed.h"

#include <future>

namespace sysif {
namespace {

TEST(MenuReply, ReadsEveryFormOfOption)
{
    // The sign belongs to the value, so -p-3 gives "-3", and 'm' must not be found inside --min.
    // Quoted text keeps its double space and its own -e. An option on two lines yields the later
    // value, 31.00 and not 30.00. Empty quotes are a value, while a --min with nothing after it
    // yields none.
    const struct {
        const char* reply;
        Reply::Name option;
        std::optional<std::string> value;
    } cases[] = {
        {"IHPAN -i1 -p-3 --min -40 --max 40 -e 0\n\x04", 'p', "-3"},
        {"IHPAN -i1 -p-3 --min -40 --max 40 -e 0\n\x04", "min", "-40"},
        {"IHPAN -i1 -p-3 --min -40 --max 40 -e 0\n\x04", 'm', std::nullopt},
        {"ISTAT -t \"\" -f \"Invalid Signal\" -e 0\n\x04", 't', ""},
        {"IRES -f \"640x480  @60 -e\" -s 0 -e 0\n\x04", 'f', "640x480  @60 -e"},
        {"TECHNUM -s - -e 0\n\x04", 's', "-"},
        {"-a 48 -c 30.00\n-a 49 -c 31.00\nTEMP -e 0\n\x04", 'c', "31.00"},
        {" -e -9000\n\x04", 'e', "-9000"},
        {"BLACK -m0 --max1 -e -9999\n\x04", 'e', "-9999"},
        {"IAR -c1.778 --min", "min", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reply(c.reply).Text(c.option), c.value) << c.reply;

    // The bare a after -s is the value of -s, so it must not count as an option.
    const Reply side("PROGRAM -i10 -s a -l -b -e -9999\n\x04", "lkb");
    EXPECT_TRUE(side.Has('l') && side.Has('b') && !side.Has('a'));
    EXPECT_EQ(side.Status(), -9999);
}

TEST(MenuReply, TheFinalStatusIsNotTakenFromAFileName)
{
    // The unpaired quote in the file name must not swallow the status line that follows.
    EXPECT_EQ(FinalStatus("upgrade in progress, firmware: /mnt/\"odd -x\nUSBUTIL -e -9999\n\x04"), -9999);
    EXPECT_EQ(FinalStatus("upgrade in progress, firmware: a -e 5\nUSBUTIL -e 0\n\x04"), 0);
}

TEST(KernelDate, IsShortenedWhenItCanBeRead)
{
    EXPECT_EQ(KernelBuildDate("#7 PREEMPT Tue Mar 21 10:15:00 PDT 2017\nmore"), "Mar 21 2017");
    // A text whose date cannot be read comes back whole, with its newline turned into a space.
    EXPECT_EQ(KernelBuildDate("#7 Tue sometime\n"), "#7 Tue sometime ");
    EXPECT_EQ(KernelBuildDate("#1 SMP (2024-02-01)\n"), "Unknown");
    EXPECT_EQ(KernelBuildDate(""), "Unknown");
}

class MenuLists : public BoardTest {
protected:
    /// Accepts a connection, awaits a request and answers it.
    std::future<std::unique_ptr<VSocket>> Serve(std::string reply)
    {
        // The future must be kept in a variable: its destructor waits for the task, so a discarded
        // one would block in Accept before any request is sent. Handing the socket back through
        // the future keeps the connection open after the reply.
        return std::async(std::launch::async, [this, reply] {
            std::unique_ptr<VSocket> client = m_server.Accept();
            char request[80];
            client->ReadLine(request, sizeof request);
            EXPECT_STREQ(request, "X --list\n");
            client->Send(reply);
            return client;
        });
    }

    /// "number=text" for each choice.
    std::string Listed() const
    {
        std::string text;
        for (const ListDataObject_t& choice : m_list)
            text += std::to_string(choice.value) + '=' + choice.text + ' ';
        return text;
    }

    VSocketServer m_server{kConsolePort, 4};
    ChoiceList m_list{{"stale"}};
};

TEST_F(MenuLists, AreReadLineByLine)
{
    ListConnection connection("localhost", kConsolePort);
    // Entry 2 has no text and "noise" has no number, so both are skipped; the 40 characters of
    // entry 3 are cut to 31.
    const auto server = Serve("1:\"MXR-eval.tar.gz\"\n2:\nnoise\n3:\"" + std::string(40, 'x') + "\"\nX -e 0\n\x04");
    EXPECT_TRUE(connection.GetList("X", m_list));
    EXPECT_EQ(Listed(), "1=MXR-eval.tar.gz 3=" + std::string(31, 'x') + ' ');
}

TEST_F(MenuLists, FailWithTheirStatus)
{
    ListConnection connection("localhost", kConsolePort);
    const auto server = Serve("X -e -8999\n\x04");
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(connection.GetList("X", m_list)); }),
              "Command 'X --list' returned an error code of -8999\n");
    EXPECT_EQ(Listed(), "");
}

TEST_F(MenuLists, ALateReplyIsNotTakenForTheNext)
{
    ListConnection connection("localhost", kConsolePort, 2s);
    // Nothing is answered, so GetList gives up. The late reply then goes out on the first socket,
    // which stays open, and GetList must connect anew to reach the second Serve.
    auto silent = Serve("");
    EXPECT_FALSE(connection.GetList("X", m_list));
    const std::unique_ptr<VSocket> first = silent.get();
    first->Send("1:\"late\"\nX -e 0\n\x04");

    const auto server = Serve("2:\"fresh\"\nX -e 0\n\x04");
    EXPECT_TRUE(connection.GetList("X", m_list));
    EXPECT_EQ(Listed(), "2=fresh ");
}

TEST_F(MenuLists, AClosedConsoleStopsTheConstruction)
{
    // The fixture's server listens on kConsolePort, not on this port.
    EXPECT_THROW(SysInterface("localhost", kDebugPort), SysInterfaceConnectException);
}

} // namespace
} // namespace sysif
