/*
 * Writes, saves and loads logos on a simulated board and watches two things: the pixels that can
 * be read back from the FPGA, and the progress events sent to the menu. The fixture plays the
 * menu's end of the local socket, and each call of Progress uses up the events so far, so a test
 * sees only what its own last step caused.
 */
#include "Menu/client/MenuEvents.h"
#include "board/FPGA.h"
#include "inputvideo/InputSettingsIF.h"
#include "output/OutputManager.h"
#include "output/logo.h"
#include "platform/VSocket.h"
#include "support/BoardTest.h"
#include "util/Paths.h"

namespace {

/// What the menu gets for one whole transfer.
std::string ProgressOf(const std::string& title)
{
    std::string events = " [" + title + ']';
    for (int percent = 0; percent <= 100; percent += 5)
        events += ' ' + std::to_string(percent);
    return events;
}

class LogoStore : public BoardTest {
protected:
    void SetUp() override
    {
        VerifyFileSystemPaths();
        GetInputSettingsIF();
        ASSERT_EQ(GetOutputManager()->GetOutput(kProgramOutput)->SetORes("1920x1080p @60"), 0);
        Progress(); // of the logos that the change of format judged and loaded
    }

    /// The progress events since the last call: titles in brackets, and values.
    std::string Progress()
    {
        if (!m_menu)
            m_menu = m_menuSocket.Accept();
        // Without this the loop would wait for another event instead of ending when none is left.
        m_menu->SetNonBlockingMode(true);

        std::string events;
        for (uint8_t event[kEventSize]; m_menu->Receive(event, sizeof event) > 0;) {
            if (event[1] == FRONT_PANEL_PROGRESS_EVENT) {
                events += ' ' + std::to_string(event[2]);
            } else if (event[1] == FRONT_PANEL_PROGRESS_TITLE_EVENT) {
                // The title's text follows its event, with the length in byte 2. It must be read
                // here, or its letters would be taken for the next events.
                std::string title(event[2], '\0');
                m_menu->Receive(title.data(), title.size());
                events += " [" + title + ']';
            }
        }
        return events;
    }

    static uint32_t Pixel(int bank, int line, int column)
    {
        FSChunk chunk{};
        // A chunk holds 256 pixels of four bytes: column 1025 is in chunk 4 of its line, at byte
        // 4.
        EXPECT_EQ(GetFPGA()->ReadFSChunk(line * kFSChunksPerLine + column / 256, chunk, bank), 0);
        const uint8_t* bytes = &chunk[column % 256 * sizeof(uint32_t)];
        return uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    }

private:
    VSocketServerLocal m_menuSocket{kMenuSocketPath, 1};
    std::unique_ptr<VSocket> m_menu;
};

TEST_F(LogoStore, TheTestImageIsARampThatStartsAgainEvery1024Pixels)
{
    ASSERT_EQ(GetLOGO()->WriteMXRTestLogoToImage(2), 0);
    EXPECT_EQ(Progress(), ProgressOf("Load FS Test..."));

    // Each pixel holds the ramp's value three times, in ten bits each. Column 1025 has wrapped to
    // 1, and 1 << 20 | 1 << 10 | 1 is 0x00100401.
    for (const int line : {0, 1079}) {
        EXPECT_EQ(Pixel(1, line, 0), 0U);
        EXPECT_EQ(Pixel(1, line, 1023), 0x3FFFFFFFU);
        EXPECT_EQ(Pixel(1, line, 1025), 0x00100401U);
    }
    EXPECT_TRUE(GetLOGO()->GetLogoLoaded(2));
    EXPECT_FALSE(GetLOGO()->GetSavedLogo(2));
}

TEST_F(LogoStore, TransfersReportTheirProgressInTwentySteps)
{
    LOGO empty;
    ASSERT_EQ(empty.SaveLogo(1), 0);
    ASSERT_EQ(empty.SaveLogo(3), 0);
    EXPECT_EQ(Progress(), ProgressOf("LOGO1 Saving...") + ProgressOf("LOGO3 Saving..."));

    // As at the next start.
    LOGO store;
    EXPECT_EQ(Progress(),
              " [Loading 2 LOGOs...] 0" + ProgressOf("LOGO1 loading...") + ProgressOf("LOGO3 loading...") + " 101");

    // The constructor has already loaded both logos, so nothing is transferred again.
    EXPECT_EQ(store.LoadLogos(), 0);
    EXPECT_EQ(Progress(), "");
}

} // namespace
