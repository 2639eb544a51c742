#pragma once

#include "common/VideoTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class VideoFormat;

constexpr int kEdidChannelCount = 8; ///< one for each of the inputs 1-8

/// One base block of EDID 1.3.
using EdidBlock = std::array<uint8_t, 128>;

/// The EDID that an input presents to its source. The EDID memory is also where its format and type are kept from one
/// start to the next. Everything but the flags needs the command lock.
class EDID {
public:
    /// Touches no hardware.
    EDID(int channel, tag_eEdidInputType type);
    ~EDID();

    void SetInitializationComplete(bool complete) { m_initializationComplete = complete; }
    bool GetInitializationComplete() const { return m_initializationComplete; }
    bool GetInitHWComplete() const { return m_hardwareInitialized; }

    /// Takes format and type from the memory, and gives a memory without a known format the default one. A memory
    /// that cannot be read, or repaired, leaves format and type as they were, and the next use tries again.
    int InitEDIDHardware();

    /// Writes again the image of format and type after a change that failed left the memory with part of each; 0 when
    /// nothing is owed.
    int RewriteAfterFailedChange();

    /// Whether format and type are what the memory holds: not before a read-back or a write has succeeded, nor after a
    /// read-back or a write that failed.
    bool IsMemoryKnown() const { return m_memoryKnown; }

    /// Never null, and good until the next change.
    const VideoFormat* GetVideoFormat() const { return m_format.get(); }
    tag_eEdidInputType GetEDIDType() const { return m_type; }

    // These three rewrite the memory and verify it. On eERR_FAILED format and type are what they were before. The
    // first two keep the other value as the memory has it, so they fail after a read-back that failed.
    int SetVideoFormat(const std::string& name); ///< a name of the format table
    int SetEDIDType(tag_eEdidInputType type);
    /// To the factory's format and type; false does nothing. A memory that refuses them is owed them: the owing
    /// outlasts the restart that follows a factory reset, and the first use of the channel after a start writes them
    /// (start-up makes one at once). 0 when they are written, or owed in that way.
    int HandleReset(bool reset);

    /// Since a factory reset that the memory refused, and until a start or a use has written the factory's image.
    /// Format and type changes are refused meanwhile, as after a read-back that failed.
    bool OwesFactoryImage() const { return m_factoryImageOwed; }

    /// Compares the memory with what it should hold.
    int VerifyEDID();
    int PrintEDIDContents();

    /// One byte of the memory. 0, eERR_TIMEOUT or the bus failure.
    int Read(uint8_t address, uint8_t* data);
    int Write(uint8_t address, uint8_t data);

private:
    int Change(const std::string& formatName, tag_eEdidInputType type);

    /// Builds the image from the format, the type and the unit's name.
    void ModifyEDIDFile();
    void SetMonitorName();
    uint8_t CalcChecksum() const;

    int UpdateEDIDFromModifiedEDID();

    /// All of the memory, timing and type first. 0 or the first failure of a byte, which it logs.
    int ReadMemory(EdidBlock& memory);
    /// Takes format and type from a copy of the memory, and repairs the memory where the copy shows the need.
    int TakeFromMemory(const EdidBlock& memory);
    int ReadFormatFromEDID(const EdidBlock& memory);

    /// Records in the file of owed factory images whether this channel is one. 0, or the failure of the write.
    int NoteFactoryImageOwed(bool owed);
    /// Instead of the read-back while a factory image is owed.
    int WriteOwedFactoryImage();

    const int m_channel;
    tag_eEdidInputType m_type;
    std::unique_ptr<VideoFormat> m_format;
    EdidBlock m_image{};
    bool m_writeFailed = false;    ///< since a write failed: the next use or change writes the whole image
    bool m_readBackFailed = false; ///< since the last read-back failed, and until one succeeds or an image is written
    bool m_memoryKnown = false;    ///< see IsMemoryKnown()
    bool m_factoryImageOwed;       ///< see OwesFactoryImage(); as the file has it at construction
    std::atomic<bool> m_initializationComplete = false;
    std::atomic<bool> m_hardwareInitialized = false;
};

/// Null unless the channel is 1-8. The first call after the channel's initialization is complete reads its memory.
EDID* GetEDIDPtr(int channel);
