/*
 * Holds the saved flag, signal type and timing of each configuration in memory, filled from the
 * files by the constructor. Lookups go through Record() and changes through Change(), which share
 * the range check and the shift from one-based numbers to array indexes. A change touches memory
 * only, so whoever calls it has to write the file as well.
 */
#include "input/InputConfigManager.h"

#include "common/SysErrors.h"
#include "input/InputConfigFile.h"
#include "settings/InputSettings.h"
#include "settings/tag_util.h"
#include "settings/xml_util.h"
#include "video/VideoFormat.h"

#include <cstdio>

InputConfigManager::InputConfigManager()
{
    for (int config = 1; config <= kInputConfigCount; ++config) {
        // The try block sits inside the loop, so one unreadable file costs only its own entry.
        // ReadRecord() fills a local record that is assigned when complete, so an exception
        // halfway leaves the entry at its defaults rather than partly filled.
        try {
            m_records[config - 1] = ReadRecord(config);
        } catch (const ticpp::Exception&) {
            printf("Exception in InputConfigManager\n");
        }
    }
}

InputConfigManager::tag_sInputConfigInfo InputConfigManager::ReadRecord(int config)
{
    // An index entry belongs to no input, hence the shared default.
    const ticpp::Document document = SharedInputConfigFile(config).Load();
    tag_sInputConfigInfo record;
    record.Saved = ReadSavedFlag(document) != 0;

    const ticpp::Element format = GetElement(document, GetVFTag(eVideoFormatTag::VideoFormat));
    // The file holds the scan as a small number, which the record keeps as a character code for
    // comparing and printing.
    int8_t scan = 0;
    GetUINT16Element(format, GetVFTag(eVideoFormatTag::VTotal), record.timing.VTotal);
    GetINT8Element(format, GetVFTag(eVideoFormatTag::InterlacedFlag), scan);
    GetUINT32Element(format, GetVFTag(eVideoFormatTag::HFreq), record.timing.HFreq);
    record.timing.InterlacedFlag = static_cast<char>(scan);

    int type = 0;
    // The type comes from the input settings element, not from the video format element that gave
    // the timing.
    GetIntElement(GetElement(document, GetISTag(eInputSettingsTag::InputSettings)), GetISTag(eInputSettingsTag::Type),
                  type);
    record.Type = static_cast<eInputTypes>(type);
    return record;
}

std::string InputConfigManager::CreateFileName(int config)
{
    return SharedInputConfigFile(config).Path();
}

InputConfigManager::tag_sInputConfigInfo InputConfigManager::Record(int config) const
{
    // Returns a copy: 1 reads element 0 and 64 reads element 63, while 0, which callers use for no
    // match, gets a fresh record instead of an index of -1.
    return IsConfigNumber(config) ? m_records[config - 1] : tag_sInputConfigInfo{};
}

// The pointer to member selects the field, so the three setters share one range check.
template <typename T>
int InputConfigManager::Change(int config, T tag_sInputConfigInfo::*field, const T& value)
{
    if (!IsConfigNumber(config))
        return eERR_OUT_OF_RANGE;
    m_records[config - 1].*field = value;
    return eSUCCESS;
}

int InputConfigManager::SetSaveStatus(int config, bool saved)
{
    return Change(config, &tag_sInputConfigInfo::Saved, saved);
}

int InputConfigManager::SetType(int config, eInputTypes type)
{
    return Change(config, &tag_sInputConfigInfo::Type, type);
}

int InputConfigManager::SetTiming(int config, const Timing& timing)
{
    return Change(config, &tag_sInputConfigInfo::timing, timing);
}

// Call it only after the write succeeded. All three values are replaced together; with one left
// out, a signal would be matched against the configuration's former type or timing.
void InputConfigManager::NoteSaved(int config, const InputSettings& settings, const VideoFormat& format)
{
    SetSaveStatus(config, true);
    SetTiming(config, {format.FormatGetVertTotalLines(), format.FormatGetHorFreq(), format.FormatGetInterlaced()});
    SetType(config, settings.GetType());
}

void InputConfigManager::print() const
{
    int config = 0;
    for (const tag_sInputConfigInfo& record : m_records) {
        printf("%d %d %d %u %d %c\n", ++config, record.Saved ? 1 : 0, ToInt(record.Type), record.timing.HFreq,
               record.timing.VTotal, record.timing.InterlacedFlag);
    }
}

InputConfigManager* GetInputConfigManager()
{
    // Created at the first call, which therefore reads all the files, and never deleted, so the
    // pointer stays valid until the program ends.
    static auto* const instance = new InputConfigManager;
    return instance;
}
