#pragma once

#include "common/VideoTypes.h"

#include <array>

class Input;
class InputManager;

/// Keeps the pictures on preview and program true to their sources; the work of the input manager's thread.
///
/// With automatic acquisition it acquires a source that has come or changed, and shows the flat frame while there is
/// none. Without, it only has the menu redrawn. In every mode it gives back the fades and freezes that commands could
/// not (`InputManager::GiveBackOwedStates`). A pass holds the command lock, and none runs during a calibration.
class InputMonitor {
public:
    explicit InputMonitor(InputManager& manager) : m_manager(manager) {}

    /// Returns when the thread is asked to stop.
    void Run();

    // The caller does not hold the command lock.
    void GiveBackOwedStates();
    void ActivePass();
    void PassivePass();

private:
    /// Keeps a source that cannot be acquired from taking up every pass.
    struct Backoff {
        int passesToSkip = 0;
        bool forgiveFailure = true;
    };

    struct Side {
        tag_eDestStatus role;
        tag_eDestStatus otherRole;
        const char* name;
        std::array<Backoff, kInputCount> backoff{};
    };

    void Check(Side& side);
    void Acquire(Side& side, Input& input);
    void FollowSync(const Side& side, Input& input);
    bool TakeRefresh();
    bool SyncStatusChanged(tag_eDestStatus role) const;

    InputManager& m_manager;
    Side m_preview{tag_eDestStatus::Preview, tag_eDestStatus::Program, "preview"};
    Side m_program{tag_eDestStatus::Program, tag_eDestStatus::Preview, "program"};
    bool m_changed = false;  ///< since the last menu refresh
    bool m_deferred = false; ///< the input just acquired is on the other side too: one refresh will do for both
};
