// The commands that save, recall, delete and reset an input's configuration.

#include "input/InputHandlersGeneric.h"

#include "input/InputConfigManager.h"
#include "settings/SystemSetting.h"

namespace {

/// A command for the configuration that -f names or, without -f, for the one that the input uses.
class ConfigHandler : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

protected:
    // Act has already resolved the number: a given -f must pass the check against 1 to
    // kInputConfigCount, while without it the value of GetFileNum comes through unchecked.
    virtual int ActOn(int config) = 0;

    /// Runs a load or a save with the input mapped to `config`. The input stays there only if that worked.
    int MovingTo(int config, const std::function<int()>& transfer)
    {
        // The two differ after an acquisition has matched another configuration.
        const int used = m_input->GetFileNum();
        const int mapped = GetSystemSettings()->GetInputMapNum(InputNum());

        // The mapping has to come before the transfer, because the callback gets no configuration
        // number and works on whatever the input is mapped to.
        m_input->MapToConfig(config);
        const int status = transfer();
        if (status < 0) {
            // Both numbers are put back, each from its own copy. With 7 in use and 3 mapped, a
            // failed load of 9 returns the input to 7 and the system setting to 3.
            m_input->UseConfig(used);
            GetSystemSettings()->SetInputMapNum(InputNum(), mapped);
        }
        return status;
    }

private:
    int Act(const Command& cmd) override
    {
        int config = m_input->GetFileNum();
        if (cmd.OptionPresent('f') && !cmd.GetInt('f', config, 1, kInputConfigCount))
            return eERR_CMD_PARAM_ERROR;
        return ActOn(config);
    }
};

class HandlerICSAVGeneric : public ConfigHandler {
public:
    using ConfigHandler::ConfigHandler;

private:
    int ActOn(int config) override
    {
        // The update check runs only after a save that worked, and its result then becomes the
        // status of the command.
        const int status = MovingTo(
            config, [this] { return ForAllDests([this](eDest_tag dest) { return m_input->SaveSettings(dest); }); });
        return status < 0 ? status : m_input->CheckForICSAVUpdate();
    }
};

class HandlerICRECGeneric : public ConfigHandler {
public:
    using ConfigHandler::ConfigHandler;

private:
    int Query(Command* cmd) override { return ReplyFields(cmd, " -i %d -f %d", InputNum(), m_input->GetFileNum()); }

    int List(Command* cmd) override
    {
        for (int config = 1; config <= kInputConfigCount; ++config) {
            if (GetInputConfigManager()->IsSavedFile(config))
                cmd->SendListLine(config, std::to_string(config));
        }
        return cmd->Reply(eSUCCESS);
    }

    int ActOn(int config) override
    {
        // The move is final once the load has worked. A recall that fails below is reported but
        // does not bring the old mapping back.
        const int status = MovingTo(config, [this] { return m_input->LoadSettings(); });
        if (status < 0 || FirstDest() == eDest_tag::Undefined)
            return status;
        return UntilFailure([this](eDest_tag dest) {
            m_input->CopyStoredToLive(dest);
            return m_input->RecallSettings(dest, true);
        });
    }
};

class HandlerICDELGeneric : public ConfigHandler {
public:
    using ConfigHandler::ConfigHandler;

private:
    // Deleting takes the number directly, so the input is not moved as it is for a save or a
    // recall.
    int ActOn(int config) override { return m_input->DeleteSettings(config); }
};

class HandlerICRSTGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    int Query(Command* cmd) override { return ReplyFields(cmd, " -i %d", InputNum()); }

    int Act(const Command& /*cmd*/) override
    {
        for (const eDest_tag dest : Dests()) {
            m_input->ResetTimingAdjustments(dest);
            m_input->ResetSettings(dest);
        }
        // One save after the loop follows the resets of all destinations, and its status is the
        // one the command returns.
        return m_input->AutoSaveSettings(FirstDest());
    }
};

} // namespace

void AddConfigHandlers(Input& input)
{
    AddHandler<HandlerICSAVGeneric>(input, eCMD_ICSAV);
    AddHandler<HandlerICRECGeneric>(input, eCMD_ICREC);
    AddHandler<HandlerICDELGeneric>(input, eCMD_ICDEL);
    AddHandler<HandlerICRSTGeneric>(input, eCMD_ICRST);
}
