/*
 * Routes each output command to the program or preview output and answers other code's questions
 * about either. ProcessCmd holds the mutex while a command runs; the direct getters and
 * FactoryReset do not take it. The program output always exists, but the preview may be null, so
 * code that reaches it checks first.
 */
#include "output/OutputManager.h"

#include "board/FPGA.h"
#include "cmd/Command.h"
#include "util/SysPrint.h"
#include "video/OutputConnectors.h"
#include "video/VideoMisc.h"

OutputManager* GetOutputManager()
{
    // Built on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static auto* const instance = new OutputManager;
    return instance;
}

OutputManager::OutputManager() : m_program(std::make_unique<Output>(kProgramOutput))
{
    // Asked only once, here: m_preview stays null for the object's whole life if the mezzanine is
    // not reported now.
    if (GetFPGA()->PreviewMezzInstalled())
        m_preview = std::make_unique<Output>(kPreviewOutput);
}

int OutputManager::ProcessCmd(Command* cmd)
{
    const MutexGuard lock(m_mutex);
    if (!lock) {
        DebugPrintf(kLogGeneral, "eRetVal(%d)\n", eERR_FAILED);
        return eERR_MUTEX_GET;
    }

    // Concerns the board and not one output, so it is answered before -o is read.
    if (cmd->GetCommand() == eCMD_OSDISTAT)
        return HandleOSDISTAT(cmd);

    int connector = 0;
    Output* output = nullptr;
    // The split relies on the enum order: connectors up to eProgramAnalog are the program's, later
    // ones the preview's. A refused -o and an unfitted preview both leave output null, hence the
    // same parameter error.
    if (cmd->GetInt('o', connector, eProgramDVI, ePreviewAnalog))
        output = Find(connector <= eProgramAnalog ? eOutputKey::Program : eOutputKey::Preview);
    return output ? output->ProcessCmd(cmd) : cmd->Reply(eERR_CMD_PARAM_ERROR);
}

int OutputManager::HandleOSDISTAT(Command* cmd)
{
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -s %d", GetFPGA()->IsMXR3GBoard());
    return cmd->Reply(eSUCCESS);
}

int OutputManager::GetStartNum() const
{
    return eCMD_OUTPUT_FIRST;
}

int OutputManager::GetEndNum() const
{
    return eCMD_OUTPUT_LAST;
}

Output* OutputManager::GetOutput(int number) const
{
    if (number == kProgramOutput)
        return m_program.get();
    return number == kPreviewOutput ? m_preview.get() : nullptr;
}

Output* OutputManager::Find(eOutputKey key) const
{
    return key == eOutputKey::Program ? m_program.get() : m_preview.get();
}

int OutputManager::FactoryReset()
{
    // A failure of the program output does not keep the preview from being restored.
    FirstFailure result;
    result.Note(m_program->FactoryReset());
    if (m_preview)
        result.Note(m_preview->FactoryReset());
    return result.Status();
}

int OutputManager::GiveBackOwedSteps()
{
    // Unlike FactoryReset, stops at the first failure, leaving the preview untouched.
    if (const int status = m_program->GiveBackOwedSteps(); status < 0)
        return status;
    return m_preview ? m_preview->GiveBackOwedSteps() : eSUCCESS;
}

bool OutputManager::IsSetUp() const
{
    // An unfitted preview counts as set up.
    return m_program->IsSetUp() && (!m_preview || m_preview->IsSetUp());
}

int OutputManager::GetOutputActives(eOutputKey key, uint16_t* width, uint16_t* height) const
{
    const Output* output = Find(key);
    return output ? output->GetOutputActives(width, height) : eERR_FAILED;
}

int OutputManager::GetOutputAR(eOutputKey key, float* aspect) const
{
    const Output* output = Find(key);
    return output ? output->GetOutputAR(aspect) : eERR_FAILED;
}

int OutputManager::GetOutputVFreq(eOutputKey key, float* fieldRate) const
{
    const Output* output = Find(key);
    return output ? output->GetOutputVFreq(fieldRate) : eERR_FAILED;
}

int OutputManager::GetOutputPixelClock(eOutputKey key, float* clockMHz) const
{
    const Output* output = Find(key);
    return output ? output->GetOutputPixelClock(clockMHz) : eERR_FAILED;
}

OutputGeometry OutputManager::GetGeometry(eOutputKey key) const
{
    const Output* output = Find(key);
    return output ? output->GetGeometry() : OutputGeometry{};
}

uint16_t OutputManager::SecondsToFrames(float seconds) const
{
    // Zero is what the conversion gets while the program has no format, since the getter then
    // stores nothing.
    float fieldRate = 0;
    m_program->GetOutputVFreq(&fieldRate);
    return SecondsToOutputFrames(seconds, fieldRate);
}
