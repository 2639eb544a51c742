/*
 * Moves one input's adjustments between the record in memory and an XML element. Load() and Save()
 * share one table that pairs element names with record members, so both use the same names.
 * Update() and the phase offset accessors work on the record alone and write no file.
 */
#include "settings/InputSettings.h"

#include "settings/RecordField.h"
#include "settings/tag_util.h"

#include <cmath>

namespace {

using Record = tag_sInputSettings;
using Tag = eInputSettingsTag;

// A field without a row here is neither loaded nor saved. The one check, on the aspect ratio,
// refuses zero, negative values and NaN by the comparison, and infinity by isfinite().
RecordFields<Record> Fields()
{
    return {
        {GetISTag(Tag::IRes), &Record::IRes},
        {GetISTag(Tag::Hue), &Record::Hue},
        {GetISTag(Tag::Saturation), &Record::Saturation},
        {GetISTag(Tag::ColorSpace), &Record::ColorSpace},
        {GetISTag(Tag::SyncType), &Record::SyncType},
        {GetISTag(Tag::SyncSlice), &Record::SyncSlice},
        {GetISTag(Tag::Type), &Record::Type},
        {GetISTag(Tag::SampleMode), &Record::SampleMode},
        {GetISTag(Tag::PhaseOffsetA), &Record::PhaseOffsetA},
        {GetISTag(Tag::PhaseOffsetB), &Record::PhaseOffsetB},
        {GetISTag(Tag::PCompMode), &Record::PCompMode},
        {GetISTag(Tag::Brightness), &Record::Brightness},
        {GetISTag(Tag::BrightnessRed), &Record::BrightnessRed},
        {GetISTag(Tag::BrightnessGreen), &Record::BrightnessGreen},
        {GetISTag(Tag::BrightnessBlue), &Record::BrightnessBlue},
        {GetISTag(Tag::Contrast), &Record::Contrast},
        {GetISTag(Tag::ContrastRed), &Record::ContrastRed},
        {GetISTag(Tag::ContrastGreen), &Record::ContrastGreen},
        {GetISTag(Tag::ContrastBlue), &Record::ContrastBlue},
        // Other adjustments load as they were stored, but this one has to give a picture a width and a height.
        {GetISTag(Tag::AspectRatio), &Record::AspectRatio,
         [](float aspect) { return aspect > 0 && std::isfinite(aspect); }},
        {GetISTag(Tag::HCrop), &Record::HCrop},
        {GetISTag(Tag::VCrop), &Record::VCrop},
        {GetISTag(Tag::HPan), &Record::HPan},
        {GetISTag(Tag::VPan), &Record::VPan},
        {GetISTag(Tag::EDIDType), &Record::EDIDType},
        {GetISTag(Tag::AutoAcqMode), &Record::AutoAcqMode},
        {GetISTag(Tag::InputFillMode), &Record::InputFillMode},
    };
}

} // namespace

int InputSettings::Load(const ticpp::Node& parent)
{
    return LoadRecord(parent, GetISTag(Tag::InputSettings), Fields(), m_Settings);
}

int InputSettings::Save(const ticpp::Node& parent) const
{
    return SaveRecord(parent, GetISTag(Tag::InputSettings), Fields(), m_Settings);
}

void InputSettings::Update(tag_sInputSettings settings)
{
    // The argument is a copy, so the input's own two values can be put into it first and the whole
    // record replaced afterwards. With a stored AutoAcqMode of 0 and an incoming 1, the record
    // keeps 0.
    settings.EDIDType = m_Settings.EDIDType;
    settings.AutoAcqMode = m_Settings.AutoAcqMode;
    m_Settings = std::move(settings);
}

// Each path has its own offset, and SetPhaseOffset() makes the same choice, so a value set for a
// path is the one read back for it.
int InputSettings::GetPhaseOffset(ePath_tag path) const
{
    return path == ePath_tag::A ? m_Settings.PhaseOffsetA : m_Settings.PhaseOffsetB;
}

void InputSettings::SetPhaseOffset(ePath_tag path, int offset)
{
    (path == ePath_tag::A ? m_Settings.PhaseOffsetA : m_Settings.PhaseOffsetB) = offset;
}
