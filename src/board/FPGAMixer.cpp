// The program output's mixer. It shows each destination's picture inside a rectangle, and the logo everywhere else.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/PictureWindow.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "video/VideoMisc.h"

#include <algorithm>

using namespace fpga;

namespace {

// Places the destinations' pictures on the program output and fades between them and the logo.
// Rectangles are worked out from window, aspect and fill mode, and cut to the screen. The command
// register takes whole commands, so each one for the pips is built anew from the pip settings, the
// windows meant and the action. A transition is a direction command followed by a step; its
// progress is read from the status register.
constexpr int kCommand = 0x0E00; ///< every write is a whole command
constexpr int kStep = 0x0E02;
constexpr int kRectangleA = 0x0E08;
constexpr int kRectangleB = 0x0E10;
constexpr int kStatus = 0x0E18;

// Offsets within a rectangle
constexpr int kFirstColumn = 0x0;
constexpr int kLastColumn = 0x2;
constexpr int kFirstLine = 0x4;
constexpr int kLastLine = 0x6;

// kCommand
constexpr int kForceTo1 = 1 << 0;
constexpr int kForceTo0 = 1 << 4;
constexpr int kMoveTo1 = 1 << 8; ///< in full-screen mode, 1 is destination A
constexpr int kPipCommand = 1 << 12;
constexpr int kForPip1 = 1 << 13;
constexpr int kForPip2 = 1 << 14;
constexpr int kPip1Enabled = 1 << 15;

// kStatus
constexpr int kInTransition = 1 << 0;
constexpr int kAlphaAt1 = 1 << 1;
constexpr int kAlphaAt0 = 1 << 2;

bool IsEnabled(ePipSelect pip)
{
    return GetSystemSettings()->IsPipEnabled(ToInt(pip));
}

// Both sets the two bits, 0x6000.
int WindowBits(ePipSelect pip)
{
    return (pip == ePipSelect::Pip1 || pip == ePipSelect::Both ? kForPip1 : 0) |
           (pip == ePipSelect::Pip2 || pip == ePipSelect::Both ? kForPip2 : 0);
}

// Every pip command has to state again whether pip 1 is enabled, as nothing carries over from the
// last one. Moving both windows to 1 with pip 1 enabled is 0xF100.
int SendPipCommand(FPGA& fpga, bool pip1Enabled, int bits)
{
    return fpga.Write(kCommand, static_cast<uint16_t>(kPipCommand | (pip1Enabled ? kPip1Enabled : 0) | bits));
}

// Sleeps before each look, which gives a new transition time to show in the status. For 30 frames
// it looks up to 61 times, about 3 s; a time-out is only printed and does not reach the caller.
void WaitForPipTransition(FPGA& fpga, bool direction, int frames)
{
    for (int poll = 0; poll <= TransitionPolls(frames); ++poll) {
        TimeDelay_ms(kTransitionPollMs);
        if (!fpga.LogoMixTransitionInProgress())
            return;
    }
    DebugPrintf("FPGA::TransitionPipOverLogoBackground to %d timed out\n", direction);
}

/// A run of columns or lines: the first, and the one after the last.
struct Span {
    int first;
    int end;
};

// Cuts a run to the range from 0 to total. With a total of 1920, a start of -100 and a length of
// 500 give 0 to 400. A run with nothing on the screen becomes 1920 to 1920.
Span OnScreen(int start, int length, int total)
{
    const int first = std::clamp(start, 0, total);
    const int end = std::clamp(start + length, first, total);
    return end > first ? Span{first, end} : Span{total, total};
}

} // namespace

// The ends are one past the last column and line, while the registers hold the last ones: 0 to
// 1920 is written as 0 and 1919.
int FPGA::SetLogoMixRectangle(eDest_tag dest, int firstColumn, int endColumn, int firstLine, int endLine)
{
    const int rectangle = ForDest(dest, __func__, kRectangleA, kRectangleB);
    return WriteAll({{rectangle + kFirstColumn, firstColumn},
                     {rectangle + kLastColumn, endColumn - 1},
                     {rectangle + kFirstLine, firstLine},
                     {rectangle + kLastLine, endLine - 1}});
}

int FPGA::UpdateLogoMixRectangle(eDest_tag dest, float inputAspect, int pipWidth, int pipHeight, int pipX, int pipY,
                                 int outputWidth, int outputHeight, float /*outputAspect*/, eInputFillMode fill)
{
    // Without a logo there is nothing to show around the picture, so the rectangle covers the
    // whole output.
    if (!GetSystemSettings()->HasLogoBackground())
        return SetLogoMixRectangle(dest, 0, outputWidth, 0, outputHeight);

    VideoWindow picture;
    const int status = CalcOWinBasedOnInputFillMode(inputAspect, {pipWidth, pipHeight, pipX, pipY},
                                                    {outputWidth, outputHeight}, fill, picture);
    if (status != eSUCCESS)
        return status;
    // The rectangle is the part of the picture on the screen; a picture wholly beyond it has none, and begins past the
    // screen's last column or line rather than ending before its first, which no word could hold.
    const Span columns = OnScreen(picture.x, picture.width, outputWidth);
    const Span lines = OnScreen(picture.y, picture.height, outputHeight);
    return SetLogoMixRectangle(dest, columns.first, columns.end, lines.first, lines.end);
}

// Goes on after a failure, so one destination's bad window does not keep the other's rectangle or
// the mixer from being set.
int FPGA::UpdateProgramBackgroundRectangles()
{
    FirstFailure result;
    const InputSettingsIF& live = *GetInputSettingsIF();
    for (const eDest_tag dest : kMainDests) {
        const PictureWindow window = GetPictureWindow(dest);
        result.Note(UpdateLogoMixRectangle(dest, live.GetAspectRatio(dest), window.hsize, window.vsize, window.hpos,
                                           window.vpos, window.outWidth, window.outHeight, window.outAspect,
                                           live.GetInputFillMode(dest)));
    }
    result.Note(
        UpdateLogoMixerSetup(GetSystemSettings()->HasLogoBackground(), GetSystemSettings()->GetOutputDisplayMode()));
    return result.Status();
}

// Has an effect only in pip mode. Without a logo both windows are forced to 1, so the pictures
// show whether or not the pips are enabled.
int FPGA::UpdateLogoMixerSetup(bool logoBackground, eOutMode mode)
{
    if (mode != eOutMode::Pip)
        return eSUCCESS;
    if (!logoBackground)
        return ForcePIPRectangleDirection(true, ePipSelect::Both);

    const bool pip1 = IsEnabled(ePipSelect::Pip1);
    const bool pip2 = IsEnabled(ePipSelect::Pip2);
    // One command carries a single direction, so windows that agree share one and windows that
    // differ need two.
    if (pip1 == pip2)
        return ForcePIPRectangleDirection(pip1, ePipSelect::Both);

    FirstFailure result;
    result.Note(ForcePIPRectangleDirection(pip1, ePipSelect::Pip1));
    result.Note(ForcePIPRectangleDirection(pip2, ePipSelect::Pip2));
    return result.Status();
}

// Without kPipCommand this is a full-screen command; a word of 0 moves towards destination B.
int FPGA::SetLogoMixRectangleTransitionDirection(eDest_tag dest)
{
    return Write(kCommand, static_cast<uint16_t>(ForDest(dest, __func__, kMoveTo1, 0)));
}

// A fade of 30 frames moves by 1092 per frame. Zero or fewer frames count as one, whose step of
// 32768 still fits the word.
int FPGA::SetLogoTransDelta(int frames)
{
    return Write(kStep, static_cast<uint16_t>(TransitionStep(frames)));
}

int FPGA::TransitionLogo(eDest_tag dest, int frames)
{
    FirstFailure result;
    result.Note(SetLogoMixRectangleTransitionDirection(dest));
    result.Note(SetLogoTransDelta(frames));
    return result.Status();
}

// Going to 0 has no bit of its own: it is a command without kMoveTo1.
int FPGA::SetPipRectangleTransitionDirection(ePipSelect pip, bool direction)
{
    return SendPipCommand(*this, IsEnabled(ePipSelect::Pip1), (direction ? kMoveTo1 : 0) | WindowBits(pip));
}

// Names neither window, unlike ForcePIPRectangleDirection.
int FPGA::ForcePipAlphaMixerTo0()
{
    return SendPipCommand(*this, IsEnabled(ePipSelect::Pip1), kForceTo0);
}

int FPGA::ForcePipAlphaMixerTo1()
{
    return SendPipCommand(*this, IsEnabled(ePipSelect::Pip1), kForceTo1);
}

// Here pip 1 counts as enabled unless pip 2 alone is, so also when both are off. The other
// commands pass on its setting as it is.
int FPGA::ForcePIPRectangleDirection(bool direction, ePipSelect pip)
{
    const bool onlyPip2 = !IsEnabled(ePipSelect::Pip1) && IsEnabled(ePipSelect::Pip2);
    return SendPipCommand(*this, !onlyPip2, (direction ? kForceTo1 : kForceTo0) | WindowBits(pip));
}

// Does nothing without a logo background. With wait it blocks the caller until the transition ends
// or times out.
int FPGA::TransitionPipOverLogoBackground(ePipSelect pip, bool direction, int frames, bool wait)
{
    if (!GetSystemSettings()->HasLogoBackground())
        return eSUCCESS;

    // The mixer has to start from the far end.
    FirstFailure result;
    // Forces the mixer only if it is not at that end already. This has to precede the direction
    // command, which starts from wherever the mixer stands.
    if (direction && !PipAlphaMixerSetTo0())
        result.Note(ForcePipAlphaMixerTo0());
    if (!direction && !PipAlphaMixerSetTo1())
        result.Note(ForcePipAlphaMixerTo1());

    result.Note(SetPipRectangleTransitionDirection(pip, direction));
    result.Note(SetLogoTransDelta(frames));
    if (wait)
        WaitForPipTransition(*this, direction, frames);
    return result.Status();
}

bool FPGA::LogoMixTransitionInProgress()
{
    return IsBitSet(kStatus, kInTransition);
}

bool FPGA::PipAlphaMixerSetTo1()
{
    return IsBitSet(kStatus, kAlphaAt1);
}

bool FPGA::PipAlphaMixerSetTo0()
{
    return IsBitSet(kStatus, kAlphaAt0);
}
