/*
 * Keeps a status and a path for each input and destination, and moves bookings from pended to
 * preview or program and back to free. The booking calls change the table through SetStatus() and
 * SetPath(), which ignore anything outside it, and the queries work out their answers by scanning
 * it. In full-screen use an input is pended, then routed, then taken. The choice of a path is not
 * stored separately but follows from what the program uses at that moment. Check() prints what it
 * finds wrong around these changes, but neither stops nor undoes them.
 */
#include "inputvideo/ResourceManager.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/AD9984.h"
#include "devices/Decoder.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <cstdio>

namespace {

using enum tag_eDestStatus;

// Guards the array accesses: the indexes come from the input number and the destination, and an
// undefined destination must not reach them.
bool InTable(int input, eDest_tag dest)
{
    return IsInputNumber(input) && (IsMainDest(dest) || dest == eDest_tag::Mezz);
}

bool HasMezzanine()
{
    return GetFPGA()->PreviewMezzInstalled();
}

// Whatever is not PIP 1 counts as program.
tag_eDestStatus RoleOf(ePipSelect pip)
{
    return pip == ePipSelect::Pip1 ? Preview : Program;
}

// Collects matching inputs in ascending order, each once, however many of its destinations match.
template <typename Predicate>
std::vector<int> InputsWhere(Predicate wanted)
{
    std::vector<int> inputs;
    for (int input = kFirstInput; input <= kInputCount; ++input) {
        if (wanted(input))
            inputs.push_back(input);
    }
    return inputs;
}

} // namespace

ResourceManager* GetResourceManager()
{
    // Created on the first call and never deleted, so that it stays usable while other static
    // objects are destroyed.
    static auto* const instance = new ResourceManager;
    return instance;
}

ResourceManager::ResourceManager()
    : m_decoderA(std::make_unique<Decoder>(Decoder::kAddressPathA)),
      m_decoderB(std::make_unique<Decoder>(Decoder::kAddressPathB)),
      m_adcA(std::make_unique<AD9984>(AD9984::kAddressPathA)), m_adcB(std::make_unique<AD9984>(AD9984::kAddressPathB))
{
}

// Defined here because the header only declares the chip classes, and unique_ptr needs their full
// definitions to delete them.
ResourceManager::~ResourceManager() = default;

// Booking

int ResourceManager::PendDest(int input, eDest_tag dest)
{
    // The mezzanine has no analog path, so a booking there gets none. Elsewhere, with the program
    // on path A, the new booking gets path B.
    Pend(input, dest, dest == eDest_tag::Mezz ? ePath_tag::Undefined : GetPreviewPath());
    return eSUCCESS;
}

int ResourceManager::pendPipDest(int input, eDest_tag dest, ePipSelect pip)
{
    const ePath_tag path = pip == ePipSelect::Pip1 ? GetPreviewPath() : GetProgramPath();
    Pend(input, dest, dest == eDest_tag::Mezz ? ePath_tag::Undefined : path);
    return eSUCCESS;
}

// Overwrites whatever status the input had on this destination, including preview or program.
void ResourceManager::Pend(int input, eDest_tag dest, ePath_tag path)
{
    if (!InTable(input, dest))
        return;
    SetPath(input, dest, path);
    SetStatus(input, dest, Pended);
    for (int other = kFirstInput; other <= kInputCount; ++other) {
        // Frees only inputs that are pended here. Those on preview or program keep their booking
        // and path until Promote() or a TAKE replaces them.
        if (other != input)
            SetStatus(other, dest, Pended, Free);
    }
    Check();
}

int ResourceManager::Route(int input, eDest_tag dest)
{
    Promote(input, dest, Preview);
    return eSUCCESS;
}

int ResourceManager::routePip(int input, eDest_tag dest, ePipSelect pip)
{
    Promote(input, dest, RoleOf(pip));
    return eSUCCESS;
}

/// Gives the pended input its role. Another input's booking in the other role stays.
void ResourceManager::Promote(int input, eDest_tag dest, tag_eDestStatus role)
{
    if (!InTable(input, dest))
        return;
    // Has an effect only if the input is pended here. The path chosen when it was pended is kept.
    SetStatus(input, dest, Pended, role);
    for (int other = kFirstInput; other <= kInputCount; ++other) {
        if (other != input) {
            SetStatus(other, dest, Pended, Free);
            SetStatus(other, dest, role, Free);
        }
    }
    Check();
}

// Example without auto-take: input 3 is on program at A with path A, input 5 on preview at B with
// path B. Afterwards 3 is on preview at A, still with path A, and 5 is on program at B with path
// B. With auto-take 3 is free, and 5 is on program at B and also on preview at A with path A.
int ResourceManager::TakeVXP()
{
    const SystemSetting* settings = GetSystemSettings();
    const int incoming = settings->GetPreviewInput();
    const int outgoing = settings->GetProgramInput();
    const bool autoTake = settings->TakesAutomatically();
    Check();

    // Both destinations are looked up before anything changes. With auto-take the incoming input
    // gets a second preview booking below, and a later search could find that one instead.
    const eDest_tag outgoingDest = FirstDest(outgoing, Program);
    const eDest_tag incomingDest = FirstDest(incoming, Preview);

    if (outgoingDest != eDest_tag::Undefined) {
        // With auto-take the preview follows the program, on the path that the outgoing input gives up.
        const int nextPreview = autoTake ? incoming : outgoing;
        // Must be read before the booking is freed, since freeing clears the path.
        const ePath_tag path = GetPath(outgoing, outgoingDest);
        SetStatus(outgoing, outgoingDest, Free);
        SetStatus(nextPreview, outgoingDest, Preview);
        SetPath(nextPreview, outgoingDest, path);
        if (HasMezzanine())
            SetStatus(nextPreview, eDest_tag::Mezz, Preview);
    }
    if (incomingDest != eDest_tag::Undefined) {
        SetStatus(incoming, incomingDest, Preview, Program);
        // The mezzanine booking is kept where the incoming input is still the preview: with
        // auto-take, or when the same input is on both sides.
        if (HasMezzanine() && incoming != outgoing && !autoTake)
            SetStatus(incoming, eDest_tag::Mezz, Free);
    }
    Check();
    return eSUCCESS;
}

// Sets the role whatever the status was, and leaves the path and the other inputs' bookings alone.
// Clearing out rivals is done earlier, by routePip().
int ResourceManager::takePipVXP(int input, eDest_tag dest, ePipSelect pip)
{
    Check();
    SetStatus(input, dest, RoleOf(pip));
    if (RoleOf(pip) == Preview && HasMezzanine())
        SetStatus(input, eDest_tag::Mezz, Preview);
    Check();
    return eSUCCESS;
}

int ResourceManager::ClearDest(int input, eDest_tag dest)
{
    SetStatus(input, dest, Free);
    Check();
    return eSUCCESS;
}

void ResourceManager::SetStatus(int input, eDest_tag dest, tag_eDestStatus status)
{
    if (!InTable(input, dest))
        return;
    m_inputs[input - kFirstInput].status[ToInt(dest)] = status;
    if (status == Free)
        SetPath(input, dest, ePath_tag::Undefined);
}

// Changes the status only if it is `from`. The test and the write are two steps, so this relies on
// the command lock despite the atomic status.
void ResourceManager::SetStatus(int input, eDest_tag dest, tag_eDestStatus from, tag_eDestStatus to)
{
    if (GetStatus(input, dest) == from)
        SetStatus(input, dest, to);
}

void ResourceManager::SetPath(int input, eDest_tag dest, ePath_tag path)
{
    if (InTable(input, dest))
        m_inputs[input - kFirstInput].path[ToInt(dest)] = path;
}

// Queries

tag_eDestStatus ResourceManager::GetStatus(int input, eDest_tag dest) const
{
    // The HDCP monitor may read while a booking changes; the atomic load gives it either the old
    // or the new status.
    return InTable(input, dest) ? m_inputs[input - kFirstInput].status[ToInt(dest)].load() : Free;
}

ePath_tag ResourceManager::GetPath(int input, eDest_tag dest) const
{
    return InTable(input, dest) ? m_inputs[input - kFirstInput].path[ToInt(dest)] : ePath_tag::Undefined;
}

bool ResourceManager::PreviewIsOnMezz(int input) const
{
    return HasMezzanine() && IsOnPreview(input, eDest_tag::Mezz);
}

// The input must be on preview both on the mezzanine and on `dest`, so a setting for its program
// side is not mirrored.
bool ResourceManager::AllowMezzVXPUpdate(int input, eDest_tag dest) const
{
    return PreviewIsOnMezz(input) && IsOnPreview(input, dest) && !GetSystemSettings()->PreviewShowsProgram();
}

std::vector<int> ResourceManager::GetInputsByStatus(tag_eDestStatus status) const
{
    return InputsWhere([&](int input) { return FirstDest(input, status) != eDest_tag::Undefined; });
}

// An undefined path matches each input that lacks a path on A or B, booked or not.
std::vector<int> ResourceManager::GetInputsByPath(ePath_tag path) const
{
    return InputsWhere(
        [&](int input) { return GetPath(input, eDest_tag::A) == path || GetPath(input, eDest_tag::B) == path; });
}

// Unlike the two searches above, this one can also be asked about the mezzanine.
std::vector<int> ResourceManager::GetInputsByDestStatus(tag_eDestStatus status, eDest_tag dest) const
{
    return InputsWhere([&](int input) { return GetStatus(input, dest) == status; });
}

std::vector<eDest_tag> ResourceManager::GetDestsByStatus(int input, tag_eDestStatus status) const
{
    return GetDestsByStatus(input, {status});
}

std::vector<eDest_tag> ResourceManager::GetDestsByStatus(int input,
                                                         std::initializer_list<tag_eDestStatus> statuses) const
{
    std::vector<eDest_tag> dests;
    // Destinations form the outer loop, so A comes before B whatever the order of `statuses`.
    for (const eDest_tag dest : kMainDests) {
        for (const tag_eDestStatus status : statuses) {
            if (GetStatus(input, dest) == status)
                dests.push_back(dest);
        }
    }
    return dests;
}

std::vector<eDest_tag> ResourceManager::GetDests(int input) const
{
    return GetDestsByStatus(input, {Preview, Program});
}

// For an input on program at A and preview at B, the adjust selection Preview gives only B.
// Without a mezzanine both are returned.
std::vector<eDest_tag> ResourceManager::GetDestsByAdjustOn(int input) const
{
    if (!HasMezzanine() || !IsOnPreview(input) || !IsOnProgram(input))
        return GetDests(input);
    return GetDestsByStatus(input,
                            GetSystemSettings()->GetAdjustSelect() == eAdjustSelect::Preview ? Preview : Program);
}

/// Undefined when the input has that status on neither A nor B.
eDest_tag ResourceManager::FirstDest(int input, tag_eDestStatus status) const
{
    for (const eDest_tag dest : kMainDests) {
        if (GetStatus(input, dest) == status)
            return dest;
    }
    return eDest_tag::Undefined;
}

bool ResourceManager::FindFirst(tag_eDestStatus status, eDest_tag* dest, int* input) const
{
    // The input number decides before the destination: input 2 on B is found before input 5 on A.
    for (int candidate = kFirstInput; candidate <= kInputCount; ++candidate) {
        const eDest_tag found = FirstDest(candidate, status);
        if (found != eDest_tag::Undefined) {
            *dest = found;
            *input = candidate;
            return true;
        }
    }
    return false;
}

eDest_tag ResourceManager::GetPreviewVXPPort() const
{
    // FindFirst() leaves this untouched when nothing is on program, and Undefined then leads to A
    // below. GetProgramVXPPort() starts from A for the same reason.
    eDest_tag program = eDest_tag::Undefined;
    int input = 0;
    FindFirst(Program, &program, &input);
    return program == eDest_tag::A ? eDest_tag::B : eDest_tag::A;
}

eDest_tag ResourceManager::GetProgramVXPPort() const
{
    eDest_tag program = eDest_tag::A;
    int input = 0;
    FindFirst(Program, &program, &input);
    return program;
}

eDest_tag ResourceManager::GetVXPPreviewPort(int input) const
{
    if (IsOnPreview(input))
        return FirstDest(input, Preview);
    ErrorPrintf("GetVXPPreviewPort no VXP port on preview for input(%d)\n", input);
    return eDest_tag::A;
}

eDest_tag ResourceManager::GetVXPProgramPort(int input) const
{
    if (IsOnProgram(input))
        return FirstDest(input, Program);
    ErrorPrintf("GetVXPProgramPort no VXP port on program for input(%d)\n", input);
    return eDest_tag::A;
}

bool ResourceManager::VXPPortOnPreview(eDest_tag* dest, int* input) const
{
    Check();
    return FindFirst(Preview, dest, input);
}

bool ResourceManager::VXPPortOnProgram(eDest_tag* dest, int* input) const
{
    Check();
    return FindFirst(Program, dest, input);
}

// Looks at program bookings on A and B only, so paths held by pended or preview inputs count as
// unused.
bool ResourceManager::ProgramUses(ePath_tag path) const
{
    for (int input = kFirstInput; input <= kInputCount; ++input) {
        for (const eDest_tag dest : kMainDests) {
            if (IsOnProgram(input, dest) && GetPath(input, dest) == path)
                return true;
        }
    }
    return false;
}

// Prefers path A. The fallback after the loop is reached only when program bookings occupy both
// paths, as two inputs on program can.
ePath_tag ResourceManager::GetPreviewPath() const
{
    for (const ePath_tag path : {ePath_tag::A, ePath_tag::B}) {
        if (!ProgramUses(path))
            return path;
    }
    printf("**** Do we actually get here?????\n");
    return ePath_tag::A;
}

// With nothing on program this gives B while GetPreviewPath() gives A, so the first bookings of
// the two roles do not share a path.
ePath_tag ResourceManager::GetProgramPath() const
{
    return ProgramUses(ePath_tag::A) ? ePath_tag::A : ePath_tag::B;
}

AD9984* ResourceManager::GetADC(ePath_tag path) const
{
    if (path == ePath_tag::A)
        return m_adcA.get();
    // An undefined path, such as that of a free booking, is logged together with the table and
    // then served by path B. GetDecoder() does the same without a message.
    if (path != ePath_tag::B) {
        ErrorPrintf("%s: GetADC path (%s) out of range\n", __func__, PathString(path));
        Print();
    }
    return m_adcB.get();
}

Decoder* ResourceManager::GetDecoder(ePath_tag path) const
{
    return path == ePath_tag::A ? m_decoderA.get() : m_decoderB.get();
}

bool ResourceManager::FinishChipInits(int& status)
{
    FirstFailure result;
    bool finished = false;
    for (const ePath_tag path : {ePath_tag::A, ePath_tag::B}) {
        int chipStatus = eSUCCESS;
        // `|=` does not short-circuit, so each of the four chips gets its call even after one has
        // finished or failed.
        finished |= GetADC(path)->FinishInit(chipStatus);
        result.Note(chipStatus);
        finished |= GetDecoder(path)->FinishInit(chipStatus);
        result.Note(chipStatus);
    }
    status = result.Status();
    return finished;
}

// Diagnostics

void ResourceManager::Print() const
{
    constexpr const char* kRule = "----------------------------------------\n";
    // These three tables are indexed by enum value, so their order must follow the enums. The
    // blank entries, for no path and for free, are as wide as the others to keep the columns
    // aligned.
    constexpr const char* kDestLabels[] = {": (A) ", ": (B) ", ": (M) "};
    constexpr const char* kPathTexts[] = {"       ", "path(A)", "path(B)"};
    constexpr const char* kStatusTexts[] = {"       ", "PENDED ", "PVW_P1 ", "PGM_P2 "};

    std::fputs(kRule, stdout);
    for (int input = kFirstInput; input <= kInputCount; ++input) {
        printf("Input %02d ", input);
        for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B, eDest_tag::Mezz}) {
            printf("%s%s%s", kDestLabels[ToInt(dest)], kPathTexts[ToInt(GetPath(input, dest))],
                   kStatusTexts[ToInt(GetStatus(input, dest))]);
        }
        printf("\n");
    }
    std::fputs(kRule, stdout);
}

// Runs every applicable test instead of stopping at the first finding, and prints the table again
// with each one. It only reads the table.
bool ResourceManager::Check() const
{
    bool sound = true;
    const auto reportIf = [&](bool wrong, const char* finding) {
        if (wrong) {
            printf("ResourceManager::Check - FAILED - %s\n", finding);
            Print();
            sound = false;
        }
    };
    const auto destCount = [&](int input, tag_eDestStatus status) { return GetDestsByStatus(input, status).size(); };

    const std::vector<int> program = GetInputsByStatus(Program);
    size_t programDests = 0;
    reportIf(program.size() > 2, "More than 2 inputs on program");
    if (program.size() == 2) {
        // With two program inputs each must have its own destination and path, since a destination
        // or a path carries one signal.
        const eDest_tag first = FirstDest(program[0], Program);
        const eDest_tag second = FirstDest(program[1], Program);
        programDests = destCount(program[0], Program) + destCount(program[1], Program);
        reportIf(programDests > 2, "More than 2 destinations on program");
        reportIf(first == second, "Two program inputs using the same dest");
        reportIf(GetPath(program[0], first) == GetPath(program[1], second), "Two program inputs using the same path");
    } else if (program.size() == 1) {
        programDests = destCount(program[0], Program);
    }

    const std::vector<int> preview = GetInputsByStatus(Preview);
    // Destinations are counted only when exactly one input is on preview; otherwise the count is 0
    // and adds nothing to the total below. The pended count works the same way.
    const size_t previewDests = preview.size() == 1 ? destCount(preview[0], Preview) : 0;
    reportIf(preview.size() > 2, "More than 2 inputs marked as being on preview");
    reportIf(preview.size() == 1 && programDests > 2, "More than 2 dests to program and 1 to preview");

    const std::vector<int> pended = GetInputsByStatus(Pended);
    const size_t pendedDests = pended.size() == 1 ? destCount(pended[0], Pended) : 0;
    reportIf(pended.size() > 1, "More than 2 inputs marked as being pended");
    reportIf(pendedDests > 1, "More than 1 destinations on pended");

    // The mezzanine is not part of this sum, as GetDestsByStatus() covers A and B only.
    reportIf(programDests + previewDests + pendedDests > 4, "Total dests > 4");
    reportIf(GetInputsByPath(ePath_tag::A).size() > 2, "More than 2 inputs marked as using path A");
    reportIf(GetInputsByPath(ePath_tag::B).size() > 2, "More than 2 inputs marked as using path B");
    return sound;
}
