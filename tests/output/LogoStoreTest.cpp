#include "board/FPGA.h"
#include "inputvideo/InputSettingsIF.h"
#include "output/OutputManager.h"
#include "output/logo.h"
#include "support/BoardTest.h"

namespace {

class LogoStore : public BoardTest {
protected:
    static uint32_t Pixel(int bank, int line, int column)
    {
        FSChunk chunk{};
        EXPECT_EQ(GetFPGA()->ReadFSChunk(line * kFSChunksPerLine + column / 256, chunk, bank), 0);
        const uint8_t* bytes = &chunk[column % 256 * sizeof(uint32_t)];
        return uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    }
};

TEST_F(LogoStore, TheTestImageIsARampThatStartsAgainEvery1024Pixels)
{
    GetInputSettingsIF();
    ASSERT_EQ(GetOutputManager()->GetOutput(kProgramOutput)->SetORes("1920x1080p @60"), 0);
    ASSERT_EQ(GetLOGO()->WriteMXRTestLogoToImage(2), 0);

    for (const int line : {0, 1079}) {
        EXPECT_EQ(Pixel(1, line, 0), 0U);
        EXPECT_EQ(Pixel(1, line, 1023), 0x3FFFFFFFU);
        EXPECT_EQ(Pixel(1, line, 1025), 0x00100401U);
    }
    EXPECT_TRUE(GetLOGO()->GetLogoLoaded(2));
    EXPECT_FALSE(GetLOGO()->GetSavedLogo(2));
}

} // namespace
