/*
 * Follows the table of bookings through selections and takes on a simulated board. Select and Take
 * play the user's two moves: the first pends and routes an input on the preview's destination and
 * on the mezzanine, the second swaps the roles, and both keep the inputs in the system settings in
 * step. Table then turns the bookings into short rows to compare and has the resource manager
 * check itself each time.
 */
#include "inputvideo/ResourceManager.h"

#include "settings/SystemSetting.h"
#include "support/BoardTest.h"
#include "util/Text.h"

#include <gmock/gmock.h>

using enum eDest_tag;
using testing::ElementsAre;

namespace {

class Bookings : public BoardTest {
protected:
    using BoardTest::BoardTest;

    void Select(int input)
    {
        const eDest_tag dest = m_table.GetPreviewVXPPort();
        for (const eDest_tag each : {dest, Mezz}) {
            m_table.PendDest(input, each);
            m_table.Route(input, each);
        }
        GetSystemSettings()->SetPreviewInput(input);
    }

    void Take()
    {
        SystemSetting* settings = GetSystemSettings();
        // Read before the take, because the program input is overwritten below. An ordinary take
        // makes it the next preview; after an automatic one the preview input stays as it is.
        const int outgoing = settings->GetProgramInput();
        m_table.TakeVXP();
        settings->SetProgramInput(settings->GetPreviewInput());
        if (!settings->TakesAutomatically())
            settings->SetPreviewInput(outgoing);
    }

    /// Every booking, as in "A:1 program a": destination, input, status and path.
    std::vector<std::string> Table() const
    {
        constexpr const char* kStatuses[] = {"free", "pended", "preview", "program"};
        std::vector<std::string> rows;
        for (const eDest_tag dest : {A, B, Mezz}) {
            for (int input = kFirstInput; input <= kInputCount; ++input) {
                const int status = ToInt(m_table.GetStatus(input, dest));
                const int path = ToInt(m_table.GetPath(input, dest));
                // A row is left out only if status and path are both zero. The mezzanine has a
                // status but no path, hence the dash in "M:3 preview -".
                if (status != 0 || path != 0)
                    rows.push_back(
                        StringPrintf("%c:%d %s %c", "ABM"[ToInt(dest)], input, kStatuses[status], "-ab"[path]));
            }
        }
        EXPECT_TRUE(m_table.Check());
        return rows;
    }

    ResourceManager& m_table = *GetResourceManager();
};

class BookingsWithoutMezzanine : public Bookings {
protected:
    BookingsWithoutMezzanine() : Bookings(sim::Model::Mxr501) {}
};

} // namespace

TEST_F(Bookings, ThePreviewTakesTheDestinationAndPathThatTheProgramLeaves)
{
    Select(1);
    Take();
    Select(2);
    // Input 2 was never taken, so this selection drops it from B and from the mezzanine.
    Select(3);
    EXPECT_THAT(Table(), ElementsAre("A:1 program a", "B:3 preview b", "M:3 preview -"));
    Take();
    EXPECT_THAT(Table(), ElementsAre("A:1 preview a", "B:3 program b", "M:1 preview -"));
    Select(4);
    EXPECT_THAT(Table(), ElementsAre("A:4 preview a", "B:3 program b", "M:4 preview -"));
    EXPECT_EQ(m_table.GetProgramVXPPort(), B);
    EXPECT_NE(m_table.GetADC(4, A), m_table.GetADC(3, B));
}

TEST_F(Bookings, AnAutomaticTakeLeavesTheNewInputOnBothSides)
{
    Select(1);
    Take();
    GetSystemSettings()->SetLockoutMode(eLockoutMode::Executive);
    Select(2);
    Take();
    EXPECT_THAT(Table(), ElementsAre("A:2 preview a", "B:2 program b", "M:2 preview -"));
}

TEST_F(Bookings, EachWindowKeepsItsRoleAndItsPath)
{
    Select(1);
    Take();
    Select(2);
    m_table.pendPipDest(3, A, ePipSelect::Pip2);
    m_table.routePip(3, A, ePipSelect::Pip2);
    m_table.pendPipDest(4, B, ePipSelect::Pip1);
    m_table.routePip(4, B, ePipSelect::Pip1);
    // Each new input takes over the role and the path of the one that it replaces, 3 from 1 on A
    // and 4 from 2 on B. The mezzanine is not touched and keeps input 2.
    EXPECT_THAT(Table(), ElementsAre("A:3 program a", "B:4 preview b", "M:2 preview -"));
}

TEST_F(Bookings, AnInputOnBothSidesIsAdjustedAndMirroredOnOne)
{
    Select(1);
    Take();
    Select(1);
    EXPECT_THAT(m_table.GetDestsByAdjustOn(1), ElementsAre(B));
    GetSystemSettings()->SetAdjustSelect(eAdjustSelect::Program);
    EXPECT_THAT(m_table.GetDestsByAdjustOn(1), ElementsAre(A));

    EXPECT_TRUE(m_table.AllowMezzVXPUpdate(1, B));
    EXPECT_FALSE(m_table.AllowMezzVXPUpdate(1, A));
    GetSystemSettings()->SetPreviewSource(ePreviewSource::Program);
    EXPECT_FALSE(m_table.AllowMezzVXPUpdate(1, B));
}

TEST_F(BookingsWithoutMezzanine, AnInputOnBothSidesIsAdjustedOnBoth)
{
    Select(1);
    Take();
    Select(1);
    EXPECT_THAT(m_table.GetDestsByAdjustOn(1), ElementsAre(A, B));
    EXPECT_FALSE(m_table.AllowMezzVXPUpdate(1, B));
}

TEST_F(Bookings, NumbersOutsideTheTableChangeNothing)
{
    m_table.PendDest(1, A);
    // 0 and 11 lie just outside the table, one at each end.
    for (const int input : {0, 11, -1}) {
        m_table.PendDest(input, A);
        m_table.Route(input, A);
        EXPECT_EQ(m_table.GetStatus(input, A), tag_eDestStatus::Free);
    }
    m_table.PendDest(2, Undefined);
    EXPECT_EQ(m_table.GetPath(2, Undefined), ePath_tag::Undefined);
    EXPECT_THAT(Table(), ElementsAre("A:1 pended a"));

    // One pended destination passes the check, as Table has just shown; a second one beside it
    // does not.
    m_table.PendDest(2, B);
    EXPECT_FALSE(m_table.Check());
}
