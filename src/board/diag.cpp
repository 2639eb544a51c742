#include "board/diag.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/CDCE706Driver.h"
#include "board/FPGA.h"
#include "board/fs_test.h"
#include "devices/AD9984.h"
#include "devices/Decoder.h"
#include "devices/GF9450.h"
#include "devices/GS2961.h"
#include "devices/GS2962.h"
#include "inputvideo/ResourceManager.h"
#include "output/Output.h"
#include "output/OutputManager.h"
#include "platform/File.h"
#include "util/Text.h"
#include "video/VideoFormat.h"

#include <cstdio>

namespace {

constexpr int kProcessorTimeoutMs = 1000;

/// Writes the lines of a group, and keeps its verdict.
class TestGroup {
public:
    explicit TestGroup(File& file) : m_file(file) {}

    /// A device that is not there is not tested.
    template <typename Test>
    void Run(const char* name, Test test, bool applicable = true)
    {
        if (applicable)
            WriteResult(m_file, name, Note(test()) < 0 ? "FAIL" : "PASS");
        else
            WriteResult(m_file, name, "N/A");
    }

    /// For a test without a line.
    int Note(int status) { return m_result.Note(status); }

    int Status() const { return m_result.Status() == eSUCCESS ? eSUCCESS : eERR_FAILED; }

private:
    File& m_file;
    FirstFailure m_result;
};

/// Only then does the counter see the format's pixel clock.
bool IsProgressive(int outputNumber)
{
    const Output* output = GetOutputManager()->GetOutput(outputNumber);
    return output && VideoFormat(output->GetORes()).FormatGetInterlaced() == kScanProgressive;
}

int TestProcessor(int number)
{
    GF9450* processor = GetGF9450(number);
    return processor ? processor->WaitVXPReady(kProcessorTimeoutMs) : eERR_MISSING_OBJECT;
}

} // namespace

void WriteResult(File& file, const char* name, const char* result)
{
    const std::string line = StringPrintf("  %-18s:%s\n", name, result);
    file.Write(line);
    fputs(line.c_str(), stdout);
}

int TestSystemClocks(File& file)
{
    FPGA& fpga = *GetFPGA();
    const auto mainClock = [&] { return fpga.TestClocks(); };
    const auto mezzanineClock = [&] { return fpga.TestMezzClocks(); };

    TestGroup group(file);
    group.Run("VXP Output", mainClock, IsProgressive(kProgramOutput));
    group.Run("Mezzanine", mezzanineClock, fpga.PreviewMezzInstalled() && IsProgressive(kPreviewOutput));
    return group.Status();
}

int TestI2C(File& file)
{
    TestGroup group(file);
    group.Run("ClockGen", TestClockGenerator);
    group.Run("Decoder", TestDecoderI2C);
    group.Run("ADC", TestADCI2C);
    group.Note(TestHDCPI2C(file));
    group.Note(TestFrontPanelI2C());
    return group.Status();
}

int TestSPI(File& file)
{
    const bool board3G = GetFPGA()->IsMXR3GBoard();
    const bool mezzanine = GetFPGA()->PreviewMezzInstalled();

    TestGroup group(file);
    group.Run("Virtex LX25 FPGA", TestVirtexLX25FPGASPI);
    group.Run("Spartan S250 FPGA", TestSpartanS250FPGASPI);
    group.Run("Spartan S200 FPGA", TestSpartanS200FPGASPI, board3G);
    group.Run("Virtex LX15 FPGA", TestVirtexLX15FPGASPI, mezzanine);
    group.Run("HDCP", TestHDCPSPI);
    group.Run("Front Panel", TestFrontPanelSPI);
    group.Run("VXP", TestVXPSPI);
    group.Run("Mezzanine VXP", TestMezzVXPSPI, mezzanine);
    group.Run("GS2961", TestGS2961SPI, board3G);
    group.Run("GS2962", TestGS2962SPI, board3G);
    return group.Status();
}

int TestDDR(File& file)
{
    TestGroup group(file);
    group.Run("DDR", fs_test);
    return group.Status();
}

int TestHDCPI2C(File& file)
{
    FPGA& fpga = *GetFPGA();
    TestGroup group(file);
    uint16_t word1 = 0;
    uint16_t word2 = 0;
    group.Note(fpga.TestHDCP(&word1, &word2));

    const struct {
        const char* name;
        uint16_t word;
        int bit;
        bool fitted;
    } links[] = {
        {"DVI A receiver", word1, 0, true},
        {"DVI B receiver", word1, 1, true},
        {"DVI C receiver", word2, 0, fpga.MXR50X_Unit()},
        {"DVI D receiver", word2, 1, fpga.MXR50X_Unit()},
        {"EDID A receiver", word1, 2, true},
        {"EDID B receiver", word1, 3, true},
        {"EDID C receiver", word2, 2, true},
        {"EDID D receiver", word2, 3, true},
        {"DVI TX", word1, 4, true},
        {"Preview DVI TX", word1, 5, fpga.PreviewMezzInstalled()},
        {"Analog 1 EDID RX", word1, 8, true},
        {"Analog 2 EDID RX", word1, 9, true},
        {"Analog 3 EDID RX", word1, 10, true},
        {"Analog 4 EDID RX", word1, 11, true},
    };
    for (const auto& link : links) {
        const auto answered = [&link] { return (link.word >> link.bit & 1) != 0 ? eSUCCESS : eERR_FAILED; };
        group.Run(link.name, answered, link.fitted);
    }
    return group.Status();
}

int TestClockGenerator()
{
    return GetCDCE706()->TestI2C();
}

int TestDecoderI2C()
{
    const int status = GetResourceManager()->GetDecoder(ePath_tag::A)->TestI2C();
    return status == eSUCCESS ? GetResourceManager()->GetDecoder(ePath_tag::B)->TestI2C() : status;
}

int TestADCI2C()
{
    const int status = GetResourceManager()->GetADC(ePath_tag::A)->TestI2C();
    return status == eSUCCESS ? GetResourceManager()->GetADC(ePath_tag::B)->TestI2C() : status;
}

// The panel's controller has one self-test for both of its buses. That it answers is what counts.
int TestFrontPanelI2C()
{
    return TestFrontPanelSPI();
}

int TestFrontPanelSPI()
{
    uint8_t result = 0;
    return GetMenuManagerIF()->FrontPanelDiag(result);
}

int TestVirtexLX25FPGASPI()
{
    return GetFPGA()->TestVirtexLX25SPI();
}

int TestSpartanS250FPGASPI()
{
    return GetFPGA()->TestSpartanS250SPI();
}

int TestSpartanS200FPGASPI()
{
    return GetFPGA()->TestSpartanS200SPI();
}

int TestVirtexLX15FPGASPI()
{
    return GetFPGA()->TestVirtexLX15SPI();
}

int TestHDCPSPI()
{
    return GetFPGA()->TestHDCPSPI();
}

int TestVXPSPI()
{
    return TestProcessor(kMainVXP);
}

int TestMezzVXPSPI()
{
    return TestProcessor(kMezzVXP);
}

int TestGS2961SPI()
{
    int type = 0;
    return GetGS2961()->GetSDIType(type);
}

int TestGS2962SPI()
{
    uint16_t standard = 0;
    return GetGS2962()->GetDetectedVideoStandard(standard);
}
