#include "input/InputMonitor.h"

#include "Menu/client/MenuManagerIF.h"
#include "cmd/CmdMgr.h"
#include "input/Input.h"
#include "input/InputManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/ResourceManager.h"
#include "platform/VThread.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

#include <utility>

namespace {

constexpr Duration kPassInterval = 400ms;
constexpr Duration kMenuRedrawTime = 250ms;
constexpr int kPassesToSkipAfterFailure = 3;

} // namespace

void InputMonitor::Run()
{
    do {
        GiveBackOwedStates();
        if (m_manager.NeedToCheckTiming())
            ActivePass();
        else if (VThread::SleepFor(kPassInterval)) // at half the pace
            PassivePass();
    } while (VThread::SleepFor(kPassInterval));
}

void InputMonitor::ActivePass()
{
    Check(m_preview);
    if (TakeRefresh()) {
        // The menu reads its values with commands, which need the lock before the program side takes it.
        GetMenuManagerIF()->SendMenuRefreshEvent();
        VThread::SleepFor(kMenuRedrawTime);
    }
    Check(m_program);
    if (TakeRefresh())
        GetMenuManagerIF()->SendMenuRefreshEvent();
}

/// A fade or a freeze that a command could not give back during a hardware fault comes back once the fault has gone.
void InputMonitor::GiveBackOwedStates()
{
    const CommandLock lock;
    if (!GetSystemSettings()->GetCalibrationMode())
        m_manager.GiveBackOwedStates();
}

/// Whether the menu is to be refreshed now.
bool InputMonitor::TakeRefresh()
{
    return !std::exchange(m_deferred, false) && std::exchange(m_changed, false);
}

void InputMonitor::Check(Side& side)
{
    const CommandLock lock;
    // Asked under the lock: a command that ran meanwhile may have begun a factory reset or a calibration.
    if (!m_manager.NeedToCheckTiming() || GetSystemSettings()->GetCalibrationMode())
        return;

    const ResourceManager* resources = GetResourceManager();
    for (const int number : resources->GetInputsByStatus(side.role)) {
        Input& input = *m_manager.GetInput(number);
        if (number == kLogoInput || !InputManager::MayAcquire(input))
            continue;

        // A destination that is owed its set-up may still carry what it showed before, whose signal is not this
        // input's. Its set-up decides the flat frame, and the passes after it acquire.
        const eDest_tag dest = resources->GetDestsByStatus(number, side.role).front();
        if (m_manager.IsSetupOwed(dest))
            continue;
        Backoff& backoff = side.backoff[number - kFirstInput];
        if (backoff.passesToSkip > 0)
            --backoff.passesToSkip;
        else if (m_manager.NeedToAcquire(number, dest))
            Acquire(side, input);
        else
            FollowSync(side, input);
    }
}

void InputMonitor::Acquire(Side& side, Input& input)
{
    const int number = input.GetInputNum();
    const std::vector<eDest_tag> dests = GetResourceManager()->GetDestsByStatus(number, side.role);
    DebugPrintf("------------------Acquire %s input(%d)-----------------\n", side.name, number);

    Backoff& backoff = side.backoff[number - kFirstInput];
    if (input.Acquire(dests.front()) >= 0) {
        backoff.forgiveFailure = true;
        if (!GetResourceManager()->GetDestsByStatus(number, side.otherRole).empty())
            m_deferred = true;
    } else if (!std::exchange(backoff.forgiveFailure, false)) {
        backoff.passesToSkip = kPassesToSkipAfterFailure;
    }

    for (size_t i = 1; i < dests.size(); ++i) {
        GetInputSettingsIF()->CopyDest(dests.front(), dests[i]);
        input.RecallSettings(dests[i], true);
    }
    DebugPrintf("------------------------------------------------------------\n");
    m_changed = true;
}

/// Shows the flat frame, on both sides, for as long as the source does not have the timing that is set up.
void InputMonitor::FollowSync(const Side& side, Input& input)
{
    const int number = input.GetInputNum();
    const eDest_tag dest = GetResourceManager()->GetDestsByStatus(number, side.role).front();
    eSyncMatchStatus sync = eSyncMatchStatus::NoSync;
    input.GetSyncMatchStatus(&sync, dest);
    const bool usable = sync == eSyncMatchStatus::Match;
    if (usable != m_manager.GetFlatFrameMode(dest))
        return;

    const auto show = [&](eDest_tag where) {
        m_manager.SetFlatFrameMode(!usable, where, number);
        input.SetValidVideo(usable, where);
    };
    show(dest);
    if (const auto others = GetResourceManager()->GetDestsByStatus(number, side.otherRole); !others.empty())
        show(others.front());
    m_changed = true;
}

void InputMonitor::PassivePass()
{
    bool changed = false;
    {
        const CommandLock lock;
        changed = !GetSystemSettings()->GetCalibrationMode() &&
                  (SyncStatusChanged(tag_eDestStatus::Preview) || SyncStatusChanged(tag_eDestStatus::Program));
    }
    if (changed)
        GetMenuManagerIF()->SendMenuRefreshEvent();
}

bool InputMonitor::SyncStatusChanged(tag_eDestStatus role) const
{
    const ResourceManager* resources = GetResourceManager();
    for (const int number : resources->GetInputsByStatus(role)) {
        const eDest_tag dest = resources->GetDestsByStatus(number, role).front();
        bool changed = false;
        m_manager.GetInput(number)->IsSyncMatchStatusChanged(&changed, dest);
        if (changed)
            return true;
    }
    return false;
}
