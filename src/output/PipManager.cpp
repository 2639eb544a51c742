/*
 * Creates the one shared manager of the PIP windows, loads their stored geometry and dispatches
 * the PIP commands. A command is looked up in a table by its number and its handler runs with the
 * manager's mutex held. The small lookups below tie each window to its record, input and
 * destination, and the geometry, outline and take code builds on them.
 */
#include "output/PipManager.h"

#include "cmd/Command.h"
#include "inputvideo/ResourceManager.h"
#include "settings/PipSetting.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

PipManager* getPipManager()
{
    // Built by the first call, which also runs init(), so the program output's geometry must be
    // known by then. It is not deleted.
    static auto* const instance = new PipManager;
    return instance;
}

PipManager::PipManager() : m_configs(std::make_unique<PipSetting>())
{
    init();
}

PipManager::~PipManager() = default;

void PipManager::init()
{
    const SystemSetting* settings = GetSystemSettings();
    for (const ePipSelect pip : kWindows) {
        // Goes through setPipPercent() so that the pixel values are filled in along with the
        // percentages.
        setPipPercent(pip, {.hSize = settings->GetPipHSizePercent(ToInt(pip)),
                            .vSize = settings->GetPipVSizePercent(ToInt(pip)),
                            .hPos = settings->GetPipHPosPercent(ToInt(pip)),
                            .vPos = settings->GetPipVPosPercent(ToInt(pip))});
    }
}

int PipManager::ProcessCmd(Command* cmd)
{
    struct Handler {
        int id;
        int (PipManager::*run)(Command*);
    };
    static constexpr Handler kHandlers[] = {
        {eCMD_PIPISEL, &PipManager::handlePIPISEL}, {eCMD_PIPHSIZE, &PipManager::handlePIPHSIZE},
        {eCMD_PIPHPOS, &PipManager::handlePIPHPOS}, {eCMD_PIPVSIZE, &PipManager::handlePIPVSIZE},
        {eCMD_PIPVPOS, &PipManager::handlePIPVPOS}, {eCMD_PIPFULL, &PipManager::handlePIPFULL},
        {eCMD_PIPRST, &PipManager::handlePIPRST},   {eCMD_PENDPIP, &PipManager::handlePENDPIP},
        {eCMD_PIPSTAT, &PipManager::handlePIPSTAT}, {eCMD_PIPFREEZE, &PipManager::handlePIPFREEZE},
        {eCMD_PIPREC, &PipManager::handlePIPREC},   {eCMD_PIPSAV, &PipManager::handlePIPSAV},
        {eCMD_PIPLIST, &PipManager::handlePIPLIST},
    };

    // Held until the function returns, so it covers the whole handler.
    const MutexGuard lock(m_mutex);
    if (!lock) {
        DebugPrintf(kLogGeneral, "eRetVal(%d)\n", eERR_FAILED);
        return eERR_MUTEX_GET;
    }

    for (const Handler& handler : kHandlers) {
        if (handler.id == cmd->GetCommand()) {
            (this->*handler.run)(cmd);
            // Success means that a handler was found and run; its own status is not passed on.
            return eSUCCESS;
        }
    }
    return cmd->Reply(eERR_CMD_PARAM_ERROR);
}

int PipManager::GetStartNum() const
{
    return eCMD_PIP_FIRST;
}

int PipManager::GetEndNum() const
{
    return eCMD_PIP_LAST;
}

PIP* PipManager::getPip(int number)
{
    const auto pip = static_cast<ePipSelect>(number);
    // Both is refused here too, as it names no single window.
    return pip == ePipSelect::Pip1 || pip == ePipSelect::Pip2 ? &window(pip) : nullptr;
}

PIP& PipManager::window(ePipSelect pip)
{
    // Whatever is not Pip1 yields the second window, even Both, so callers must pass a single
    // window.
    return pip == ePipSelect::Pip1 ? m_windows.front() : m_windows.back();
}

const PIP& PipManager::window(ePipSelect pip) const
{
    return pip == ePipSelect::Pip1 ? m_windows.front() : m_windows.back();
}

int PipManager::factoryReset()
{
    return m_configs->factoryReset();
}

int PipManager::ownInput(ePipSelect pip)
{
    const SystemSetting* settings = GetSystemSettings();
    return isPipUsingProgramDest(pip) ? settings->GetProgramInput() : settings->GetPreviewInput();
}

eDest_tag PipManager::ownDest(ePipSelect pip)
{
    const ResourceManager* resources = GetResourceManager();
    // The port is asked for on each call, so the answer follows the switcher's present routing.
    return isPipUsingProgramDest(pip) ? resources->GetProgramVXPPort() : resources->GetPreviewVXPPort();
}

bool PipManager::isPipOn(ePipSelect pip)
{
    return GetSystemSettings()->IsPipEnabled(ToInt(pip));
}

bool PipManager::isLogoShown()
{
    return ownInput(ePipSelect::Pip1) == kLogoInput;
}

bool PipManager::isLogoPended() const
{
    return window(ePipSelect::Pip1).getSourcePended() == kLogoInput;
}
