// Whole frames between the frame store and the logo files.
//
// A file has no header. It holds the lines from top to bottom, each as whole chunks of 256 pixels, exactly as the frame
// store has them. A pixel is a big-endian word with three 10-bit components in bits 29-20, 19-10 and 9-0.

#include "output/logo.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "output/OutputManager.h"
#include "settings/LogoSetting.h"
#include "util/Files.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <cstdio>

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kPixelsPerChunk = kFSChunkSize / kBytesPerPixel;

int ChunksPerLine(int width)
{
    return (width + kPixelsPerChunk - 1) / kPixelsPerChunk;
}

/// Moves the front panel's progress bar in steps of 5 percent as the lines go by.
class ProgressBar {
public:
    ProgressBar(const std::string& title, int lines) : m_step(static_cast<float>(lines - 1) / kSteps), m_next(m_step)
    {
        GetMenuManagerIF()->SendProgressBarTitle(title);
        GetMenuManagerIF()->SendProgressBarEvent(0);
    }

    void BeginLine(int line)
    {
        if (line < static_cast<int>(m_next))
            return;
        m_percent += 100 / kSteps;
        m_next += m_step;
        GetMenuManagerIF()->SendProgressBarEvent(m_percent);
    }

private:
    static constexpr int kSteps = 20;

    float m_step;
    float m_next;
    int m_percent = 0;
};

/// Calls `move(chunk address, first column)` for each chunk of a frame, up to the first failure, and ends the
/// processor's access to the frame store.
template <typename Move>
int TransferFrame(const std::string& title, int width, int height, const Move& move)
{
    ProgressBar progress(title, height);
    int status = eSUCCESS;
    for (int line = 0; line < height && status >= 0; ++line) {
        progress.BeginLine(line);
        for (int chunk = 0; chunk < ChunksPerLine(width) && status >= 0; ++chunk)
            status = move(line * kFSChunksPerLine + chunk, chunk * kPixelsPerChunk);
    }
    GetFPGA()->SetFSAccess(eFSAccess::Off, 0);
    return status;
}

/// Fills a bank with what `fill(data, first column)` gives for each chunk.
template <typename Fill>
int FillBank(int bank, const std::string& title, int width, int height, const Fill& fill)
{
    FPGA* fpga = GetFPGA();
    fpga->SetFSLineSize(width);
    FSChunk data{};
    const int status = TransferFrame(title, width, height, [&](int address, int column) {
        return fill(data, column) ? fpga->WriteFSChunk(address, data, bank) : eERR_FAILED;
    });
    fpga->SetFSLineSize(GetOutputManager()->GetGeometry(eOutputKey::Program).width);
    return status;
}

/// From black to white, and again every 1024 pixels.
bool FillWithGreyRamp(FSChunk& data, int firstColumn)
{
    constexpr uint32_t kComponentBits = 10;
    auto byte = data.begin();
    for (int column = firstColumn; column < firstColumn + kPixelsPerChunk; ++column) {
        const uint32_t level = column % (1U << kComponentBits);
        const uint32_t pixel = level << (2 * kComponentBits) | level << kComponentBits | level;
        for (const int shift : {24, 16, 8, 0})
            *byte++ = static_cast<uint8_t>(pixel >> shift);
    }
    return true;
}

} // namespace

uint64_t LOGO::GetFileSize(int width, int height)
{
    return static_cast<uint64_t>(height) * ChunksPerLine(width) * kFSChunkSize;
}

int LOGO::WriteMXRLogoImageToFile(int logo, AtomicFile& file)
{
    if (!file.Good()) {
        DebugPrintf(kLogGeneral, "Failed to open Logo%d.bin\n", logo);
        return eERR_FAILED;
    }
    printf("Logo%d opened with write\n", logo);

    const OutputGeometry output = GetOutputManager()->GetGeometry(eOutputKey::Program);
    FSChunk data{};
    return TransferFrame(StringPrintf("LOGO%d Saving...", logo), output.width, output.height,
                         [&](int address, int /*column*/) -> int {
                             if (const int status = GetFPGA()->ReadFSChunk(address, data, BankOf(logo)); status < 0)
                                 return status;
                             return file.Write(data.data(), data.size()) ? eSUCCESS : eERR_FAILED;
                         });
}

int LOGO::WriteMXRLogoFileToImage(int logo)
{
    File file(GetFileName(logo), File::Mode::Read);
    if (!file) {
        DebugPrintf(kLogGeneral, "Failed to open Logo%d.bin for read\n", logo);
        return eERR_FAILED;
    }

    const LogoSetting* settings = GetLogoSettings();
    const auto readChunk = [&file](FSChunk& data, int /*column*/) {
        return file.Read(data.data(), data.size()) == std::ssize(data);
    };
    const int status = FillBank(BankOf(logo), StringPrintf("LOGO%d loading...", logo), settings->GetLogoHSize(logo),
                                settings->GetLogoVSize(logo), readChunk);
    SetLogoLoaded(logo, status >= 0);
    return status;
}

int LOGO::WriteMXRTestLogoToImage(int logo)
{
    const OutputGeometry output = GetOutputManager()->GetGeometry(eOutputKey::Program);
    const int status = FillBank(BankOf(logo), "Load FS Test...", output.width, output.height, FillWithGreyRamp);
    if (status >= 0) {
        printf("Test Logo file%d written to frame store\n", logo);
        SetLogoLoaded(logo, true);
    }
    return status;
}
