// The commands that size and place an input's picture.

#include "input/InputHandlersGeneric.h"

#include "input/AdjustmentHandler.h"
#include "input/InputManager.h"
#include "util/Text.h"
#include "util/xstdlib.h"
#include "video/VideoMisc.h"

#include <array>
#include <optional>

namespace {

/// One quantity of an analog input's timing, whose range depends on the others.
class TimingHandler : public InputCommandHandler {
protected:
    // What a derived class fills in for its command. `letter` is the option that Act() reads, and
    // `set` is called through ForAllDests(), while `range` and `get` are asked for the first
    // destination only. `reply` must keep its four number fields in the noted order, because
    // Query() passes the values by position.
    struct Quantity {
        char letter;
        const char* reply; ///< the query's fields: input, value, min, max
        FormatRange<int> (*range)(const VideoFormat&);
        std::function<int(const Input*, eDest_tag)> get;
        int (Input::*set)(int, eDest_tag);
    };

    TimingHandler(Input* input, Quantity quantity) : InputCommandHandler(input), m_quantity(std::move(quantity)) {}

private:
    // Worked out anew for each query and each command, since a change of one quantity can move the
    // limits of another.
    FormatRange<int> Range() const { return m_quantity.range(*m_input->GetDestVideoFormat(FirstDest())); }

    int Query(Command* cmd) override
    {
        const FormatRange<int> range = Range();
        return ReplyFields(cmd, m_quantity.reply, InputNum(), m_quantity.get(m_input, FirstDest()), range.min,
                           range.max);
    }

    int Act(const Command& cmd) override
    {
        // Comes before the range is worked out, so an input that does not meet these conditions is
        // answered with eERR_NOT_APPLICABLE whatever value was sent.
        if (!Meets({.adc = true, .native = true}))
            return eERR_NOT_APPLICABLE;
        const FormatRange<int> range = Range();
        int value = 0;
        // The limits go into the parsing, so a value outside them is refused before any
        // destination is set.
        if (!cmd.GetInt(m_quantity.letter, value, range.min, range.max))
            return eERR_CMD_PARAM_ERROR;
        return ForAllDests([&](eDest_tag dest) { return (m_input->*m_quantity.set)(value, dest); });
    }

    Quantity m_quantity;
};

class HandlerIHTOTALGeneric : public TimingHandler {
public:
    explicit HandlerIHTOTALGeneric(Input* input)
        : TimingHandler(input, {.letter = 't',
                                .reply = " -i %d -t% d --min %d --max %d",
                                .range = GetHorTotalPixelsMinMax,
                                .get = &Input::GetHTotal,
                                .set = &Input::SetHTotal})
    {
    }
};

class HandlerIHATVGeneric : public TimingHandler {
public:
    explicit HandlerIHATVGeneric(Input* input)
        : TimingHandler(input, {.letter = 'a',
                                .reply = " -i %d -a %d --min %d --max %d",
                                .range = GetHorActivePixelsMinMax,
                                .get = &Input::GetHActive,
                                .set = &Input::SetHActive})
    {
    }
};

class HandlerIHPOSGeneric : public TimingHandler {
public:
    explicit HandlerIHPOSGeneric(Input* input)
        : TimingHandler(input, {.letter = 'p',
                                .reply = " -i %d -p %d --min %d --max %d",
                                .range = GetHPosMinMax,
                                .get = &Input::GetHPos,
                                .set = &Input::SetHPos})
    {
    }
};

// Uses the same letter as the horizontal active size. The command id under which
// AddSizingHandlers() registers each class tells the two apart.
class HandlerIVATVGeneric : public TimingHandler {
public:
    explicit HandlerIVATVGeneric(Input* input)
        : TimingHandler(input, {.letter = 'a',
                                .reply = " -i %d -a %d --min %d --max %d",
                                .range = GetVertActiveLinesMinMax,
                                .get = &Input::GetVActive,
                                .set = &Input::SetVActive})
    {
    }
};

class HandlerIVPOSGeneric : public TimingHandler {
public:
    explicit HandlerIVPOSGeneric(Input* input)
        : TimingHandler(input, {.letter = 'p',
                                .reply = " -i %d -p %d --min %d --max %d",
                                .range = GetVPosMinMax,
                                .get = &Input::GetVPos,
                                .set = &Input::SetVPos})
    {
    }
};

// Not a TimingHandler: the total is reported without a range, and Act() answers any attempt to set
// it with a parameter error.
class HandlerIVTOTALGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    int Query(Command* cmd) override
    {
        return ReplyFields(cmd, " -i %d -t %d", InputNum(), m_input->GetVTotal(FirstDest()));
    }
    int Act(const Command& /*cmd*/) override { return eERR_CMD_PARAM_ERROR; }
};

// Takes the aspect ratio as a preset number (-r), as the format's own (-d) or as a free value
// (-c). Act() turns each of them into one float and stores only that, so Query() has to find the
// preset number again by comparing ratios.
class HandlerIARGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    // These limits apply to -c and are reported as --min and --max. The ratio that -d takes from
    // the format is not held to them.
    static constexpr float kMin = 0.4F;
    static constexpr float kMax = 3.0F;

    /// Numbered from 1, as in IAR.list.
    static constexpr std::array kPresets = {1.0F, 1.5F, 1.333F, 1.25F, 1.6F, 1.777F};
    static constexpr int kPresetCount = kPresets.size();

    /// The last preset, 16:9, rounded instead of cut off.
    static constexpr float kWideRounded = 1.778F;

    static std::string PresetField(float aspect)
    {
        // The number is the array index plus one: 1.5 gives -r2, and both 1.777 and 1.778 give
        // -r6. Reordering kPresets would change the meaning of the numbers that clients send.
        for (int preset = 1; preset <= kPresetCount; ++preset) {
            if (IsEqual(aspect, kPresets[preset - 1]) || (preset == kPresetCount && IsEqual(aspect, kWideRounded)))
                return StringPrintf(" -r%d", preset);
        }
        return "";
    }

    // A digital signal on a DVI connection is judged by its active pixels and lines. Everything
    // else, analog over DVI included, goes by GetIRes().
    float DefaultAspect() const
    {
        const eDest_tag dest = FirstDest();
        if (m_input->IsDVIConn() && !IsAnalog())
            return Input::GetDVIDefaultAspectRatio(m_input->GetHActive(dest), m_input->GetVActive(dest));
        return Input::GetDefaultAspectRatio(m_input->GetIRes(dest));
    }

    // The options are tried in the order -r, -d, -c, and the first usable one wins. A preset
    // number that GetInt() refuses does not end the search, so a -d or -c beside it still counts.
    // Without a usable option the result is empty, which Act() answers with a parameter error.
    std::optional<float> RequestedAspect(const Command& cmd) const
    {
        if (int preset = 0; cmd.GetInt('r', preset, 1, kPresetCount))
            return kPresets[preset - 1];
        if (cmd.OptionPresent('d'))
            return m_input->GetDestVideoFormat(FirstDest())->FormatGetAspectRatio();
        if (float custom = 0; cmd.GetFloat('c', custom, kMin, kMax))
            return custom;
        return std::nullopt;
    }

    int Query(Command* cmd) override
    {
        const float aspect = Settings().AspectRatio;
        return ReplyFields(cmd, " -i%d%s -c%3.3f --min %3.3f --max %3.3f --default %3.3f", InputNum(),
                           PresetField(aspect).c_str(), aspect, kMin, kMax, DefaultAspect());
    }

    int List(Command* cmd) override { return HandleListRequest(cmd); }

    int Act(const Command& cmd) override
    {
        if (!Meets({.native = true}))
            return eERR_NOT_APPLICABLE;
        const std::optional<float> aspect = RequestedAspect(cmd);
        if (!aspect)
            return eERR_CMD_PARAM_ERROR;
        return ForAllDests([&](eDest_tag dest) { return m_input->SetAspectRatio(*aspect, dest); });
    }
};

// Native and Stretch are the ends of the range handed to the base class, so a mode added outside
// them needs new limits here as well as an entry in List().
class HandlerIFILLGeneric : public AdjustmentHandler<eInputFillMode> {
public:
    explicit HandlerIFILLGeneric(Input* input)
        : AdjustmentHandler(input, {.letter = 'm',
                                    .min = ToInt(eInputFillMode::Native),
                                    .max = ToInt(eInputFillMode::Stretch),
                                    .reply = " -i %d -m %d --min %d --max %d",
                                    .value = {&Input::GetInputFillMode, &InputSettingsIF::GetInputFillMode,
                                              &Input::SetInputFillMode}})
    {
    }

private:
    int List(Command* cmd) override
    {
        return ReplyChoices(cmd, {{ToInt(eInputFillMode::Native), "Native"},
                                  {ToInt(eInputFillMode::Zoom), "Zoom"},
                                  {ToInt(eInputFillMode::Stretch), "Stretch"}});
    }

    int Apply(eInputFillMode mode) override
    {
        // The logo is refused before the setter runs, so neither its fill mode nor the menu is
        // touched.
        if (InputNum() == kLogoInput)
            return eERR_CMD_PARAM_ERROR;
        const int status = UntilFailure(Setter(mode));
        // The menu is redrawn only after a successful change. Its own status is dropped, so a
        // failed refresh does not make the command fail.
        if (status >= 0)
            InputManager::RefreshMenu();
        return status;
    }
};

/// Crop and pan: one option of any size, and only in the fill mode Native.
class CropAndPanHandler : public InputCommandHandler {
protected:
    CropAndPanHandler(Input* input, char letter) : InputCommandHandler(input), m_letter(letter) {}

    // Act() calls this once the input meets the condition and the option held a number. It reads
    // that number without limits, so each override has to deal with values out of range.
    virtual int Apply(int value, const Command& cmd) = 0;

    /// The crop that leaves `kept` of `active`. When there is none, a crop that every format refuses.
    static uint16_t CropLeaving(int kept, uint16_t active)
    {
        // Keeping 1280 of 1920 gives a crop of 640. Without the test, a negative or too large
        // `kept` would be narrowed to an unrelated crop that might be accepted.
        return kept >= 0 && kept <= active ? static_cast<uint16_t>(active - kept) : UINT16_MAX;
    }

    // Rounds down by clearing the lowest bit: 1283 becomes 1282, and -3 becomes -4.
    static int Even(int value) { return value & ~1; }

    int SetHCrop(uint16_t crop)
    {
        return ForAllDests([&](eDest_tag dest) { return m_input->SetHCrop(crop, dest); });
    }

    // The picture can move by half the crop to either side: a crop of 640 gives -320 to 320, and
    // no crop gives 0 to 0.
    int ReplyPan(Command* cmd, int pan, int crop) const
    {
        return ReplyFields(cmd, " -i%d -p%d --min %d --max %d", InputNum(), pan, -(crop / 2), crop / 2);
    }

    /// The pan is not held to the range that the crop leaves: a client may send it ahead of the crop.
    int SetPan(int (Input::*set)(int16_t, eDest_tag), int64_t pan)
    {
        // Must come before the cast, which would turn 40000 into -25536. The parameter has 64 bits
        // so that a caller can round the largest int upwards without overflow and still be refused
        // here.
        if (pan < INT16_MIN || pan > INT16_MAX)
            return eERR_CMD_PARAM_ERROR;
        return ForAllDests([&](eDest_tag dest) { return (m_input->*set)(static_cast<int16_t>(pan), dest); });
    }

private:
    int Act(const Command& cmd) override
    {
        if (!Meets({.native = true}))
            return eERR_NOT_APPLICABLE;
        int value = 0;
        return cmd.GetInt(m_letter, value) ? Apply(value, cmd) : eERR_CMD_PARAM_ERROR;
    }

    char m_letter;
};

// Clients name the width that remains, while the settings hold the pixels cut away. Both
// directions are converted with the first destination's active width.
class HandlerIHCROPGeneric : public CropAndPanHandler {
public:
    explicit HandlerIHCROPGeneric(Input* input) : CropAndPanHandler(input, 'w') {}

private:
    int Query(Command* cmd) override
    {
        const int active = m_input->GetHActive(FirstDest());
        // Adding 1 before Even() rounds up, so the reported minimum does not need more than the
        // largest crop: 961 remaining pixels give 962, while 960 stays 960.
        const int min = Even(active - Input::LargestHCrop(active) + 1);
        return ReplyFields(cmd, " -i %d -w %d --min %d --max %d", InputNum(), Even(active - Settings().HCrop), min,
                           Even(active));
    }

    int Apply(int width, const Command& /*cmd*/) override
    {
        return SetHCrop(CropLeaving(width, m_input->GetHActive(FirstDest())));
    }
};

// Works like the width's handler, but the crop must also fit the step that the destination allows,
// and -l makes the width follow the height.
class HandlerIVCROPGeneric : public CropAndPanHandler {
public:
    explicit HandlerIVCROPGeneric(Input* input) : CropAndPanHandler(input, 'h') {}

private:
    int Query(Command* cmd) override
    {
        const int active = m_input->GetVActive(FirstDest());
        int min = Even(active - Input::LargestVCrop(active) + 1);
        // Lifts the even minimum to the crop step: with a step of 4, 542 becomes 544 and 540
        // stays.
        min += min % m_input->GetVCropStep(FirstDest());
        return ReplyFields(cmd, " -i %d -h %d --min %d --max %d", InputNum(), Even(active - Settings().VCrop), min,
                           Even(active));
    }

    int Apply(int height, const Command& cmd) override
    {
        const eDest_tag first = FirstDest();
        const uint16_t lines = m_input->GetVActive(first);
        const uint16_t wanted = CropLeaving(height, lines);
        // Rounds the crop down, so at least the requested height remains: 721 of 1080 lines wants
        // a crop of 359, which a step of 2 makes 358, leaving 722 lines.
        const auto crop = static_cast<uint16_t>(wanted - wanted % m_input->GetVCropStep(first));

        const int status = ForAllDests([&](eDest_tag dest) { return m_input->SetVCrop(crop, dest); });
        // A refused vertical crop ends here, before the width is changed. The test for zero lines
        // protects the division below.
        if (status < 0 || !cmd.OptionPresent('l') || lines == 0)
            return status;

        const uint16_t pixels = m_input->GetHActive(first);
        // Uses the lines that really remain, not the requested height, to keep the active
        // picture's proportions: 722 of 1080 lines with 1920 pixels gives 1283, made even 1282, so
        // a crop of 638. The product is formed in 64 bits because two 16-bit sizes can overflow an
        // int.
        const auto width = static_cast<int>(int64_t{lines - crop} * pixels / lines);
        return SetHCrop(CropLeaving(Even(width), pixels));
    }
};

class HandlerIHPANGeneric : public CropAndPanHandler {
public:
    explicit HandlerIHPANGeneric(Input* input) : CropAndPanHandler(input, 'p') {}

private:
    int Query(Command* cmd) override { return ReplyPan(cmd, Settings().HPan, Settings().HCrop); }
    int Apply(int pan, const Command& /*cmd*/) override { return SetPan(&Input::SetHPan, pan); }
};

class HandlerIVPANGeneric : public CropAndPanHandler {
public:
    explicit HandlerIVPANGeneric(Input* input) : CropAndPanHandler(input, 'p') {}

private:
    int Query(Command* cmd) override { return ReplyPan(cmd, Settings().VPan, Settings().VCrop); }

    int Apply(int pan, const Command& /*cmd*/) override
    {
        // An odd pan would swap the fields. Rounding goes the way of the change, so that a step of 1 still moves.
        int64_t rounded = pan;
        // With 10 stored, a request for 11 becomes 12 and one for 9 becomes 8. Comparing with != 0
        // also catches negative odd values, whose remainder is -1.
        if (m_input->HasTwoFields(FirstDest()) && pan % 2 != 0)
            rounded += Settings().VPan > pan ? -1 : 1;
        return SetPan(&Input::SetVPan, rounded);
    }
};

// Reads no options: the command alone resets the sizing through ForAllDests().
class HandlerISIZERSTGeneric : public InputCommandHandler {
public:
    using InputCommandHandler::InputCommandHandler;

private:
    int Act(const Command& /*cmd*/) override
    {
        return ForAllDests([this](eDest_tag dest) { return m_input->ResetInputSizingParams(dest); });
    }
};

} // namespace

// The handler classes are local to this file, so other files reach them only through this
// function. Each new sizing handler needs its line here.
void AddSizingHandlers(Input& input)
{
    AddHandler<HandlerIHTOTALGeneric>(input, eCMD_IHTOTAL);
    AddHandler<HandlerIHATVGeneric>(input, eCMD_IHATV);
    AddHandler<HandlerIHPOSGeneric>(input, eCMD_IHPOS);
    AddHandler<HandlerIVATVGeneric>(input, eCMD_IVATV);
    AddHandler<HandlerIVPOSGeneric>(input, eCMD_IVPOS);
    AddHandler<HandlerIVTOTALGeneric>(input, eCMD_IVTOTAL);
    AddHandler<HandlerIARGeneric>(input, eCMD_IAR);
    AddHandler<HandlerIFILLGeneric>(input, eCMD_IFILL);
    AddHandler<HandlerIHCROPGeneric>(input, eCMD_IHCROP);
    AddHandler<HandlerIVCROPGeneric>(input, eCMD_IVCROP);
    AddHandler<HandlerIHPANGeneric>(input, eCMD_IHPAN);
    AddHandler<HandlerIVPANGeneric>(input, eCMD_IVPAN);
    AddHandler<HandlerISIZERSTGeneric>(input, eCMD_ISIZERST);
}
