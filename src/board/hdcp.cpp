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
    const auto [preview, program] = SourcesOnAir();
    uint16_t status = 0;
    if (GetFPGA()->GetHDCPStatus(&status) != eSUCCESS) {
        OweFor({preview.input, program.input, coming.previewInput, coming.programInput});
        return;
    }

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

int HDCP::DecideOwed()
{
    if (!m_initializationComplete)
        return eSUCCESS;
    const MutexGuard guard(m_mutex);
    if (m_owed != Owed::Decision)
        return eSUCCESS;
    const auto [preview, program] = SourcesOnAir();
    return Decide(preview, program, false);
}

void HDCP::GivenBack()
{
    if (!m_initializationComplete)
        return;
    const MutexGuard guard(m_mutex);
    if (m_owed != Owed::GiveBack)
        return;
    m_owed = Owed::Nothing;
    // A transition decides for its result when it ends.
    if (m_transitionsInProgress == 0) {
        const auto [preview, program] = SourcesOnAir();
        Decide(preview, program, false);
    }
}

void HDCP::HoldForARefusedChange(std::initializer_list<std::optional<int>> inputs)
{
    if (!m_initializationComplete)
        return;
    const MutexGuard guard(m_mutex);
    if (m_owed == Owed::Nothing)
        m_owed = Owed::GiveBack;
    NoteOwedInputs(inputs);
    // What the refused step left may show at once. Where the status cannot be read, the next decision that can blanks
    // for them.
    uint16_t status = 0;
    if (GetFPGA()->GetHDCPStatus(&status) != eSUCCESS)
        return;
    const auto [preview, program] = SourcesOnAir();
    Apply(Either(m_inForce, ForOwedInputs(StateOf(preview, program, false, status), status)));
}

std::pair<HDCP::Source, HDCP::Source> HDCP::SourcesOnAir()
{
    const SystemSetting& settings = *GetSystemSettings();
    const InputSettingsIF& live = *GetInputSettingsIF();
    const ResourceManager& bookings = *GetResourceManager();
    return {{settings.GetPreviewInput(), live.GetType(bookings.GetPreviewVXPPort())},
            {settings.GetProgramInput(), live.GetType(bookings.GetProgramVXPPort())}};
}

int HDCP::Decide(Source preview, Source program, bool take)
{
    uint16_t status = 0;
    if (const int read = GetFPGA()->GetHDCPStatus(&status); read != eSUCCESS) {
        OweFor({preview.input, program.input});
        return read;
    }
    const OnAirState state = StateOf(preview, program, take, status);
    auto decision = DecideBlanking(state, status);
    // The hardware may still show what the change that it cut short was to replace, or any picture on its way.
    if (decision && m_owed != Owed::Nothing) {
        decision = Either(Either(*decision, m_inForce), ForOwedInputs(state, status));
        m_owed = Owed::GiveBack;
        m_owedInputs.reset();
    }
    return Apply(decision);
}

void HDCP::OweFor(std::initializer_list<std::optional<int>> inputs)
{
    m_owed = Owed::Decision;
    NoteOwedInputs(inputs);
}

void HDCP::NoteOwedInputs(std::initializer_list<std::optional<int>> inputs)
{
    for (const std::optional<int>& input : inputs) {
        if (input && IsInputNumber(*input))
            m_owedInputs.set(static_cast<size_t>(*input));
    }
}

BlankingDecision HDCP::ForOwedInputs(const OnAirState& state, uint16_t status) const
{
    bool any = false;
    for (int input = kFirstDviInput; input <= kLastDviInput; ++input)
        any = any || (m_owedInputs.test(static_cast<size_t>(input)) && HasHdcp(input, status));
    // In matrix mode each output is judged for its own source alone.
    OnAirState everywhere = state;
    everywhere.mode = eOutMode::Matrix;
    everywhere.previewInputEncrypted = any;
    everywhere.programInputEncrypted = any;
    return DecideBlanking(everywhere, status).value_or(BlankingDecision{});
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

int HDCP::Apply(const std::optional<BlankingDecision>& decision)
{
    if (!decision) {
        ErrorPrintf("Invalid output display mode in UpdateHDCP\n");
        return eSUCCESS;
    }
    m_inForce = *decision;
    const int status = GetFPGA()->SetHdcpBlacking(decision->previewProtected, decision->previewBlank,
                                                  decision->programProtected, decision->programBlank);
    if (status != eSUCCESS)
        m_owed = Owed::Decision; // what it blanks is in force, and so held when the next one can be written
    return status;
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
