#include "board/hdcp.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "board/HDCPBlanking.h"
#include "board/StatusBits.h"
#include "board/UnitIdentity.h"
#include "input/Input.h"
#include "input/InputManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/ResourceManager.h"
#include "output/Output.h"
#include "output/OutputManager.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

namespace {

constexpr Duration kInterval = 1s;

/// By input, from kFirstDviInput.
constexpr StatusBit kInputHdcp[] = {AInHDCP, BInHDCP, CInHDCP, DInHDCP};

/// No bit is set when the read fails.
uint16_t ReadStatus()
{
    uint16_t status = 0;
    GetFPGA()->GetHDCPStatus(&status);
    return status;
}

bool OutputBit(int output, StatusBit program, StatusBit preview)
{
    const uint16_t status = ReadStatus();
    return (output == kProgramOutput && program(status)) || (output == kPreviewOutput && preview(status));
}

bool HasHdcp(int input, uint16_t status)
{
    return IsDviInput(input) && kInputHdcp[input - kFirstDviInput](status);
}

bool ShowsVideo(int outputNumber)
{
    const Output* output = GetOutputManager()->GetOutput(outputNumber);
    return output && !output->ShowsTestPattern();
}

} // namespace

bool OutputConnected(int output)
{
    return OutputBit(output, ProgOutConnected, PvwOutConnected);
}

bool OutputHDCPCompliant(int output)
{
    return OutputBit(output, ProgOutHDCP, PvwOutHDCP);
}

bool HDCPDetected(int input)
{
    return HasHdcp(input, ReadStatus());
}

bool HDCPViolation()
{
    return OutMuted(ReadStatus());
}

HDCP* GetHDCP()
{
    static auto* const instance = new HDCP;
    return instance;
}

HDCP::HDCP() : m_thread("hdcp", [this] { EntryPoint(); })
{
}

void HDCP::SetTransInProgress(bool inProgress)
{
    // Waits for a decision that the thread has begun, which could otherwise replace the transition's own.
    const MutexGuard guard(m_mutex);
    m_transitionsInProgress += inProgress ? 1 : -1;
}

void HDCP::UpdateHDCP(int previewInput, eInputTypes previewType, int programInput, eInputTypes programType, bool take)
{
    if (!m_initializationComplete)
        return;
    const MutexGuard guard(m_mutex);
    Decide({previewInput, previewType}, {programInput, programType}, take);
}

void HDCP::EntryPoint()
{
    do {
        if (m_initializationComplete) {
            FollowSettings();
            CheckHDCPStatus();
        }
    } while (VThread::SleepFor(kInterval));
}

void HDCP::Stop()
{
    const MutexGuard guard(m_mutex);
    m_initializationComplete = false;
}

void HDCP::FollowSettings()
{
    const MutexGuard guard(m_mutex);
    // Asked again under the lock: the unit may have begun to restart since.
    if (!m_initializationComplete || m_transitionsInProgress > 0)
        return;
    const auto [preview, program] = SourcesOnAir();
    Decide(preview, program, false);
}

void HDCP::Prepare(const OnAirChange& coming)
{
    if (!m_initializationComplete)
        return;
    const MutexGuard guard(m_mutex);
    uint16_t status = 0;
    if (GetFPGA()->GetHDCPStatus(&status) != eSUCCESS)
        return;

    const auto [preview, program] = SourcesOnAir();
    const OnAirState leaving = StateOf(preview, program, false, status);
    OnAirState next = leaving;
    if (coming.previewInput) {
        const int input = *coming.previewInput;
        next.previewInputEncrypted =
            HasHdcp(input, status) &&
            (!coming.previewType || GetInputManager()->GetInput(input)->IsDVI(*coming.previewType));
    }
    if (coming.programInput)
        next.programInputEncrypted = HasHdcp(*coming.programInput, status);
    if (coming.previewShowsProgram)
        next.previewShowsProgram = *coming.previewShowsProgram;
    const auto decision = coming.previewType ? DecideBlanking(next, status) : DecideBlanking(leaving, next, status);
    if (decision)
        Apply(Either(*decision, m_inForce));
}

std::pair<HDCP::Source, HDCP::Source> HDCP::SourcesOnAir()
{
    const SystemSetting& settings = *GetSystemSettings();
    const InputSettingsIF& live = *GetInputSettingsIF();
    const ResourceManager& bookings = *GetResourceManager();
    return {{settings.GetPreviewInput(), live.GetType(bookings.GetPreviewVXPPort())},
            {settings.GetProgramInput(), live.GetType(bookings.GetProgramVXPPort())}};
}

void HDCP::Decide(Source preview, Source program, bool take)
{
    uint16_t status = 0;
    if (GetFPGA()->GetHDCPStatus(&status) != eSUCCESS)
        return;
    Apply(DecideBlanking(StateOf(preview, program, take, status), status));
}

OnAirState HDCP::StateOf(Source preview, Source program, bool take, uint16_t status)
{
    const auto encrypted = [status](Source source) {
        return HasHdcp(source.input, status) && GetInputManager()->GetInput(source.input)->IsDVI(source.type);
    };
    const SystemSetting& settings = *GetSystemSettings();
    return {.mode = settings.GetOutputDisplayMode(),
            .previewInputEncrypted = encrypted(preview),
            .programInputEncrypted = encrypted(program),
            .take = take,
            .takeKeepsPreview = settings.TakesAutomatically(),
            .previewShowsProgram = settings.PreviewShowsProgram(),
            .programShowsVideo = ShowsVideo(kProgramOutput),
            .previewShowsVideo = GetFPGA()->PreviewMezzInstalled() && ShowsVideo(kPreviewOutput)};
}

void HDCP::Apply(const std::optional<BlankingDecision>& decision)
{
    if (!decision) {
        ErrorPrintf("Invalid output display mode in UpdateHDCP\n");
        return;
    }
    m_inForce = *decision;
    GetFPGA()->SetHdcpBlacking(decision->previewProtected, decision->previewBlank, decision->programProtected,
                               decision->programBlank);
}

void HDCP::CheckHDCPStatus()
{
    uint16_t status = 0;
    if (GetFPGA()->GetHDCPStatus(&status) != eSUCCESS)
        return;

    const auto changed = static_cast<uint16_t>(status ^ m_lastSeenStatus);
    m_lastSeenStatus = status;
    if (ProgOutHDCP(changed) || PvwOutHDCP(changed) || AInHDCP(changed) || BInHDCP(changed) ||
        (!IsMXR_30X() && (CInHDCP(changed) || DInHDCP(changed))))
        GetMenuManagerIF()->SendMenuRefreshEvent();
}
