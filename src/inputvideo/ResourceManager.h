#pragma once

#include "common/VideoTypes.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <vector>

class AD9984;
class Decoder;

/// The booking table of routing: for each input and destination, whether the input is shown there and through which
/// analog path. It owns the chips of the two paths, but programs no hardware itself.
///
/// In full-screen mode A and B carry program and preview and swap these roles at every TAKE. The preview input is also
/// booked on the mezzanine, where one is fitted. Every search covers A and B only, in ascending input number.
///
/// An input or destination outside the table reads as free with no path, and changes to it do nothing. Callers hold
/// the command lock; GetPreviewVXPPort() and GetProgramVXPPort() may be called without it.
class ResourceManager {
public:
    ResourceManager();
    ~ResourceManager();

    // Booking. These cannot fail and return 0.

    /// Books the input as pended, on a path that the program does not use, in place of any other pended input.
    int PendDest(int input, eDest_tag dest);

    /// The pended input becomes the destination's only preview booking.
    int Route(int input, eDest_tag dest);

    /// The full-screen TAKE. The caller swaps the stored preview and program inputs afterwards.
    int TakeVXP();

    // The same for a PIP or matrix window: PIP 1 has the preview role and PIP 2 the program role.
    int pendPipDest(int input, eDest_tag dest, ePipSelect pip);
    int routePip(int input, eDest_tag dest, ePipSelect pip);
    int takePipVXP(int input, eDest_tag dest, ePipSelect pip);

    int ClearDest(int input, eDest_tag dest);

    /// A booking that becomes free loses its path.
    void SetStatus(int input, eDest_tag dest, tag_eDestStatus status);
    void SetStatus(int input, eDest_tag dest, tag_eDestStatus from, tag_eDestStatus to);
    void SetPath(int input, eDest_tag dest, ePath_tag path);

    /// Whether the program output has been faded to black. (The system settings' black mode is what the next TAKE
    /// does.)
    void SetBlackMode(bool black) { m_programBlack = black; }
    bool GetBlackMode() const { return m_programBlack; }

    // Queries

    tag_eDestStatus GetStatus(int input, eDest_tag dest) const;
    ePath_tag GetPath(int input, eDest_tag dest) const;

    bool IsPended(int input, eDest_tag dest) const { return GetStatus(input, dest) == tag_eDestStatus::Pended; }
    bool IsOnPreview(int input, eDest_tag dest) const { return GetStatus(input, dest) == tag_eDestStatus::Preview; }
    bool IsOnProgram(int input, eDest_tag dest) const { return GetStatus(input, dest) == tag_eDestStatus::Program; }
    bool IsOnPreview(int input) const { return IsOnPreview(input, eDest_tag::A) || IsOnPreview(input, eDest_tag::B); }
    bool IsOnProgram(int input) const { return IsOnProgram(input, eDest_tag::A) || IsOnProgram(input, eDest_tag::B); }
    bool PreviewIsOnMezz(int input) const;

    /// Whether a video processor setting for the input on `dest` is to be repeated on the mezzanine's processor.
    bool AllowMezzVXPUpdate(int input, eDest_tag dest) const;

    std::vector<int> GetInputsByStatus(tag_eDestStatus status) const;
    std::vector<int> GetInputsByPath(ePath_tag path) const;
    std::vector<int> GetInputsByDestStatus(tag_eDestStatus status, eDest_tag dest) const;

    // A comes before B.
    std::vector<eDest_tag> GetDestsByStatus(int input, tag_eDestStatus status) const;
    std::vector<eDest_tag> GetDestsByStatus(int input, std::initializer_list<tag_eDestStatus> statuses) const;
    std::vector<eDest_tag> GetDests(int input) const; ///< on preview or program

    /// Where an adjustment applies: as GetDests(), but with the mezzanine IADJ picks one side of an input that is on
    /// both.
    std::vector<eDest_tag> GetDestsByAdjustOn(int input) const;

    /// The destination that the program does not use; A while nothing is on program.
    eDest_tag GetPreviewVXPPort() const;

    /// The destination of the program input; A while nothing is on program.
    eDest_tag GetProgramVXPPort() const;

    // Where this input is on preview or program. An error is logged, and A returned, when it is not.
    eDest_tag GetVXPPreviewPort(int input) const;
    eDest_tag GetVXPProgramPort(int input) const;

    // The first booking on preview or program. False, with both results unchanged, when there is none.
    bool VXPPortOnPreview(eDest_tag* dest, int* input) const;
    bool VXPPortOnProgram(eDest_tag* dest, int* input) const;

    ePath_tag GetPreviewPath() const; ///< for a new preview booking
    ePath_tag GetProgramPath() const;

    // The chips of a path. Anything but path A gives those of path B, so the result is never null.
    AD9984* GetADC(ePath_tag path) const;
    Decoder* GetDecoder(ePath_tag path) const;
    AD9984* GetADC(int input, eDest_tag dest) const { return GetADC(GetPath(input, dest)); }
    Decoder* GetDecoder(int input, eDest_tag dest) const { return GetDecoder(GetPath(input, dest)); }

    /// Sets up the paths' converters and decoders that the bus kept from their set-up at start. True when one has
    /// been set up now: the routes and values of the inputs on its path lie on top of that set-up. `status` is the
    /// first failure.
    bool FinishChipInits(int& status);

    /// Writes the table to standard output.
    void Print() const;

    /// Reports on standard output whatever is wrong with the table's shape. True when nothing is.
    bool Check() const;

private:
    static constexpr int kDestCount = 3;

    /// One input's bookings, by destination. The HDCP monitor reads the statuses without the command lock.
    struct ResourceStatus_tag {
        std::array<ePath_tag, kDestCount> path{};
        std::array<std::atomic<tag_eDestStatus>, kDestCount> status{};
    };

    void Pend(int input, eDest_tag dest, ePath_tag path);
    void Promote(int input, eDest_tag dest, tag_eDestStatus role);
    bool FindFirst(tag_eDestStatus status, eDest_tag* dest, int* input) const;
    eDest_tag FirstDest(int input, tag_eDestStatus status) const;
    bool ProgramUses(ePath_tag path) const;

    std::array<ResourceStatus_tag, kInputCount> m_inputs;
    bool m_programBlack = false;
    std::unique_ptr<Decoder> m_decoderA;
    std::unique_ptr<Decoder> m_decoderB;
    std::unique_ptr<AD9984> m_adcA;
    std::unique_ptr<AD9984> m_adcB;
};

ResourceManager* GetResourceManager();
