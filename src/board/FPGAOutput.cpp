// The stages behind the video processors: test pattern, raster box, syncs, gamma and fade.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "video/OutputConnectors.h"

namespace {

/// Where a stage's two groups of registers start.
struct Stage {
    int generator;
    int fader;
};
// Both stages lay out their registers alike, so an address is the stage's start plus an offset:
// the preview fade status sits at 0x1300 + 0x4 = 0x1304.
constexpr Stage kProgramStage{.generator = 0x0C00, .fader = 0x0A20};
constexpr Stage kPreviewStage{.generator = 0x1400, .fader = 0x1300};

// Offsets from the generator
constexpr int kPatternControl = 0x00;
constexpr int kHRampStep = 0x02;
constexpr int kVRampStep = 0x04;
constexpr int kFlatRed = 0x06;
constexpr int kFlatGreen = 0x08;
constexpr int kFlatBlue = 0x0A;
constexpr int kFirstLine = 0x10;
constexpr int kLastLine = 0x12;
constexpr int kAnalogSyncMode = 0x40;
constexpr int kAnalogVSync = 0x42;
constexpr int kDviHSync = 0x44;
constexpr int kDviVSync = 0x46;

// kPatternControl
constexpr int kPatternNumber = 0x000F;
constexpr int kPatternAndBoxColor = 0x00FF;
constexpr int kBoxBlue = 1 << 4;
constexpr int kBoxGreen = 1 << 5;
constexpr int kBoxRed = 1 << 6;
constexpr int kBoxOn = 1 << 8;

// Offsets from the fader
constexpr int kFadeControl = 0x0;
constexpr int kFadeStep = 0x2;
constexpr int kFadeStatus = 0x4;

// kFadeControl
constexpr int kFadeToBlack = 0x0000;
constexpr int kFadeToPicture = 0x0100;

// kFadeStatus
constexpr int kAtPicture = 1 << 0;
constexpr int kAtBlack = 1 << 1;

constexpr int kGammaReset = 0x09E0;
constexpr int kGammaSelect = 0x09E2;
constexpr int kGammaData = 0x09E4;
constexpr int kAllComponents = 0x7;

constexpr int kLastBuiltInPattern = 10;

struct FlatField {
    int pattern;
    uint16_t red, green, blue;
};
constexpr uint16_t kFull = 0xFFFF;
constexpr uint16_t kHalf = 0x8000;
constexpr FlatField kBlackField{12, 0, 0, 0};
constexpr FlatField kFlatFields[] = {
    {kFlatFieldTestPattern, kHalf, kHalf, kHalf},
    {11, kFull, kFull, kFull},
    kBlackField,
    {13, kFull, 0, 0},
    {14, 0, kFull, 0},
    {15, 0, 0, kFull},
};

struct SyncSetting {
    uint16_t horizontal, vertical;
};
constexpr uint16_t kNegative = 0;
constexpr uint16_t kPositive = 1;
constexpr uint16_t kComposite = 2;

/// By sync type, from kFirstSync.
constexpr SyncSetting kSyncSettings[] = {
    {kPositive, kPositive}, {kPositive, kNegative},  {kNegative, kPositive},
    {kNegative, kNegative}, {kComposite, kNegative},
};

// Anything but kProgramOutput, kBothOutputs included, gets the preview generator, so a caller that
// wants both has to call once for each.
int Generator(int output)
{
    return (output == kProgramOutput ? kProgramStage : kPreviewStage).generator;
}

const FlatField& FlatFieldOf(int pattern)
{
    for (const FlatField& field : kFlatFields) {
        if (field.pattern == pattern)
            return field;
    }
    return kBlackField;
}

// Takes the active length in pixels or lines and writes 2^22 / length, rounded to nearest. For
// 1920, 2^23 / 1920 gives 4369, and (4369 + 1) / 2 gives 2185, where plain division of 2^22 would
// give 2184. The zero check has to come before the division.
int WriteRampStep(FPGA& fpga, int address, uint16_t length)
{
    if (length == 0)
        return eERR_FAILED;

    // A ramp spans 2^22. The extra bit rounds the step.
    const int doubled = (1 << 23) / length;
    return fpga.Write(address, static_cast<uint16_t>((doubled + 1) / 2));
}

// One table serves both connectors; lastType narrows it for the caller and must not lie beyond the
// table's last entry, since it is the sole upper bound on the index. The vertical register is left
// alone when the horizontal write fails.
int WriteSync(FPGA& fpga, int horizontalAddress, int verticalAddress, int type, int lastType)
{
    if (type < kFirstSync || type > lastType)
        return eERR_OUT_OF_RANGE;

    const SyncSetting& sync = kSyncSettings[type - kFirstSync];
    const int status = fpga.Write(horizontalAddress, sync.horizontal);
    return status == eSUCCESS ? fpga.Write(verticalAddress, sync.vertical) : status;
}

} // namespace

// Reads the control word first so that the bits from 8 up, the box switch among them, can be put
// back. The box color bits are cleared, so SetRasterBoxColor has to follow a change of pattern if
// the box is to have a color. A failed read ends the call before anything is written.
int FPGA::SelectTestPattern(int output, int pattern)
{
    const int address = Generator(output) + kPatternControl;
    uint16_t control = 0;
    if (const int status = Read(address, &control); status != eSUCCESS)
        return status;

    FirstFailure result;
    // A number beyond the built-in patterns, below them included, shows its flat field or black.
    if (pattern == kFlatFieldTestPattern || pattern < kNoTestPattern || pattern > kLastBuiltInPattern) {
        const FlatField& field = FlatFieldOf(pattern);
        // The color goes out ahead of the pattern number, so the flat field does not come up in
        // the color of an earlier one. If this write fails, the pattern is still selected and the
        // failure is returned.
        result.Note(SetTPFlatFieldColor(output, field.red, field.green, field.blue));
        // The flat fields are software numbers for one hardware pattern: 13 loads red into the
        // color registers, then selects kFlatFieldTestPattern.
        pattern = kFlatFieldTestPattern;
    }
    result.Note(Write(address, static_cast<uint16_t>((control & ~kPatternAndBoxColor) | (pattern & kPatternNumber))));
    return result.Status();
}

int FPGA::SetRasterBoxColor(int output, bool red, bool green, bool blue)
{
    return Modify(Generator(output) + kPatternControl, kBoxRed | kBoxGreen | kBoxBlue,
                  (red ? kBoxRed : 0) | (green ? kBoxGreen : 0) | (blue ? kBoxBlue : 0));
}

int FPGA::SetRasterBoxMode(int output, bool on)
{
    return SetBits(Generator(output) + kPatternControl, kBoxOn, on);
}

int FPGA::SetTPHorizStepSize(int output, uint16_t width)
{
    return WriteRampStep(*this, Generator(output) + kHRampStep, width);
}

int FPGA::SetTPVertStepSize(int output, uint16_t height)
{
    return WriteRampStep(*this, Generator(output) + kVRampStep, height);
}

int FPGA::SetTPFlatFieldColor(int output, uint16_t red, uint16_t green, uint16_t blue)
{
    const int generator = Generator(output);
    return WriteAll({{generator + kFlatRed, red}, {generator + kFlatGreen, green}, {generator + kFlatBlue, blue}});
}

int FPGA::SetTPVertFirstAndLastLine(int output, uint16_t first, uint16_t last)
{
    return WriteAll({{Generator(output) + kFirstLine, first}, {Generator(output) + kLastLine, last}});
}

int FPGA::SetDVIOutputSync(int output, int type)
{
    return WriteSync(*this, Generator(output) + kDviHSync, Generator(output) + kDviVSync, type, kLastDviSync);
}

int FPGA::SetAnalogOutputSync(int output, int type)
{
    return WriteSync(*this, Generator(output) + kAnalogSyncMode, Generator(output) + kAnalogVSync, type,
                     kLastAnalogSync);
}

int FPGA::WriteOutGammaLUT(std::span<const uint16_t> table)
{
    // The data port counts its own addresses, so after a lost write every further entry would be misplaced.
    int status = WriteAll({{kGammaReset, 1}, {kGammaReset, 0}, {kGammaSelect, kAllComponents}});
    // A failed setup also stops the loop before its first entry. An empty table still resets the
    // port, and then returns the setup's status.
    for (size_t i = 0; i < table.size() && status == eSUCCESS; ++i)
        status = Write(kGammaData, table[i]);
    return status;
}

int FPGA::FadeToBlackOnOutput(int output, bool toBlack, int frames, bool wait)
{
    const bool program = output == kProgramOutput || output == kBothOutputs;
    const bool preview = output == kPreviewOutput || output == kBothOutputs;

    FirstFailure result;
    const auto start = [&](const Stage& stage, std::optional<Fade>* failed) {
        // The step is in place before the direction is written, so the fade runs at the rate for
        // these frames.
        const int status = WriteAll({{stage.fader + kFadeStep, fpga::TransitionStep(frames)},
                                     {stage.fader + kFadeControl, toBlack ? kFadeToBlack : kFadeToPicture}});
        // A fade that fails is kept with its arguments for RepeatFailedFades; one that succeeds
        // clears what was owed before.
        result.Note(NoteOwed(*failed, status, {.toBlack = toBlack, .frames = frames}));
    };
    if (program)
        start(kProgramStage, &m_failedProgramFade);
    if (preview)
        start(kPreviewStage, &m_failedPreviewFade);
    if (!wait)
        return result.Status();

    // A stage counts as done until it says otherwise: a dead bus must not hold up the command for the whole wait.
    bool programDone = true;
    bool previewDone = true;
    const int arrived = toBlack ? kAtBlack : kAtPicture;
    for (int poll = 0; poll < fpga::TransitionPolls(frames); ++poll) {
        if (program)
            ReadFlag(kProgramStage.fader + kFadeStatus, arrived, &programDone);
        // Without the mezzanine previewDone stays true, so a fade of both outputs waits for the
        // program stage alone.
        if (preview && PreviewMezzInstalled())
            ReadFlag(kPreviewStage.fader + kFadeStatus, arrived, &previewDone);
        if (programDone && previewDone)
            return result.Status();
        TimeDelay_ms(fpga::kTransitionPollMs);
    }
    // A timeout is logged but not returned: the status tells whether the fades were started, not
    // whether they arrived.
    DebugPrintf("FPGA::FadeToBlackOnOutput to %d timed out\n", toBlack);
    return result.Status();
}

int FPGA::RepeatFailedFades()
{
    FirstFailure result;
    // The pairs hold copies, so the notes that the calls below update do not change the values
    // being repeated. With wait off, a repeat returns without polling.
    for (const auto& [output, failed] :
         {std::pair{kProgramOutput, m_failedProgramFade}, std::pair{kPreviewOutput, m_failedPreviewFade}}) {
        if (failed)
            result.Note(FadeToBlackOnOutput(output, failed->toBlack, failed->frames, false));
    }
    return result.Status();
}
