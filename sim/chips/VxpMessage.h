#pragma once

#include <cstdint>
#include <vector>

namespace sim {

/// A command to a video processor, or its reply.
struct VxpMessage {
    uint16_t code = 0;
    std::vector<uint16_t> words;

    // An acknowledgement and a refusal name the command.
    VxpMessage Ack() const { return {0x001, {code}}; }
    VxpMessage Nack() const { return {0x002, {code}}; }
    VxpMessage AckIf(bool accepted) const { return accepted ? Ack() : Nack(); }

    /// The reply to a query.
    VxpMessage Answer(std::vector<uint16_t> data) const
    {
        return {static_cast<uint16_t>(code + 0x100), std::move(data)};
    }

    /// The 32-bit value that begins, low word first, at `index`.
    uint32_t LongAt(size_t index) const { return words.at(index) | uint32_t{words.at(index + 1)} << 16; }
};

} // namespace sim
