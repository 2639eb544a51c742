// The commands that say what signal an input has.

#include "input/InputHandlersGeneric.h"

#include "input/AdjustmentHandler.h"
#include "input/InputManager.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "video/FormatOptions.h"
#include "video/VideoFormatsMgr.h"

#include <cstdio>

namespace {

class HandlerIRESGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    // The order of the tests matters. SDI is a property of the input and is settled before its
    // type is looked at, and decoder types are picked out before the test for RGB. An analog type
    // that is neither decoder nor RGB gets 0, as does a type that is neither DVI nor analog.
    uint16_t ListMask() const
    {
        const eInputTypes type = Settings().Type;
        if (m_input->IsSDI())
            return kListSdiInput;
        if (m_input->IsDVI(type))
            return kListDviInput;
        if (!m_input->IsAnalog(type))
            return 0;
        if (IsDecoderType(type))
            return kListDecoderInput;
        return type == eInputTypes::RGB ? kListAnalogInput : 0;
    }

    int Query(Command* cmd) override
    {
        eSyncMatchStatus sync = eSyncMatchStatus::NoSync;
        m_input->GetSyncMatchStatus(&sync, FirstDest());
        return ReplyFields(cmd, " -i %d -f \"%s\" -s %d", InputNum(), m_input->GetIRes(FirstDest()).c_str(),
                           ToInt(sync));
    }

    int List(Command* cmd) override
    {
        // Row 0 is in no list, so its number is free for a format that was measured rather than looked up.
        const std::string current = m_input->GetIRes(FirstDest());
        if (GetVideoFormatMgr()->MatchToFormatWithName(current) != eSUCCESS)
            cmd->SendListLine(0, current);
        return ReplyFormatList(cmd, ListMask());
    }

    int Act(const Command& cmd) override
    {
        // A format that can't be resolved ends the command here, before a destination has been
        // changed.
        const std::optional<std::string> name = GetFormatOption(cmd);
        if (!name)
            return eERR_CMD_PARAM_ERROR;
        const int status = ForAllDests([&](eDest_tag dest) { return m_input->SetIRes(*name, dest); });
        // The menu is refreshed once, after all destinations, and also when the status is a
        // failure, since some of them may have changed by then.
        InputManager::RefreshMenu();
        return status;
    }
};

class HandlerITYPEGeneric : public AdjustmentHandler<eInputTypes> {
public:
    // The range is worked out when the handler is built, so the input must know by then whether it
    // is SDI. For SDI the minimum and maximum are the same value, which leaves a single type to
    // choose. For other inputs the range is only a first filter, and Apply checks the type against
    // the connector.
    explicit HandlerITYPEGeneric(Input* input)
        : AdjustmentHandler(input, {.letter = 't',
                                    .min = ToInt(input->IsSDI() ? eInputTypes::SDI : eInputTypes::RGB),
                                    .max = ToInt(input->IsSDI() ? eInputTypes::SDI : eInputTypes::YPbPr),
                                    .reply = " -i %d -t %d --min %d --max %d",
                                    .value = {&Input::GetType, &InputSettingsIF::GetType, &Input::SetType}})
    {
    }

private:
    int List(Command* cmd) override
    {
        if (m_input->IsSDI())
            return ReplyChoices(cmd, {{ToInt(eInputTypes::SDI), "SDI"}});
        return ReplyChoices(cmd, {{ToInt(eInputTypes::RGB), "RGB/HD-YUV"},
                                  {ToInt(eInputTypes::YC), "Y/C"},
                                  {ToInt(eInputTypes::CVBS), "CVBS"},
                                  {ToInt(eInputTypes::DVI), "DVI", m_input->IsDVIConn()},
                                  {ToInt(eInputTypes::YPbPr), "YPBPR"}});
    }

    int Apply(eInputTypes type) override
    {
        if (!m_input->IsValidInputTypeBasedOnConnector(type))
            return eERR_CMD_PARAM_ERROR;
        // The type is set first so that the recall for the same destination runs with the new type
        // in place. The status comes from the recall.
        const int status = ForAllDests([&](eDest_tag dest) {
            m_input->SetType(type, dest);
            return m_input->RecallSettings(dest, true);
        });
        InputManager::RefreshMenu();
        return status;
    }
};

class HandlerISMPGeneric : public AdjustmentHandler<int> {
public:
    explicit HandlerISMPGeneric(Input* input)
        : AdjustmentHandler(input,
                            {.letter = 's',
                             .min = kSampleFastest,
                             .max = kSampleOneToOne,
                             .reply = " -i %d -s %d --min %d --max %d",
                             .value = {&Input::GetSampleMode, &InputSettingsIF::GetSampleMode, &Input::SetSampleMode},
                             .needs = {.adc = true, .native = true}})
    {
    }

private:
    int List(Command* cmd) override
    {
        // With RGB, "Off" is open and "On" depends on the format not being an under-sampled one.
        // With other types it is the reverse: "Off" is closed and "On" is open whatever the
        // format.
        const bool adc = Settings().Type == eInputTypes::RGB;
        return ReplyChoices(cmd, {{kSampleFastest, "Off", adc},
                                  {kSampleOneToOne, "On", !adc || !m_input->IsUnderSampleFormat(FirstDest())}});
    }

    int Apply(int mode) override { return UntilFailure(Setter(mode)); }
};

class HandlerIAUTOCGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    int Act(const Command& /*cmd*/) override
    {
        // This comes before the resets in Configure, so an input that doesn't qualify keeps its
        // settings.
        if (!Meets({.adc = true, .native = true}))
            return eERR_NOT_APPLICABLE;
        const int status = UntilFailure([this](eDest_tag dest) { return Configure(dest); });
        // The result is saved once, for the first destination, and only if no destination reported
        // a failure.
        return status < 0 ? status : m_input->AutoSaveSettings(FirstDest());
    }

    int Configure(eDest_tag dest)
    {
        // Without a destination there is no picture to measure, so the command comes down to a
        // reset.
        if (dest == eDest_tag::Undefined)
            return m_input->ResetSettings(dest);
        // A destination that is owed its set-up may still carry another input's picture, which would be measured.
        if (const int status = GetInputManager()->SetUpIfOwed(dest); status < 0)
            return status;

        // Only the phase of the path in use can be measured again, so the other one's outlasts the reset.
        const ePath_tag path = GetResourceManager()->GetPath(InputNum(), dest);
        // An undefined path also gives A here. That value is used only for the read below, because
        // the check on the path stops it from being written back.
        const ePath_tag other = path == ePath_tag::A ? ePath_tag::B : ePath_tag::A;
        // The offset must be read before the reset and written back after it. If path A is in use
        // and B has an offset of 12, the reset clears the settings, 12 goes back to B, and
        // AutoConfig then works on the input with B's offset restored.
        const int otherPhase = GetInputSettingsIF()->GetPhaseOffset(other, dest);
        m_input->ResetSettings(dest);
        if (path != ePath_tag::Undefined)
            GetInputSettingsIF()->SetPhaseOffset(otherPhase, other, dest);
        return m_input->AutoConfig(dest);
    }
};

class HandlerIAVAILGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    // The answer is the constant 1 and doesn't depend on the state of the input.
    int Query(Command* cmd) override { return ReplyFields(cmd, " -m 1"); }
    int Act(const Command& /*cmd*/) override { return eSUCCESS; }
};

/// Holds an id that has no name in the command tables. Inputs acquire when they are selected, or through the monitor.
class HandlerACQGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    int Act(const Command& /*cmd*/) override
    {
        printf("ACQ does nothing: inputs acquire by themselves\n");
        return eSUCCESS;
    }
};

} // namespace

void AddFormatHandlers(Input& input)
{
    // Each handler is built with the address of this input and reads the input through it, so a
    // handler can't be shared between inputs.
    AddHandler<HandlerIRESGeneric>(input, eCMD_IRES);
    AddHandler<HandlerITYPEGeneric>(input, eCMD_ITYPE);
    AddHandler<HandlerISMPGeneric>(input, eCMD_ISMP);
    AddHandler<HandlerIAUTOCGeneric>(input, eCMD_IAUTOC);
    AddHandler<HandlerIAVAILGeneric>(input, eCMD_IAVAIL);
    AddHandler<HandlerACQGeneric>(input, eCMD_ACQ);
}
