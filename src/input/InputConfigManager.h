#pragma once

#include "common/VideoTypes.h"
#include "video/VideoTiming.h"

#include <array>
#include <cstdint>
#include <string>

class InputSettings;
class VideoFormat;

/// An index of the 64 input configuration files, so that matching a signal against them opens none. It is read once and
/// then kept in step by whoever writes a file. Needs the command lock.
///
/// A number outside 1-64 reads as a configuration that is not saved, and cannot be changed (eERR_OUT_OF_RANGE).
class InputConfigManager {
public:
    /// What a measured signal is matched by.
    struct Timing {
        uint16_t VTotal = 0;
        uint32_t HFreq = 0; ///< Hz
        char InterlacedFlag = kScanProgressive;
    };

    /// A file that is missing or damaged counts as not saved.
    InputConfigManager();

    static bool IsConfigNumber(int config) { return config >= 1 && config <= kInputConfigCount; }
    static std::string CreateFileName(int config);

    bool IsSavedFile(int config) const { return Record(config).Saved; }
    eInputTypes GetType(int config) const { return Record(config).Type; }
    Timing GetTiming(int config) const { return Record(config).timing; }

    int SetSaveStatus(int config, bool saved);
    int SetType(int config, eInputTypes type);
    int SetTiming(int config, const Timing& timing);

    /// Enters a configuration whose file has just been written.
    void NoteSaved(int config, const InputSettings& settings, const VideoFormat& format);

    /// All records, on standard output.
    void print() const;

private:
    struct tag_sInputConfigInfo {
        bool Saved = false;
        eInputTypes Type{};
        Timing timing;
    };

    static tag_sInputConfigInfo ReadRecord(int config);
    tag_sInputConfigInfo Record(int config) const;

    template <typename T>
    int Change(int config, T tag_sInputConfigInfo::*field, const T& value);

    std::array<tag_sInputConfigInfo, kInputConfigCount> m_records;
};

InputConfigManager* GetInputConfigManager();
