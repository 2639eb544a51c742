// The engineering commands that run the self-tests.

#include "system/CmdsDebug.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "board/Gpio.h"
#include "board/diag.h"
#include "board/fs_test.h"
#include "cmd/Command.h"
#include "inputvideo/ResourceManager.h"
#include "output/logo.h"
#include "platform/File.h"
#include "settings/SystemSetting.h"
#include "system/FpgaVersion.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "video/VideoMisc.h"

#include <cstdio>

namespace {

struct TestGroup {
    const char* title;
    int (*run)(File&);
};

constexpr TestGroup kTestGroups[] = {
    {"Clock Tests\n", TestSystemClocks},
    {"I2C Tests\n", TestI2C},
    {"SPI Tests\n", TestSPI},
    {"DDR Tests\n", TestDDR},
};

std::string ReportPath()
{
    return GetDiagPath() + "diag.log";
}

File OpenReport()
{
    if (File report(ReportPath(), File::Mode::Write); report)
        return report;

    DebugPrintf(kLogGeneral, "Creating diag.log\n");
    File report(ReportPath(), File::Mode::Append);
    if (!report)
        DebugPrintf(kLogGeneral, "Failed to open diag.log\n");
    return report;
}

void WriteAndPrint(File& report, const std::string& text)
{
    report.Write(text);
    std::fputs(text.c_str(), stdout);
}

std::string HeaderLine(const char* label, const std::string& value)
{
    return StringPrintf("%-20s:%s\n", label, value.c_str());
}

void WriteHeader(File& report)
{
    FPGA* fpga = GetFPGA();
    const auto line = [&report](const char* label, const std::string& value) {
        WriteAndPrint(report, HeaderLine(label, value));
    };

    line("Software Version", SystemSetting::GetSWVerStr());
    line("Main Board Fab", std::to_string(GetBoardFab()));
    line("Main Board Assembly", std::to_string(GetBoardAssy()));
    line("LX25 FPGA Version", FpgaVersionText(&FPGA::ReadLX25FPGAVersion));
    line("S250 FPGA Version", FpgaVersionText(&FPGA::ReadS250FPGAVersion));
    if (fpga->IsMXR3GBoard())
        report.Write(HeaderLine("S200 FPGA Version", FpgaVersionText(&FPGA::ReadS200FPGAVersion)));

    if (fpga->PreviewMezzInstalled()) {
        line("Mezzanine Fab", std::to_string(fpga->GetMezzFab()));
        line("Mezzanine Assembly", std::to_string(fpga->GetMezzAssy()));
        line("LX15 FPGA Ver", FpgaVersionText(&FPGA::ReadLX15FPGAVersion));
    } else {
        line("Mezzanine", "N/A");
    }
}

int RunTests(Command* cmd)
{
    File report = OpenReport();
    if (!report)
        return eERR_FAILED;

    const bool quiet = cmd->OptionPresent('f');
    if (!quiet) {
        cmd->SendString("Starting DIAG tests.\nOutput disabled up to\n1 minute during test.\n");
        cmd->Flush();
    }

    WriteHeader(report);
    bool passed = true;
    for (const TestGroup& group : kTestGroups) {
        WriteAndPrint(report, group.title);
        if (group.run(report) < 0)
            passed = false;
    }

    const std::string result = StringPrintf("Test              :%s\n", passed ? "PASS" : "FAIL");
    printf("%s\n", result.c_str());
    if (!quiet)
        cmd->SendString(result);
    return passed ? eSUCCESS : eERR_FAILED;
}

int CutToBlack(int output, bool black)
{
    return GetFPGA()->FadeToBlackOnOutput(output, black, kCut, false);
}

void BlackOutOutputs()
{
    CutToBlack(kProgramOutput, true);
    if (GetFPGA()->PreviewMezzInstalled())
        CutToBlack(kPreviewOutput, true);
}

/// Brings back each output that was not black for a reason of its own: a black program, the preview output of PIP
/// mode. A flat frame is the picture of a source that has gone, and on air when it returns. An output that the bus did
/// not bring back comes back with the input monitor's next pass, and the failure is reported.
int RestoreOutputs()
{
    FirstFailure result;
    if (!GetResourceManager()->GetBlackMode())
        result.Note(CutToBlack(kProgramOutput, false));

    if (GetFPGA()->PreviewMezzInstalled() && !GetSystemSettings()->IsPipMode())
        result.Note(CutToBlack(kPreviewOutput, false));
    return result.Status();
}

} // namespace

int CmdsDebug::HandleDIAG(Command* cmd)
{
    BlackOutOutputs();
    FirstFailure result;
    result.Note(RunTests(cmd));

    // The memory test has overwritten the logos in the frame store.
    LOGO* logos = GetLOGO();
    logos->InvalidateLoadedLogos();
    if (logos->AnyValidSavedLogos())
        logos->LoadLogos();
    GetMenuManagerIF()->SendProgressBarEvent(kProgressDone);

    result.Note(RestoreOutputs());
    return cmd->Reply(result.Status());
}

int CmdsDebug::HandleDIAGD(Command* cmd)
{
    return cmd->Reply(cmd->SendFile(ReportPath()));
}

int CmdsDebug::HandleTESTFS(Command* cmd)
{
    const int status = fs_test();
    GetMenuManagerIF()->SendProgressBarEvent(kProgressDone);
    return cmd->Reply(status == eSUCCESS ? eSUCCESS : eERR_FAILED);
}
