#pragma once

// Measuring and naming the signal on a destination.

#include "common/VideoTypes.h"
#include "video/VideoFormatsStd.h"

/// What a status report gives for the format of a missing signal.
constexpr const char* kInvalidSignalText = "Invalid Signal";

/// Reads what the FPGA measures of the signal on destination A or B. Returns a status.
int MeasureDest(eDest_tag dest, MeasuredTiming& timing);

/// What a format's name has behind its size: "p", "i" or "sF".
constexpr const char* ScanSuffix(char scan)
{
    if (scan == kScanSegmented)
        return "sF";
    return scan == kScanInterlaced ? "i" : "p";
}

constexpr bool IsDecoderType(eInputTypes type)
{
    return type == eInputTypes::YC || type == eInputTypes::CVBS || type == eInputTypes::YPbPr;
}

constexpr bool IsDecoderFormatName(std::string_view name)
{
    return name == kNtscName || name == kPalName;
}
