/*
 * Builds a 182-byte packet in memory, of which chained calls change single fields. A byte 0x01, a
 * 32-bit length and the data type come first, and the record follows at byte 6. Numbers are stored
 * low byte first on any host. Setters do not look at each other's fields, so the later of two
 * overlapping writes wins.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>

/// The packet that a controller sends behind ICDL. It starts out as a valid one for an RGB source of "1024x768 @60".
class ConfigPacket {
public:
    // Offsets in the record. The timing of an axis is sync, active, front porch and total, 16 bits each.
    enum Offset : size_t {
        Version = 2,
        Source = 5,
        SubType = 6,
        SampleMode = 8,
        ColorSpace = 9,
        InputAspect = 18,
        Name = 22,
        Horizontal = 46,
        Rate = 54,
        Vertical = 58,
        SecondRate = 66,
        HPolarity = 70,
        VPolarity = 71,
        FormatAspect = 72,
        Scan = 76,
        ChannelContrast = 91,    ///< red, green, blue
        ChannelBrightness = 103, ///< likewise
        Contrast = 115,
        Brightness = 119,
        Saturation = 129,
        DecoderContrast = 134,
        DecoderBrightness = 138,
        DecoderHue = 142,
        DecoderSaturation = 146,
    };

    ConfigPacket()
    {
        m_bytes[0] = 0x01;
        Length(175).DataType(6).Byte(Version, 3).Byte(SampleMode, 1).Text(Name, "1024x768 @60");
        // The back porch is what the total leaves over: 1344 - 136 - 1024 - 24 = 160 pixels, and
        // 806 - 6 - 768 - 3 = 29 lines.
        Axis(Horizontal, 136, 1024, 24, 1344).Axis(Vertical, 6, 768, 3, 806).Float(Rate, 60);
        // The text fills both polarities, and its closing zero falls on offset 72, the low byte of
        // FormatAspect. A later change of the polarities by Text clears that byte again.
        Text(HPolarity, "NN").Byte(Scan, 'P').Float(InputAspect, 1.25F).Float(FormatAspect, 1.5F);
        Float(Contrast, 100).Float(Brightness, 100).Float(Saturation, 100);
    }

    // Changes the field alone; the buffer keeps its size.
    ConfigPacket& Length(uint32_t length) { return Put(1, length, 4); }
    ConfigPacket& DataType(uint8_t id) { return Put(5, id, 1); }
    ConfigPacket& Byte(size_t offset, uint8_t value) { return Put(kRecord + offset, value, 1); }
    ConfigPacket& Float(size_t offset, float value) { return Put(kRecord + offset, std::bit_cast<uint32_t>(value), 4); }

    ConfigPacket& Text(size_t offset, const std::string& text)
    {
        // Replaces as many bytes as it writes, so what follows stays in place. "PAL" over the
        // default name leaves "x768 @60" behind the zero.
        m_bytes.replace(kRecord + offset, text.size() + 1, text + '\0');
        return *this;
    }

    ConfigPacket& Axis(Offset axis, uint16_t sync, uint16_t active, uint16_t frontPorch, uint16_t total)
    {
        const size_t at = kRecord + axis;
        return Put(at, sync, 2).Put(at + 2, active, 2).Put(at + 4, frontPorch, 2).Put(at + 6, total, 2);
    }

    const std::string& Bytes() const { return m_bytes; }

private:
    static constexpr size_t kRecord = 6;

    ConfigPacket& Put(size_t at, uint32_t value, size_t size)
    {
        // For example 1344, which is 0x0540, becomes the bytes 40 05.
        for (size_t i = 0; i < size; ++i)
            m_bytes[at + i] = static_cast<char>(value >> (8 * i));
        return *this;
    }

    std::string m_bytes = std::string(182, '\0');
};
