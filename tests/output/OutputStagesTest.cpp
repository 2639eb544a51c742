// What commands leave in the FPGA's write-only memories, which no register read can show.

#include "Menu/sysif/Reply.h"
#include "app/Application.h"
#include "board/FPGA.h"
#include "output/GammaTable.h"
#include "platform/VThread.h"
#include "sim/SimulatedUnit.h"
#include "support/BoardTest.h"
#include "support/Connection.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using sysif::SendReceive;
using testing::ElementsAre;
using testing::ElementsAreArray;

/// The whole application in the test's process, with input 5 on program and 6 on preview.
class OutputStages : public BoardTest {
protected:
    void SetUp() override
    {
        Bench("plug 5 dvi 1280x720p @60");
        Bench("plug 6 dvi 1920x1080p @60");
        VThread("main", [] { RunApplication(); }).Detach();
        ASSERT_TRUE(Eventually([] { return StatusOf(SendReceive("OSDISTAT")) == 0; }));
        Ok({"ISEL -i 5", "TAKE", "ISEL -i 6"});
    }

    static void Ok(std::initializer_list<std::string> lines)
    {
        for (const std::string& line : lines)
            EXPECT_EQ(StatusOf(SendReceive(line)), 0) << line;
    }

    const sim::OutputStages& Stages() { return Hardware().board.Outputs(); }
    std::vector<std::string> Labels() { return {Stages().Label(1), Stages().Label(2)}; }

    /// Column and line of the first label, then of the second.
    static std::vector<int> LabelPositions()
    {
        std::vector<int> values;
        for (const int address : {0x1248, 0x124C, 0x124A, 0x124E}) {
            uint16_t value = 0;
            EXPECT_EQ(GetFPGA()->DebugRead(address, &value), 0);
            values.push_back(value);
        }
        return values;
    }
};

TEST_F(OutputStages, TheGammaTableIsLoadedAtStartUpAndByCommand)
{
    EXPECT_THAT(Stages().GammaTable(), ElementsAreArray(MakeGammaTable(1.33f)));
    Ok({"OGM -o 1 -g 2.2"});
    EXPECT_THAT(Stages().GammaTable(), ElementsAreArray(MakeGammaTable(2.2f)));

    // A table that the bus refused is written once it answers, and the last one asked for.
    Bench("fault spi on");
    for (const char* line : {"OGM -o 1 -g 1.5", "OGM -o 1 -g 2.8"})
        EXPECT_LT(StatusOf(SendReceive(line)), 0) << line;
    Bench("fault spi off");
    const GammaTable asked = MakeGammaTable(2.8f);
    EXPECT_TRUE(Eventually([&] { return std::ranges::equal(Stages().GammaTable(), asked); }));
}

TEST_F(OutputStages, LabelsNameWhatTheNextTakeBrings)
{
    Ok({"ORES -o 3 -f \"1920x1080p @60\"", "PIPUNIT -m 0", "OUTMODE -m 2"});
    EXPECT_THAT(Labels(), ElementsAre("Input 6 ", "Input 5 "));

    // Two windows in one place: the first label moves up by a line.
    Ok({"PIPVSIZE -p 1 -h 50 -l", "PIPVPOS -p 1 -o 0", "PIPVSIZE -p 2 -h 50 -l", "PIPVPOS -p 2 -o 0"});
    EXPECT_THAT(LabelPositions(), ElementsAre(799, 728, 799, 768));

    Ok({"PIPISEL -p 2 -i 9"});
    EXPECT_THAT(Labels(), ElementsAre("Input 6 ", "SDI "));
    EXPECT_THAT(LabelPositions(), ElementsAre(799, 728, 871, 768));

    Ok({"PIPISEL -p 0 -i 10"});
    EXPECT_THAT(Labels(), ElementsAre("INVALID SOURCE ", "INVALID SOURCE "));
    Ok({"PIPISEL -p 1 -i 10"});
    EXPECT_THAT(Labels(), ElementsAre("Input 6 ", "Input 5 "));
}

} // namespace
