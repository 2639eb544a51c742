/*
 * Moves one output's settings between the record in memory and an XML element, through one table
 * used in both directions. Several rows carry a check, because a stored value may name something
 * that this unit cannot start with.
 */
#include "settings/OutputSettings.h"

#include "board/FPGA.h"
#include "settings/RecordField.h"
#include "settings/tag_util.h"
#include "video/OutputConnectors.h"
#include "video/VideoFormatsMgr.h"

namespace {

using Record = tag_sOutputSettings;
using Tag = eOutputSettingsTag;

constexpr FormatRange<int> kDviSyncs = {kFirstSync, kLastDviSync};
constexpr FormatRange<int> kAnalogSyncs = {kFirstSync, kLastAnalogSync};

// The checks ask the format manager and the board when they run, so both must be ready before a
// Load(). Gamma must be above 0, which also refuses NaN. An SDI3GType up to HD passes on any unit,
// a higher one only where IsMXR3GBoard() is true. The raster and test pattern rows have no check.
RecordFields<Record> Fields()
{
    const auto isFormat = [](const std::string& name) { return GetVideoFormatMgr()->IsSelectableFormat(name); };
    const auto isDviSync = [](int sync) { return kDviSyncs.Contains(sync); };
    const auto isAnalogSync = [](int sync) { return kAnalogSyncs.Contains(sync); };
    return {
        {GetOSTag(Tag::ORes), &Record::ORes, isFormat},
        {GetOSTag(Tag::RasterMode), &Record::RasterMode},
        {GetOSTag(Tag::TestPatternMode), &Record::TestPatternMode},
        {GetOSTag(Tag::TestPatternType), &Record::TestPatternType},
        {GetOSTag(Tag::OutputGamma), &Record::OutputGamma, [](float gamma) { return gamma > 0; }},
        {GetOSTag(Tag::DVIOutputSync), &Record::DVIOutputSync, isDviSync},
        {GetOSTag(Tag::AnalogOutputSync), &Record::AnalogOutputSync, isAnalogSync},
        // A level of the 3G transmitter, as a unit with that board saves it, means nothing to a unit without one.
        {GetOSTag(Tag::SDI3GType), &Record::SDI3GType,
         [](eSdi3GType type) { return type <= eSdi3GType::HD || GetFPGA()->IsMXR3GBoard(); }},
    };
}

} // namespace

int OutputSettings::Load(const ticpp::Node& parent)
{
    return LoadRecord(parent, GetOSTag(Tag::OutputSettings), Fields(), m_Settings);
}

int OutputSettings::Save(const ticpp::Node& parent) const
{
    return SaveRecord(parent, GetOSTag(Tag::OutputSettings), Fields(), m_Settings);
}
