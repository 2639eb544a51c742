#pragma once

// What the implementors have in common.

#include "common/SysErrors.h"
#include "devices/Scaler.h"
#include "inputvideo/Implementors.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/ResourceManager.h"

/// The one instance of an implementor class.
template <typename Implementor>
Implementor* Shared()
{
    static auto* const instance = new Implementor;
    return instance;
}

/// Calls `send(vxp, port)` for the main processor if `main`, and then for the mezzanine's if that shows the input.
/// Returns the first failure, or `idle` when there was nothing to send.
template <typename Send>
int SendToProcessors(const InputVideo* video, eDest_tag dest, bool main, int idle, const Send& send)
{
    if (!IsMainDest(dest))
        return idle;
    const bool mirror = GetResourceManager()->AllowMezzVXPUpdate(video->GetInputNum(), dest);
    if (!main && !mirror)
        return idle;

    FirstFailure result;
    if (main)
        result.Note(send(kMainVXP, GetPort(dest)));
    if (mirror)
        result.Note(send(kMezzVXP, kMezzPort));
    return result.Status();
}

// The analog path booked for the input on the destination, and its chips. The chips are null without a booking: the
// resource manager would give those of path B, which may be carrying the program.

inline ePath_tag BookedPath(const InputVideo* video, eDest_tag dest)
{
    return GetResourceManager()->GetPath(video->GetInputNum(), dest);
}

inline AD9984* BookedADC(const InputVideo* video, eDest_tag dest)
{
    const ePath_tag path = BookedPath(video, dest);
    return path == ePath_tag::Undefined ? nullptr : GetResourceManager()->GetADC(path);
}

inline Decoder* BookedDecoder(const InputVideo* video, eDest_tag dest)
{
    const ePath_tag path = BookedPath(video, dest);
    return path == ePath_tag::Undefined ? nullptr : GetResourceManager()->GetDecoder(path);
}
