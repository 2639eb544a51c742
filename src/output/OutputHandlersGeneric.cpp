/*
 * Turns the commands of one output into calls on its Output object and replies with the status or
 * the values that come back. CreateOutputHandlers() builds the table of handlers by command id,
 * and Output looks them up there. A handler usually answers a query first, then a list request,
 * and treats what is left as a new setting, which it checks before it calls the setter. The
 * handlers keep no copy of the output's state, so a query reports what Output holds at that
 * moment. A change of format does the most: it covers the pictures, changes the format, fits the
 * pictures, resets syncs and SDI type, and uncovers.
 */
#include "output/OutputHandlersGeneric.h"

#include "board/FPGA.h"
#include "board/hdcp.h"
#include "cmd/Command.h"
#include "cmd/CommandForms.h"
#include "input/InputManager.h"
#include "inputvideo/ResourceManager.h"
#include "output/Output.h"
#include "output/PipManager.h"
#include "settings/SystemSetting.h"
#include "video/FormatOptions.h"
#include "video/OutputConnectors.h"
#include "video/SDI.h"
#include "video/VideoFormat.h"
#include "video/VideoMisc.h"

#include <optional>

namespace {

class HandlerORESGeneric : public OutputCommandHandler {
public:
    using OutputCommandHandler::OutputCommandHandler;

    int HandleCommand(Command* cmd) override
    {
        if (cmd->IsQuery())
            return cmd->Reply(eSUCCESS, " -o %d -f \"%s\"", m_output->GetOutputNum(), m_output->GetORes().c_str());
        if (cmd->IsListRequest())
            return HandleListRequest(cmd);

        // Anything that is neither a query nor a list request must carry a format name. Without
        // one the output is not touched.
        const std::optional<std::string> name = GetFormatOption(*cmd);
        return cmd->Reply(name ? ChangeFormat(*name) : eERR_CMD_PARAM_ERROR);
    }

    int HandleListRequest(Command* cmd) override
    {
        // Only the SDI path can interlace.
        const bool interlaced = m_output->IsProgram() && GetFPGA()->IsMXR3GBoard();
        return ReplyFormatList(cmd, kListOutput | (interlaced ? kListOutput3G : 0));
    }

private:
    int ChangeFormat(const std::string& name)
    {
        // The old size has to be read now, since SetORes() replaces the format that it comes from.
        const OutputGeometry before = m_output->GetGeometry();
        CoverChange(true);

        FirstFailure result;
        result.Note(m_output->SetORes(name));
        const OutputGeometry after = m_output->GetGeometry();
        // Only a new size of the program picture calls for new scaling. A change from 1920 by 1080
        // at 60 Hz to the same size at 50 Hz skips this; a change to 1280 by 720 does not.
        if (m_output->IsProgram() && (after.width != before.width || after.height != before.height))
            result.Note(FitPictures());

        // The defaults follow the new format, so they come after SetORes() and replace syncs and
        // an SDI type chosen for the old one. SetORes() creates the format object even when a
        // hardware step fails, so the pointer can be followed here.
        result.Note(m_output->SetDefaultAnalogOutputSync());
        result.Note(m_output->SetDefaultDVIOutputSync());
        result.Note(m_output->SetSDI3GType(Output::GetDefaultSDI3GType(*m_output->GetVideoFormat())));

        // The picture is uncovered last, when format, scaling and syncs are in place, and also
        // after a failure. An earlier failure stays the one that is reported.
        result.Note(CoverChange(false));
        return result.Status();
    }

    /// Takes the picture off every output that the change would disturb, or brings it back. What the bus does not
    /// bring back comes back with the input monitor's next pass.
    int CoverChange(bool cover)
    {
        FPGA* fpga = GetFPGA();
        const bool program = m_output->IsProgram();
        FirstFailure result;
        // Covering is unconditional, but in black mode the program output is not faded back in, as
        // the black there is wanted beyond this change.
        if (program && (cover || !GetResourceManager()->GetBlackMode()))
            result.Note(fpga->FadeToBlackOnOutput(kProgramOutput, cover, kCut, false));

        if (!fpga->PreviewMezzInstalled())
            return result.Status();
        if (!program && GetSystemSettings()->IsPipMode()) {
            // The preview output is black already, but for the outlines.
            for (const ePipSelect pip : PipManager::kWindows) {
                if (cover)
                    getPipManager()->hidePipOutline(pip);
                else
                    getPipManager()->updatePipOutline(pip);
            }
        } else if (program == GetSystemSettings()->PreviewShowsProgram()) {
            // The two flags are equal in two cases: the program changes while the preview repeats
            // it, or the preview changes while it shows its own picture. If the program changes
            // under an independent preview, the preview stays visible.
            result.Note(fpga->FadeToBlackOnOutput(kPreviewOutput, cover, kCut, false));
        }
        return result.Status();
    }

    /// A picture that the processor did not scale is owed to its destination, and set up again by the input monitor.
    static int FitPictures()
    {
        // In PIP mode the windows belong to the PIP manager, which refits them all. Otherwise the
        // program and preview destinations are fitted one by one, the second even if the first
        // fails.
        if (GetSystemSettings()->IsPipMode())
            return getPipManager()->updateAllPips();
        InputManager* inputs = GetInputManager();
        const ResourceManager* resources = GetResourceManager();
        FirstFailure result;
        result.Note(inputs->UpdateInputAspectRatio(resources->GetProgramVXPPort(), true));
        result.Note(inputs->UpdateInputAspectRatio(resources->GetPreviewVXPPort(), false));
        return result.Status();
    }
};

/// A setting that is one number in a fixed range.
class NumberHandler : public OutputCommandHandler {
public:
    // What sets one such command apart: the option with its range, whether a list request is
    // answered by the inherited HandleListRequest(), and the Output getter that a query calls.
    // Without a list file, a list request falls through to the reading of the value.
    struct Setting {
        ValueOption option;
        bool hasListFile;
        int (Output::*get)() const;
    };

    NumberHandler(Output* output, const Setting& setting) : OutputCommandHandler(output), m_setting(setting) {}

    int HandleCommand(Command* cmd) override
    {
        if (cmd->IsQuery())
            return m_setting.option.Report(cmd, 'o', m_output->GetOutputNum(), (m_output->*m_setting.get)());
        if (m_setting.hasListFile && cmd->IsListRequest())
            return HandleListRequest(cmd);

        // An empty result means that no usable value was given; Set() is then not called and the
        // stored setting stays.
        const std::optional<int> value = m_setting.option.Read(cmd);
        return cmd->Reply(value ? Set(*value) : eERR_CMD_PARAM_ERROR);
    }

private:
    virtual int Set(int value) = 0;

    // Held by value, because the derived constructors pass a temporary that is gone once
    // construction ends.
    Setting m_setting;
};

class HandlerOTPMGeneric : public NumberHandler {
public:
    explicit HandlerOTPMGeneric(Output* output)
        : NumberHandler(output, {.option = kOnOffOption, .hasListFile = true, .get = &Output::GetTestPatternMode})
    {
    }

private:
    int Set(int mode) override { return m_output->SetTestPatternMode(mode); }
};

class HandlerOTPTGeneric : public NumberHandler {
public:
    explicit HandlerOTPTGeneric(Output* output)
        : NumberHandler(output, {.option = {'t', 1, 15}, .hasListFile = true, .get = &Output::GetTestPatternType})
    {
    }

private:
    int Set(int type) override
    {
        FirstFailure result;
        result.Note(m_output->SetTestPatternType(type));
        // Storing the type does not change the screen. With the mode on, the generator is written
        // at once; with it off, the new type waits until the pattern is switched on.
        if (m_output->GetTestPatternMode() != 0)
            result.Note(m_output->ShowTestPattern());
        return result.Status();
    }
};

class HandlerORBMGeneric : public NumberHandler {
public:
    explicit HandlerORBMGeneric(Output* output)
        : NumberHandler(output, {.option = kOnOffOption, .hasListFile = false, .get = &Output::GetRasterMode})
    {
    }

private:
    int Set(int mode) override { return m_output->SetRasterMode(mode); }
};

class HandlerOGMGeneric : public OutputCommandHandler {
public:
    using OutputCommandHandler::OutputCommandHandler;

    int HandleCommand(Command* cmd) override
    {
        // One pair of limits serves both the range that the query reports and the check of a new
        // value, so the two cannot drift apart.
        constexpr float kMinGamma = 1.0f;
        constexpr float kMaxGamma = 3.0f;

        // This test comes before the query, so the preview output answers even a query with
        // eERR_NOT_APPLICABLE.
        if (!m_output->IsProgram())
            return cmd->Reply(eERR_NOT_APPLICABLE);
        if (cmd->IsQuery())
            return cmd->Reply(eSUCCESS, " -o %d -g %1.2f --min %1.2f --max %1.2f", m_output->GetOutputNum(),
                              m_output->GetOutputGamma(), kMinGamma, kMaxGamma);

        float gamma = 0;
        if (!cmd->GetFloat('g', gamma, kMinGamma, kMaxGamma))
            return cmd->Reply(eERR_CMD_PARAM_ERROR);
        return cmd->Reply(m_output->SetOutputGamma(gamma));
    }
};

class HandlerOCSAVGeneric : public OutputCommandHandler {
public:
    using OutputCommandHandler::OutputCommandHandler;

    // No option is read. The reply waits for the write and carries its result.
    int HandleCommand(Command* cmd) override { return cmd->Reply(m_output->SaveSettings()); }
};

class HandlerOSTATGeneric : public OutputCommandHandler {
public:
    using OutputCommandHandler::OutputCommandHandler;

    int HandleCommand(Command* cmd) override
    {
        if (!cmd->IsQuery())
            return cmd->Reply(eERR_CMD_PARAM_ERROR);

        // A violation outranks detected HDCP, and the text stays empty when neither applies.
        // Detection looks at the program input, whichever output was asked.
        const char* hdcp = "";
        if (HDCPViolation())
            hdcp = "HDCP Violation";
        else if (HDCPDetected(GetSystemSettings()->GetProgramInput()))
            hdcp = " HDCP";
        return cmd->Reply(eSUCCESS, " -t \"%s\" -f \"%s\"", hdcp, m_output->GetORes().c_str());
    }
};

class HandlerOSYNCGeneric : public OutputCommandHandler {
public:
    using OutputCommandHandler::OutputCommandHandler;

    int HandleCommand(Command* cmd) override
    {
        // Here the o option is a connector number, not an output number. This handler uses it only
        // to choose between analog and DVI; whether program or preview is meant is already settled
        // by m_output.
        int connector = 0;
        if (!cmd->GetInt('o', connector, eProgramDVI, ePreviewAnalog))
            return cmd->Reply(eERR_CMD_PARAM_ERROR);
        const bool analog = connector == eProgramAnalog || connector == ePreviewAnalog;
        // The upper limit depends on the kind of connector, since composite sync is offered on
        // analog only. Report and Read share this one range.
        const ValueOption option = {'s', kFirstSync, analog ? kLastAnalogSync : kLastDviSync};

        if (cmd->IsQuery())
            return option.Report(cmd, 'o', connector,
                                 analog ? m_output->GetAnalogOutputSync() : m_output->GetDVIOutputSync());
        if (cmd->IsListRequest())
            return ReplyWithList(cmd, kFirstSync, {"+H+V", "+H-V", "-H+V", "-H-V", analog ? "CSync" : ""});

        const std::optional<int> sync = option.Read(cmd);
        if (!sync)
            return cmd->Reply(eERR_CMD_PARAM_ERROR);
        return cmd->Reply(analog ? m_output->SetAnalogOutputSync(*sync) : m_output->SetDVIOutputSync(*sync));
    }
};

class HandlerOAVAILGeneric : public OutputCommandHandler {
public:
    using OutputCommandHandler::OutputCommandHandler;

    int HandleCommand(Command* cmd) override
    {
        int connector = 0;
        if (!cmd->GetInt('o', connector, eProgramDVI, ePreviewAnalog))
            return cmd->Reply(eERR_CMD_PARAM_ERROR);
        if (!cmd->IsQuery())
            return cmd->Reply(eSUCCESS);
        // The program connectors have the lower numbers and are always there. The preview
        // connectors exist only with the preview board. The result is printed as 1 or 0.
        const bool available = connector <= eProgramAnalog || GetFPGA()->PreviewMezzInstalled();
        return cmd->Reply(eSUCCESS, " -o %d -m %d", connector, available);
    }
};

class HandlerOSDIGeneric : public OutputCommandHandler {
public:
    using OutputCommandHandler::OutputCommandHandler;

    int HandleCommand(Command* cmd) override
    {
        int connector = 0;
        // Only the two program connectors are accepted, as SDI belongs to the program output.
        if (!cmd->GetInt('o', connector, eProgramDVI, eProgramAnalog))
            return cmd->Reply(eERR_CMD_PARAM_ERROR);

        // The reference points into the output's own format object, which the next SetORes()
        // replaces, so it must not be kept beyond this command.
        const VideoFormat& format = *m_output->GetVideoFormat();
        if (cmd->IsQuery())
            return Query(cmd, format);
        if (cmd->IsListRequest())
            return List(cmd, format);

        int type = 0;
        if (!cmd->GetInt('m', type, ToInt(eSdi3GType::HD), ToInt(eSdi3GType::LevelB)))
            return cmd->Reply(eERR_CMD_PARAM_ERROR);
        // Only the 3G board's transmitter has a level to choose; the query offers none without it.
        if (!GetFPGA()->IsMXR3GBoard() || !FormatIsSDILevelA_LevelBOutput(format))
            return cmd->Reply(eERR_OUT_OF_RANGE);
        return cmd->Reply(m_output->SetSDI3GType(static_cast<eSdi3GType>(type)));
    }

private:
    int Query(Command* cmd, const VideoFormat& format) const
    {
        int type = 0;
        int min = 0;
        int max = 0;
        // The format decides the range and the setting gives the value. An SD format leaves all
        // three numbers at 0. A format that defaults to Level A reports HD to Level B, and any
        // other reports HD as both ends, which leaves no choice.
        if (const eSdi3GType usual = Output::GetDefaultSDI3GType(format); usual != eSdi3GType::SD) {
            type = ToInt(m_output->GetSDI3GType());
            min = ToInt(eSdi3GType::HD);
            max = ToInt(usual == eSdi3GType::LevelA ? eSdi3GType::LevelB : eSdi3GType::HD);
        }
        return cmd->Reply(eSUCCESS, " -o %d -m %d --min %d --max %d", m_output->GetOutputNum(), type, min, max);
    }

    static int List(Command* cmd, const VideoFormat& format)
    {
        // The order of the tests matters: formats that SDI cannot carry go first, then those with
        // a choice of level, then NTSC and PAL, so that HD is simply what remains.
        if (!GetFPGA()->IsMXR3GBoard() || !FormatIsSDI(format)) {
            cmd->SendListLine(0, "N/A");
        } else if (FormatIsSDILevelA_LevelBOutput(format)) {
            cmd->SendListLine(ToInt(eSdi3GType::LevelA), "3G Level A");
            cmd->SendListLine(ToInt(eSdi3GType::LevelB), "3G Level B");
        } else if (Format_is_NTSC_or_PAL(format)) {
            cmd->SendListLine(ToInt(eSdi3GType::SD), "SD");
        } else {
            cmd->SendListLine(ToInt(eSdi3GType::HD), "HD");
        }
        return cmd->Reply(eSUCCESS);
    }
};

} // namespace

std::map<int, std::unique_ptr<OutputCommandHandler>> CreateOutputHandlers(Output* output)
{
    // The handlers keep the plain pointer without owning the output, so the output has to outlive
    // the map. A new command needs its entry here, or the output refuses its id.
    std::map<int, std::unique_ptr<OutputCommandHandler>> handlers;
    handlers[eCMD_ORES] = std::make_unique<HandlerORESGeneric>(output);
    handlers[eCMD_OTPM] = std::make_unique<HandlerOTPMGeneric>(output);
    handlers[eCMD_OTPT] = std::make_unique<HandlerOTPTGeneric>(output);
    handlers[eCMD_OGM] = std::make_unique<HandlerOGMGeneric>(output);
    handlers[eCMD_OCSAV] = std::make_unique<HandlerOCSAVGeneric>(output);
    handlers[eCMD_ORBM] = std::make_unique<HandlerORBMGeneric>(output);
    handlers[eCMD_OSTAT] = std::make_unique<HandlerOSTATGeneric>(output);
    handlers[eCMD_OSYNC] = std::make_unique<HandlerOSYNCGeneric>(output);
    handlers[eCMD_OAVAIL] = std::make_unique<HandlerOAVAILGeneric>(output);
    handlers[eCMD_OSDI] = std::make_unique<HandlerOSDIGeneric>(output);
    return handlers;
}
