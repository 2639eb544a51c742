// The element "VideoFormat" of an input's configuration file. It holds the whole timing, so that a stored format does
// not depend on the table.

#include "video/VideoFormat.h"

#include "settings/RecordField.h"
#include "settings/tag_util.h"
#include "util/SysPrint.h"

namespace {

using Tag = eVideoFormatTag;

/// What follows the name.
RecordFields<tag_vidf> Fields()
{
    return {
        {GetVFTag(Tag::HFreq), &tag_vidf::uliHorFreq},
        {GetVFTag(Tag::HSync), &tag_vidf::usiHorSyncPixels},
        {GetVFTag(Tag::HActive), &tag_vidf::usiHorActivePixels},
        {GetVFTag(Tag::HFP), &tag_vidf::usiHorFrPorchPixels},
        {GetVFTag(Tag::HTotal), &tag_vidf::usiHorTotalPixels},
        {GetVFTag(Tag::VFreq), &tag_vidf::uliVertFreq},
        {GetVFTag(Tag::VSync), &tag_vidf::usiVertSyncLines},
        {GetVFTag(Tag::VActive), &tag_vidf::usiVertActiveLines},
        {GetVFTag(Tag::VFP), &tag_vidf::usiVertFrPorchLines},
        {GetVFTag(Tag::VTotal), &tag_vidf::usiVertTotalLines},
        {GetVFTag(Tag::PixelClk), &tag_vidf::fPixelClock},
        {GetVFTag(Tag::HSyncPolarity), &tag_vidf::cHSyncPolarity},
        {GetVFTag(Tag::VSyncPolarity), &tag_vidf::cVSyncPolarity},
        {GetVFTag(Tag::AspectRatio), &tag_vidf::fAspectRatio},
        {GetVFTag(Tag::InterlacedFlag), &tag_vidf::cInterlaced},
        {GetVFTag(Tag::FormatType), &tag_vidf::eType},
        {GetVFTag(Tag::VideoFormatEnum), &tag_vidf::eFormatNumber},
        {GetVFTag(Tag::StandardFrom), &tag_vidf::eFormatFrom},
        {GetVFTag(Tag::StandardNum), &tag_vidf::eFormatStdNum},
    };
}

/// Sampling, cropping and scaling divide by each of these.
bool HasZeroDivisor(const tag_vidf& row)
{
    return row.uliHorFreq == 0 || row.usiHorActivePixels == 0 || row.usiHorTotalPixels == 0 ||
           row.usiVertActiveLines == 0 || row.usiVertTotalLines == 0;
}

} // namespace

int VideoFormat::SaveData(const ticpp::Node& parent) const
{
    try {
        const ticpp::Element element = AddElement(parent, GetVFTag(Tag::VideoFormat));
        AddStringElement(element, GetVFTag(Tag::Name), m_row.szName);
        SaveFields(element, Fields(), m_row);
    } catch (const ticpp::Exception& exception) {
        return ReportXmlException("saving", GetISTag(eInputSettingsTag::InputSettings), exception);
    }
    return eSUCCESS;
}

int VideoFormat::LoadData(const ticpp::Node& parent)
{
    std::string_view reading;
    try {
        const ticpp::Element element = GetElement(parent, GetVFTag(Tag::VideoFormat));
        FormatSetName(GetElement(element, GetVFTag(Tag::Name)).GetText());
        for (const RecordField<tag_vidf>& field : Fields()) {
            reading = field.element;
            field.read(element, m_row);
        }
    } catch (const ticpp::Exception& exception) {
        const int status = RecoverFromIncompleteElement(reading == GetVFTag(Tag::VideoFormatEnum));
        if (status < 0)
            DebugPrintf("Exception loading VideoFormat %s\n", exception.what());
        return status;
    }

    const int status = CheckMinMaxAll();
    if (!HasZeroDivisor(m_row))
        return status;
    InitDataToDefaultFormat();
    return status != eSUCCESS ? status : eERR_VIDFMT_VFREQ_CALC;
}

int VideoFormat::RecoverFromIncompleteElement(bool endsBeforeFormatNumber)
{
    if (CheckMinMaxAll() != eSUCCESS || HasZeroDivisor(m_row)) {
        DebugPrintf("Invalid values in xml file. Load with default.\n");
        return InitDataToDefaultFormat();
    }
    if (!endsBeforeFormatNumber) {
        DebugPrintf("LoadData error not due to version mismatch. Load with default.\n");
        return InitDataToDefaultFormat();
    }

    // Older files end here. An unknown name gives the empty record, and so zeros.
    const VideoFormat standard(m_row.szName);
    m_row.eFormatNumber = standard.FormatGetVidFNumber();
    m_row.eFormatFrom = standard.FormatGetFormatStdFrom();
    m_row.eFormatStdNum = standard.FormatGetFormatStdNum();
    return eSUCCESS;
}
