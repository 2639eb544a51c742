// The way from a connector to a video processor: analog multiplexer, ADC or decoder, crosspoint.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "devices/AD9984.h"
#include "inputvideo/ResourceManager.h"

using namespace fpga;

namespace {

// These three have a field for each analog path.
constexpr int kAnalogSource = 0x0190; ///< the input's number, less 1
constexpr int kAnalogRoute = 0x0192;
constexpr int kDecoderOutput = 0x0194;
constexpr int kPathField = 0x7;
constexpr int kDecoderOutputOn = 0x1;

constexpr int kSdiDataWidth = 0x0196;
constexpr int kSourceOfDestA = 0x0990;
constexpr int kSourceOfDestB = 0x0992;
constexpr int kForcedBlack = 0x0996; ///< a bit for each destination
constexpr int kForcedBlackUsedBits = 0xF;
constexpr int kMuxSamplePoint = 0x0998;
constexpr int kMezzanineSource = 0x099A;
constexpr int kLastMezzanineSource = 3;

struct DviReceiver {
    eSource_tag source;
    int equalizer;
};

/// By input, from kFirstDviInput.
constexpr DviReceiver kDviReceivers[] = {
    {eSource_tag::Dvi5, 0x0314},
    {eSource_tag::Dvi6, 0x0316},
    {eSource_tag::Dvi7, 0x0324},
    {eSource_tag::Dvi8, 0x0326},
};
constexpr int kEqualizerStep = 15;

constexpr bool IsRoute(eRoute_tag route)
{
    return route == eRoute_tag::ADC || route == eRoute_tag::Decoder;
}

constexpr int FieldShift(ePath_tag path)
{
    return path == ePath_tag::A ? 0 : 4;
}

// Takes anything but ADC as the decoder and anything but path A as path B, so both arguments have
// to be checked first, as RunAnalogRoute does.
constexpr eSource_tag SourceOf(ePath_tag path, eRoute_tag route)
{
    if (route == eRoute_tag::ADC)
        return path == ePath_tag::A ? eSource_tag::AdcA : eSource_tag::AdcB;
    return path == ePath_tag::A ? eSource_tag::DecoderA : eSource_tag::DecoderB;
}

// Hands the status back unchanged, so it can wrap a return. A positive status passes without a
// message.
int Reported(int status, const char* operation)
{
    if (status < 0)
        printf("assert in %s\n", operation);
    return status;
}

/// A step that fails prints its letter, and ends the sequence.
int RunAnalogRoute(FPGA& fpga, int input, ePath_tag path, eRoute_tag route, eDest_tag dest)
{
    AD9984& adc = *GetResourceManager()->GetADC(path);

    int status = eSUCCESS;
    // Stores the latest status for the enclosing function to return, and yields false on failure
    // so that the && chains below skip the remaining steps.
    const auto step = [&status](char letter, int stepStatus) {
        status = stepStatus;
        if (status < 0)
            printf("%c\n", letter);
        return status >= 0;
    };
    const auto check = [&step](char letter, bool valid) { return step(letter, valid ? eSUCCESS : eERR_FAILED); };

    // The checks come before the first register write, so a bad argument leaves the present
    // routing alone.
    if (!check('a', HasAnalogPins(input)) || !check('b', IsPath(path)) || !check('c', IsRoute(route)) ||
        !check('d', IsMainDest(dest)))
        return status;

    // The two chips share the path's data lines, so one lets go before the other drives them.
    const bool handedOver =
        route == eRoute_tag::Decoder
            ? step('e', adc.SetOutputEnable(false)) && step('f', fpga.SetDecoderOutputEnable(path, true))
            : step('g', fpga.SetDecoderOutputEnable(path, false)) && step('h', adc.SetOutputEnable(true));

    // The destination is switched last, once the path carries the new input. For path B and the
    // decoder the order is e, f, i, j, then DecoderB as the destination's source.
    if (!handedOver || !step('i', fpga.SetAnalogSource(input, path)) || !step('j', fpga.SetAnalogPath(path, route)))
        return status;
    return fpga.SetDestSource(dest, SourceOf(path, route));
}

} // namespace

// Status starts as a failure, so a rejected argument is reported like a failed write.
int FPGA::SetDestSource(eDest_tag dest, eSource_tag source)
{
    int status = eERR_FAILED;
    if (IsMainDest(dest) && source >= eSource_tag::AdcA && source <= eSource_tag::Dvi8)
        status = Write(dest == eDest_tag::A ? kSourceOfDestA : kSourceOfDestB, static_cast<uint16_t>(source));
    return Reported(status, __func__);
}

// A failure shows up as a trail: if the write in SetAnalogSource fails, its own message comes
// first, then the letter i, then the message from here.
int FPGA::RouteAnalog(int input, ePath_tag path, eRoute_tag route, eDest_tag dest)
{
    return Reported(RunAnalogRoute(*this, input, path, route, dest), __func__);
}

// The result covers the digital route alone: the status of the analog selection is dropped, so a
// failure there prints its message but does not stop the switch.
int FPGA::RouteDVI(int input, eDest_tag dest)
{
    // The connector's analog pins stay in view, for when the source changes to them.
    SetAnalogSource(input, GetResourceManager()->GetPath(input, dest));

    if (!IsDviInput(input))
        return eERR_CMD_PARAM_ERROR;
    return SetDestSource(dest, kDviReceivers[input - kFirstDviInput].source);
}

int FPGA::RouteSDI(eDest_tag dest)
{
    return SetDestSource(dest, eSource_tag::Sdi);
}

int FPGA::RouteLogo(eDest_tag dest)
{
    return SetDestSource(dest, eSource_tag::Logo);
}

int FPGA::SetAnalogSource(int input, ePath_tag path)
{
    int status = eERR_FAILED;
    // Input kFirstInput + 2 on path B clears mask 0x70 and sets 0x20; path A's field in the same
    // register is kept.
    if (HasAnalogPins(input) && IsPath(path))
        status = Modify(kAnalogSource, kPathField << FieldShift(path), (input - kFirstInput) << FieldShift(path));
    return Reported(status, __func__);
}

int FPGA::SetAnalogPath(ePath_tag path, eRoute_tag route)
{
    int status = eERR_FAILED;
    if (IsPath(path) && IsRoute(route))
        status = Modify(kAnalogRoute, kPathField << FieldShift(path), ToInt(route) << FieldShift(path));
    if (status < 0)
        printf("assert in SetAnalogPath path (%d)  route (%d)\n", ToInt(path), ToInt(route));
    return status;
}

// On failure *route is left as it was, so the status has to be checked before using it.
int FPGA::GetAnalogPath(ePath_tag path, eRoute_tag* route)
{
    uint16_t routes = 0;
    const int status = IsPath(path) ? Read(kAnalogRoute, &routes) : eERR_FAILED;
    if (status == eSUCCESS)
        *route = static_cast<eRoute_tag>(routes >> FieldShift(path) & kPathField);
    return Reported(status, __func__);
}

int FPGA::SetDecoderOutputEnable(ePath_tag path, bool enable)
{
    int status = eERR_FAILED;
    if (IsPath(path))
        status = SetBits(kDecoderOutput, kDecoderOutputOn << FieldShift(path), enable);
    return Reported(status, __func__);
}

int FPGA::SetMezzSource(eMezzSource source)
{
    if (ToInt(source) < 0 || ToInt(source) > kLastMezzanineSource)
        return eERR_FAILED;
    return Write(kMezzanineSource, static_cast<uint16_t>(source));
}

int FPGA::SetVideoOnVXPInputToBlack(eDest_tag dest, bool black)
{
    const int bit = 1 << GetPort(dest);
    // The mask also takes in the bits above the four used ones, so they are written as 0 whenever
    // a destination is changed, while the other destinations keep their state. For port 2 the mask
    // is ~0xF | 0x4.
    const bool done =
        IsMainDest(dest) && Modify(kForcedBlack, ~kForcedBlackUsedBits | bit, black ? bit : 0) == eSUCCESS;
    // Whatever went wrong comes back as eERR_FAILED, and the message carries the name
    // SetInputModetoVXP, which is the one to look for in a log.
    return Reported(done ? eSUCCESS : eERR_FAILED, "SetInputModetoVXP");
}

int FPGA::SetSDIDataWidth(uint16_t width)
{
    return Write(kSdiDataWidth, width);
}

int FPGA::SetMuxVideoSamplePoint(eMuxSamplePoint point)
{
    return Write(kMuxSamplePoint, static_cast<uint16_t>(point));
}

int FPGA::SetDviInputEqualization(int input, int level)
{
    if (!IsDviInput(input))
        return eERR_OUT_OF_RANGE;
    const int index = input - kFirstDviInput;
    // Level 0 writes 15 and level 3 writes 60.
    const int status = Write(kDviReceivers[index].equalizer, static_cast<uint16_t>((level + 1) * kEqualizerStep));
    return NoteOwed(m_failedEqualization.at(index), status, level);
}

// Goes through the setter, which clears a level that is now accepted and notes again one that
// fails. A failure on one input does not keep the others from being tried.
int FPGA::RepeatFailedEqualizations()
{
    FirstFailure result;
    for (int input = kFirstDviInput; input <= kLastDviInput; ++input) {
        if (const std::optional<int> level = m_failedEqualization.at(input - kFirstDviInput))
            result.Note(SetDviInputEqualization(input, *level));
    }
    return result.Status();
}
