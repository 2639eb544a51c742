#pragma once

// The binary packet in which the controller sends an input configuration:
//
//   0x01 | payload length, 32 bits | data type id, record | two closing bytes, not examined
//
// Numbers are little-endian. Nothing in it is trusted.

#include "settings/InputSettings.h"
#include "video/VideoFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint8_t kDownloadStartByte = 0x01;

/// With a payload of just the id and the record.
constexpr size_t kDownloadPacketSize = 182;

struct DownloadedConfig {
    InputSettings settings;
    VideoFormat format;
};

/// Whether `received`, from its first byte on, holds a whole packet. If so, `payload` is the part inside its frame.
bool BinDataPacketFound(std::span<const uint8_t> received, std::span<const uint8_t>* payload);

/// The length of the whole packet that `received` begins with, or 0 while it holds none.
size_t DownloadPacketLength(std::span<const uint8_t> received);

/// The length that the packet which `received` begins with gives for itself, whether all of it has come or not; 0
/// while its length field has not.
uint64_t DeclaredPacketLength(std::span<const uint8_t> received);

/// Turns the received bytes, from the start byte on, into a configuration. Returns 0, or
/// - eERR_INVALID_RESPONSE: the packet is incomplete or holds something else
/// - eERR_NOT_APPLICABLE: another version of the record
/// - eERR_NOT_FOUND: no standard format that the record could be a part of
/// - eERR_OUT_OF_RANGE: a value that could not be stored or shown
/// - an eERR_VIDFMT_ code: the record's timing is not consistent
int DecodeDownloadPacket(std::span<const uint8_t> received, DownloadedConfig& config);
