// The commands that adjust an input's picture.

#include "input/InputHandlersGeneric.h"

#include "devices/AD9984.h"
#include "input/AdjustmentHandler.h"
#include "inputvideo/InputVideo.h"

namespace {

// This handler is only a table for AdjustmentHandler: option letter, range, reply text and
// accessors. The reply takes the input number, the value, the minimum and the maximum in that
// order, so input 2 at 100 gives " -i 2 -b 100.00 --min 75.00 --max 125.00". The formats have to
// suit the template type, which is float here.
class HandlerIBRTGeneric : public AdjustmentHandler<float> {
public:
    explicit HandlerIBRTGeneric(Input* input)
        : AdjustmentHandler(input,
                            {.letter = 'b',
                             .min = 75,
                             .max = 125,
                             .reply = " -i %d -b %3.2f --min %3.2f --max %3.2f",
                             .value = {&Input::GetBrightness, &InputSettingsIF::GetBrightness, &Input::SetBrightness}})
    {
    }
};

// Option letters belong to one command, so 'c' can mean contrast here and color space in
// HandlerICSPGeneric.
class HandlerICNTGeneric : public AdjustmentHandler<float> {
public:
    explicit HandlerICNTGeneric(Input* input)
        : AdjustmentHandler(input, {.letter = 'c',
                                    .min = 75,
                                    .max = 125,
                                    .reply = " -i %d -c %3.2f --min %3.2f --max %3.2f",
                                    .value = {&Input::GetContrast, &InputSettingsIF::GetContrast, &Input::SetContrast}})
    {
    }
};

// Hue is a whole number that may be negative, hence the int template argument and %d in the reply.
// At 0, input 1 gives " -i 1 -h 0 --min -90 --max 90".
class HandlerIHUEGeneric : public AdjustmentHandler<int> {
public:
    explicit HandlerIHUEGeneric(Input* input)
        : AdjustmentHandler(input, {.letter = 'h',
                                    .min = -90,
                                    .max = 90,
                                    .reply = " -i %d -h %d --min %d --max %d",
                                    .value = {&Input::GetHue, &InputSettingsIF::GetHue, &Input::SetHue}})
    {
    }
};

// The reply joins each of the first two letters to its number, so input 2 at 100 gives " -i2 -s100
// --min 0 --max 150". Adding spaces would change the text that clients receive.
class HandlerISATGeneric : public AdjustmentHandler<int> {
public:
    explicit HandlerISATGeneric(Input* input)
        : AdjustmentHandler(input,
                            {.letter = 's',
                             .min = 0,
                             .max = 150,
                             .reply = " -i%d -s%d --min %d --max %d",
                             .value = {&Input::GetSaturation, &InputSettingsIF::GetSaturation, &Input::SetSaturation}})
    {
    }
};

// The range leaves two modes, 0 and 1. No needs are listed, so the table ties this command to no
// particular kind of signal.
class HandlerPCOMPGeneric : public AdjustmentHandler<int> {
public:
    explicit HandlerPCOMPGeneric(Input* input)
        : AdjustmentHandler(input, {.letter = 'm',
                                    .min = 0,
                                    .max = 1,
                                    .reply = " -i %d -m %d --min %d --max %d",
                                    .value = {&Input::GetPullDownCompMode, &InputSettingsIF::GetPullDownCompMode,
                                              &Input::SetPullDownCompMode}})
    {
    }
};

// The needs entry names the same adc condition that other handlers pass to Meets themselves.
class HandlerISLICEGeneric : public AdjustmentHandler<int> {
public:
    explicit HandlerISLICEGeneric(Input* input)
        : AdjustmentHandler(input,
                            {.letter = 't',
                             .min = 8,
                             .max = 256,
                             .reply = " -i %d -t %d --min %d --max %d",
                             .value = {&Input::GetSyncSlice, &InputSettingsIF::GetSyncSlice, &Input::SetSyncSlice},
                             .needs = {.adc = true}})
    {
    }
};

// The limits are the first and last sync types of the device. A type added outside them would also
// need a new limit here, or the range would not cover it.
class HandlerISYNCGeneric : public AdjustmentHandler<int> {
public:
    explicit HandlerISYNCGeneric(Input* input)
        : AdjustmentHandler(input, {.letter = 's',
                                    .min = AD9984::SyncAuto,
                                    .max = AD9984::SyncOnGreen,
                                    .reply = " -i %d -s %d --min %d --max %d",
                                    .value = {&Input::GetSyncType, &InputSettingsIF::GetSyncType, &Input::SetSyncType},
                                    .needs = {.adc = true}})
    {
    }

private:
    int List(Command* cmd) override
    {
        // "Auto" stays open without the adc condition, while the three explicit sync types depend
        // on it. The condition is worked out once so that they agree.
        const bool adc = Meets({.adc = true});
        return ReplyChoices(cmd, {{AD9984::SyncAuto, "Auto"},
                                  {AD9984::SyncSeparate, "H\\V", adc},
                                  {AD9984::SyncComposite, "CSync", adc},
                                  {AD9984::SyncOnGreen, "SOG", adc}});
    }
};

class HandlerICSPGeneric : public AdjustmentHandler<eColorSpace> {
public:
    explicit HandlerICSPGeneric(Input* input)
        : AdjustmentHandler(input,
                            {.letter = 'c',
                             .min = ToInt(eColorSpace::RGB),
                             .max = ToInt(eColorSpace::YCbCr),
                             .reply = " -i %d -c %d --min %d --max %d",
                             .value = {&Input::GetColorSpace, &InputSettingsIF::GetColorSpace, &Input::SetColorSpace}})
    {
    }

private:
    int List(Command* cmd) override
    {
        const bool sdi = m_input->IsSDI();
        // RGB is closed for SDI and for inputs that use the decoder. The second label tests "SDI
        // or analog" as a whole before choosing, so SDI shows "SMPTE", and an input that is
        // neither shows "YCbCr". Only the label changes, as the number sent back is the same.
        return ReplyChoices(cmd, {{ToInt(eColorSpace::RGB), "RGB", !sdi && !UsesDecoder()},
                                  {ToInt(eColorSpace::YCbCr), sdi || IsAnalog() ? "SMPTE" : "YCbCr"}});
    }
};

/// An offset for each of red, green and blue. A channel that is missing or has a bad value is skipped.
class ColorOffsetHandler : public InputCommandHandler {
protected:
    using Accessors = InputAccessors<float>;

    // The three channels have the same type, so the compiler can't notice if a derived class
    // passes them in the wrong order. It must be red, green, blue.
    ColorOffsetHandler(Input* input, const Accessors& red, const Accessors& green, const Accessors& blue)
        : InputCommandHandler(input), m_red(red), m_green(green), m_blue(blue)
    {
    }

private:
    // One limit serves both the check in SetChannel and the range in the reply, so the two can't
    // drift apart.
    static constexpr float kLimit = 25;

    int Query(Command* cmd) override
    {
        const eDest_tag dest = FirstDest();
        // The limits are printed with plain %f and so carry six decimals: "--min -25.000000 --max
        // 25.000000". The offsets themselves have one.
        return ReplyFields(cmd, " -i %d -r %2.1f -g %2.1f -b %2.1f --min %f --max %f", InputNum(),
                           m_red.Get(*m_input, dest), m_green.Get(*m_input, dest), m_blue.Get(*m_input, dest), -kLimit,
                           kLimit);
    }

    // Channels are set one after another, and the first status other than eSUCCESS ends the
    // command. A channel set before that keeps its new offset. With -r 5 and -b 40, red becomes 5,
    // green is absent, blue is over 25 and skipped, and the command still returns eSUCCESS.
    int Act(const Command& cmd) override
    {
        int status = SetChannel(cmd, 'r', m_red);
        if (status == eSUCCESS)
            status = SetChannel(cmd, 'g', m_green);
        if (status == eSUCCESS)
            status = SetChannel(cmd, 'b', m_blue);
        return status;
    }

    int SetChannel(const Command& cmd, char letter, const Accessors& channel)
    {
        float offset = 0;
        // Success is what lets Act go on to the next channel, so a missing option must not be
        // reported as an error here.
        if (!cmd.GetFloat(letter, offset, -kLimit, kLimit))
            return eSUCCESS;
        // The setter is a pointer to a member function. The inner parentheses are needed because a
        // call binds more tightly than ->*.
        return ForAllDests([&](eDest_tag dest) { return (m_input->*channel.set)(offset, dest); });
    }

    // The accessors are held by value. Derived constructors pass temporaries, which are gone once
    // construction ends, so references would dangle.
    Accessors m_red;
    Accessors m_green;
    Accessors m_blue;
};

class HandlerIRBRTGeneric : public ColorOffsetHandler {
public:
    explicit HandlerIRBRTGeneric(Input* input)
        : ColorOffsetHandler(
              input, {&Input::GetBrightnessRed, &InputSettingsIF::GetBrightnessRed, &Input::SetBrightnessRed},
              {&Input::GetBrightnessGreen, &InputSettingsIF::GetBrightnessGreen, &Input::SetBrightnessGreen},
              {&Input::GetBrightnessBlue, &InputSettingsIF::GetBrightnessBlue, &Input::SetBrightnessBlue})
    {
    }
};

// The offsets work as they do for brightness. Only the accessors differ, so the limit and the
// reply text are shared through the base class.
class HandlerIRCNTGeneric : public ColorOffsetHandler {
public:
    explicit HandlerIRCNTGeneric(Input* input)
        : ColorOffsetHandler(input, {&Input::GetContrastRed, &InputSettingsIF::GetContrastRed, &Input::SetContrastRed},
                             {&Input::GetContrastGreen, &InputSettingsIF::GetContrastGreen, &Input::SetContrastGreen},
                             {&Input::GetContrastBlue, &InputSettingsIF::GetContrastBlue, &Input::SetContrastBlue})
    {
    }
};

class HandlerICPHOGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    static constexpr int kMin = InputVideo::kFirstPhase;
    // The last phase, not one past it: a first phase of 1 and a count of 4 would give 4.
    static constexpr int kMax = InputVideo::kFirstPhase + InputVideo::kPhaseCount - 1;

    // Accepts exactly one letter in either case. Anything else, including an empty name, becomes
    // Undefined, which both callers turn into a parameter error.
    static ePath_tag PathNamed(const std::string& name)
    {
        if (name == "a" || name == "A")
            return ePath_tag::A;
        return name == "b" || name == "B" ? ePath_tag::B : ePath_tag::Undefined;
    }

    int Query(Command* cmd) override
    {
        std::string name;
        // The result isn't needed, because a name that stays empty is refused by the path check
        // just below.
        cmd->GetString('a', name);
        const ePath_tag path = PathNamed(name);
        if (path == ePath_tag::Undefined)
            return cmd->Reply(eERR_CMD_PARAM_ERROR);

        const eDest_tag dest = FirstDest();
        // With a destination the offset comes from the settings kept for it. Without one, the
        // input itself is asked.
        const int offset = dest == eDest_tag::Undefined ? m_input->GetPhaseOffset(path)
                                                        : GetInputSettingsIF()->GetPhaseOffset(path, dest);
        return ReplyFields(cmd, " -i %d -p %d -a %c --min %d --max %d", InputNum(), offset,
                           path == ePath_tag::A ? 'a' : 'b', kMin, kMax);
    }

    int Act(const Command& cmd) override
    {
        // All checks come before the setter: first whether the command applies, then the phase,
        // then the path. A command that is refused therefore changes no destination. A missing -a
        // gives eERR_FAILED, while an unknown path name gives eERR_CMD_PARAM_ERROR.
        if (!Meets({.adc = true, .native = true}))
            return eERR_NOT_APPLICABLE;
        int offset = 0;
        if (!cmd.GetInt('p', offset, kMin, kMax))
            return eERR_CMD_PARAM_ERROR;
        std::string name;
        if (!cmd.GetString('a', name))
            return eERR_FAILED;
        const ePath_tag path = PathNamed(name);
        if (path == ePath_tag::Undefined)
            return eERR_CMD_PARAM_ERROR;
        return ForAllDests([&](eDest_tag dest) { return m_input->SetPhaseOffset(path, offset, dest); });
    }
};

class HandlerIADJRSTGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    // Only the timing adjustments are reset. HandlerICRSTGeneric goes further: it also resets the
    // settings and then asks for a save, which this command does not.
    int Act(const Command& /*cmd*/) override
    {
        return ForAllDests([this](eDest_tag dest) { return m_input->ResetTimingAdjustments(dest); });
    }
};

} // namespace

// The id and the handler type are paired only by these lines. The compiler accepts any pairing, so
// a new command needs its own id here to be reachable.
void AddPictureHandlers(Input& input)
{
    AddHandler<HandlerIBRTGeneric>(input, eCMD_IBRT);
    AddHandler<HandlerICNTGeneric>(input, eCMD_ICNT);
    AddHandler<HandlerIHUEGeneric>(input, eCMD_IHUE);
    AddHandler<HandlerISATGeneric>(input, eCMD_ISAT);
    AddHandler<HandlerPCOMPGeneric>(input, eCMD_PCOMP);
    AddHandler<HandlerISLICEGeneric>(input, eCMD_ISLICE);
    AddHandler<HandlerISYNCGeneric>(input, eCMD_ISYNC);
    AddHandler<HandlerICSPGeneric>(input, eCMD_ICSP);
    AddHandler<HandlerIRBRTGeneric>(input, eCMD_IRBRT);
    AddHandler<HandlerIRCNTGeneric>(input, eCMD_IRCNT);
    AddHandler<HandlerICPHOGeneric>(input, eCMD_ICPHO);
    AddHandler<HandlerIADJRSTGeneric>(input, eCMD_IADJRST);
}
