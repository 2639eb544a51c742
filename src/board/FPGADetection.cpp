// Whether an input has a signal, and of which kind.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "board/StatusBits.h"
#include "board/UnitIdentity.h"
#include "devices/GS2961.h"
#include "inputvideo/ResourceManager.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "video/VideoFormatsStd.h"

using namespace fpga;

namespace {

constexpr int kSyncStatus = 0x019A;

constexpr int kAnalogFormatA = 0x01A0;
constexpr int kAnalogFormatB = 0x01A2;
constexpr int kAnalogFormatField = 0x7;

constexpr int kDecoderSignal = 0x01A4; ///< a field for each destination
constexpr int kDecoderSignalBits = 2;
constexpr int kDecoderSignalField = 0x3;

/// By the value of that field.
constexpr eDecoderSignal kDecoderSignals[] = {eDecoderSignal::YPbPr, eDecoderSignal::CVBS, eDecoderSignal::YC,
                                              eDecoderSignal::None};

/// By input, from kFirstDviInput.
constexpr StatusBit kDigitalSync[] = {DVIA_Detected, DVIB_Detected, DVIC_Detected, DVID_Detected};

// The range check has to come first: it keeps the index within the four entries of the table.
bool HasDigitalSync(int input, uint16_t bits)
{
    return IsDviInput(input) && kDigitalSync[input - kFirstDviInput](bits);
}

bool HasAnalogConnector(int input)
{
    return HasAnalogPins(input) && input <= LastDviInput();
}

// Any path but A is taken as B, so callers check IsPath() first.
bool HSyncOnPath(ePath_tag path, uint16_t bits)
{
    return (path == ePath_tag::A ? AnalogPathAHSyncDetected : AnalogPathBHSyncDetected)(bits);
}

bool GreenSyncOnPath(ePath_tag path, uint16_t bits)
{
    return (path == ePath_tag::A ? AnalogPathASOGDetected : AnalogPathBSOGDetected)(bits);
}

} // namespace

// Unlike Read(), this writes the result even on failure: the word stays 0 and the input counts as
// having no sync.
int FPGA::InputHasDigitalSync(int input, bool& present)
{
    uint16_t bits = 0;
    const int status = Read(kSyncStatus, &bits);
    present = HasDigitalSync(input, bits);
    return status;
}

bool FPGA::SyncOnAnalogPath(ePath_tag path, uint16_t bits)
{
    return IsPath(path) && (HSyncOnPath(path, bits) || GreenSyncOnPath(path, bits));
}

// Horizontal sync takes precedence. When a path shows both kinds, the answer is false.
bool FPGA::SogOnAnalogPath(ePath_tag path, uint16_t bits)
{
    return IsPath(path) && !HSyncOnPath(path, bits) && GreenSyncOnPath(path, bits);
}

bool FPGA::SyncDetected(int input, eDest_tag dest)
{
    const ePath_tag path = GetResourceManager()->GetPath(input, dest);
    uint16_t bits = 0;
    // Read before the SDI branch, so a failing bus reports no sync for the SDI input too, although
    // that branch does not use the word.
    if (Read(kSyncStatus, &bits) != eSUCCESS)
        return false;

    if (input == kSdiInput) {
        uint16_t standard = 0;
        return GetGS2961()->IsValidSDIFormatDetected(standard);
    }
    // Digital sync counts whatever the path is. Only the analog test needs a valid one.
    return HasAnalogConnector(input) && (HasDigitalSync(input, bits) || SyncOnAnalogPath(path, bits));
}

bool FPGA::IsAnalogSOGDetected(int input, eInputTypes type, eDest_tag dest)
{
    if (dest == eDest_tag::Undefined)
        return false;

    const ePath_tag path = GetResourceManager()->GetPath(input, dest);
    uint16_t bits = 0;
    if (Read(kSyncStatus, &bits) != eSUCCESS || !HasAnalogConnector(input))
        return false;
    // An input that is also a DVI input counts only while its type is RGB. The other analog inputs
    // count with any type.
    return (!IsDviInput(input) || type == eInputTypes::RGB) && SogOnAnalogPath(path, bits);
}

eDecoderSignal FPGA::GetDecoderType(eDest_tag dest, int input)
{
    // Only logs. The return for an unusable input is decided by the HasAnalogPins() test below.
    if (!IsInputNumber(input))
        ErrorPrintf("FPGA::GetDecoderType: Input %d invalid\n", input);
    if (!HasAnalogPins(input))
        return eDecoderSignal::None;

    // A route that cannot be read could not be put back, so it is left alone.
    const ePath_tag path = GetResourceManager()->GetPath(input, dest);
    // The preset carries out the rule above: if the read fails, route still says Decoder, borrowed
    // is false, and neither SetAnalogPath() runs.
    eRoute_tag route = eRoute_tag::Decoder;
    GetAnalogPath(path, &route);
    const bool borrowed = route != eRoute_tag::Decoder;
    if (borrowed) {
        SetAnalogPath(path, eRoute_tag::Decoder);
        TimeDelay_us(5000);
    }

    // Waited in both cases, so the call takes 20 ms when the path already leads to the decoder and
    // 25 ms when it is borrowed.
    TimeDelay_us(20000);
    uint16_t signals = 0;
    const int status = Read(kDecoderSignal, &signals);
    // Put back before the status is looked at, so that a failed read does not leave the path on
    // the decoder.
    if (borrowed)
        SetAnalogPath(path, route);

    if (status != eSUCCESS)
        return eDecoderSignal::None;
    // The shift binds tighter than the mask. A has bits 0-1 and B bits 2-3: the word 6 gives index
    // 2, YC, for A and index 1, CVBS, for B. The mask keeps the index within the table's four
    // entries.
    return kDecoderSignals[signals >> (dest == eDest_tag::B ? kDecoderSignalBits : 0) & kDecoderSignalField];
}

// Both outputs stay untouched on every failure. On success, any value of the three-bit field other
// than NTSC or PAL becomes Other.
int FPGA::GetAnalogFormat(int input, ePath_tag path, tag_eAnalogFormat* format, std::string* name)
{
    if (!HasAnalogPins(input) || !IsPath(path))
        return eERR_FAILED;
    if (const int status = SetAnalogSource(input, path); status != eSUCCESS)
        return status;

    // The path has just been switched to this input, so the format is read only after a wait.
    // Without it the register could still describe the previous input.
    TimeDelay_ms(20);
    uint16_t word = 0;
    if (const int status = Read(path == ePath_tag::A ? kAnalogFormatA : kAnalogFormatB, &word); status != eSUCCESS)
        return status;

    *format = static_cast<tag_eAnalogFormat>(word & kAnalogFormatField);
    if (*format == tag_eAnalogFormat::NTSC)
        *name = kNtscName;
    else if (*format == tag_eAnalogFormat::PAL)
        *name = kPalName;
    else
        *format = tag_eAnalogFormat::Other;
    return eSUCCESS;
}
