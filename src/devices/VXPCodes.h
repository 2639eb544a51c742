#pragma once

// The codes of the video processor's host commands and replies, for the sources of VXPDriver.

#include <cstdint>

namespace vxp {

// Replies
constexpr uint16_t kAck = 0x001;
constexpr uint16_t kNack = 0x002;
constexpr uint16_t kPeekStatus = 0x722;
constexpr uint16_t kISPDataStatus = 0x73A;

// Settings, which are acknowledged
constexpr uint16_t kCleanAperture = 0x101;
constexpr uint16_t kNoiseReduction = 0x107;
constexpr uint16_t kDetailEnhancement = 0x108;
constexpr uint16_t kPictureLevel = 0x10D;
constexpr uint16_t kAutoConfig = 0x10F;
constexpr uint16_t kColorMatrix = 0x110;
constexpr uint16_t kResolutionIndex = 0x114;
constexpr uint16_t kFadeSetup = 0x118;
constexpr uint16_t kAspectRatioMode = 0x11A;
constexpr uint16_t kOutputContent = 0x11D;
constexpr uint16_t kFadeStart = 0x11F;
constexpr uint16_t kAutoCenter = 0x122;
constexpr uint16_t kBlackRemoval = 0x400;
constexpr uint16_t kLevelMeasureConfig = 0x40C;
constexpr uint16_t kDeinterlacerMode = 0x40F;
constexpr uint16_t kPullDownComp = 0x410;
constexpr uint16_t kInputPort = 0x411;
constexpr uint16_t kFieldDetect = 0x419;
constexpr uint16_t kFlashWrite = 0x501;
constexpr uint16_t kISPMode = 0x502;
constexpr uint16_t kMemoryBitDepth = 0x505;
constexpr uint16_t kSRAMLoad = 0x50D;
constexpr uint16_t kLowLatency = 0x515;
constexpr uint16_t kInputTiming = 0x517;
constexpr uint16_t kGenlock = 0x51D;
constexpr uint16_t kLevelMeasurement = 0x626;
constexpr uint16_t kTextString = 0xA0C;
constexpr uint16_t kOutputTiming = 0xF00;

// Queries, and others that have a reply of their own or none
constexpr uint16_t kOutputContentQuery = 0x203;
constexpr uint16_t kAutoCenterQuery = 0x20F;
constexpr uint16_t kHardReset = 0x503;
constexpr uint16_t kSoftReset = 0x504;
constexpr uint16_t kMeasurementQuery = 0x51B;
constexpr uint16_t kProductionApertureQuery = 0x60C;
constexpr uint16_t kOutputTimingQuery = 0x60F;
constexpr uint16_t kSRAMRead = 0x622;
constexpr uint16_t kFadeQuery = 0x62B;
constexpr uint16_t kPictureLevelQuery = 0x62D;
constexpr uint16_t kConfigStatusQuery = 0x62F;
constexpr uint16_t kInputTimingQuery = 0x630;
constexpr uint16_t kFlashRead = 0x639;
constexpr uint16_t kExecute = 0x802;

// A value wider than 16 bits goes out as two words, low word first.
constexpr uint16_t Low(uint32_t value)
{
    return value & 0xFFFF;
}

constexpr uint16_t High(uint32_t value)
{
    return value >> 16;
}

/// A clock in MHz, as the commands take it: in Hz.
uint32_t ClockInHz(float megahertz);

} // namespace vxp
