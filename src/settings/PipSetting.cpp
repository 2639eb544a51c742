/*
 * Keeps the PIP configurations in memory and each in its own XML file. Loading goes through all of
 * them and carries on past a damaged one; saving writes a single configuration; a factory reset
 * touches the files but not the records.
 */
#include "settings/PipSetting.h"

#include "settings/RecordField.h"
#include "settings/SettingsFile.h"
#include "settings/tag_util.h"

#include <cstdio>

namespace {

using Record = tag_sPipConfigInfo;
using Tag = ePipSettingsTag;

/// These stand at the top level of the file.
RecordFields<Record> Fields()
{
    // A size has to be above 0, while a position may be zero or negative and so has no check.
    const auto isSize = [](float percent) { return percent > 0; };
    return {
        {GetPipTag(Tag::Saved), &Record::Saved},
        {GetPipTag(Tag::InputSource), &Record::InputSource, IsInputNumber},
        {GetPipTag(Tag::HSize), &Record::HSize, isSize},
        {GetPipTag(Tag::VSize), &Record::VSize, isSize},
        {GetPipTag(Tag::HPos), &Record::HPos},
        {GetPipTag(Tag::VPos), &Record::VPos},
    };
}

SettingsFile FileOf(int config)
{
    // Configuration 3 lives in pip/PipSettings3.xml; all of them share one default file.
    return {"pip/PipSettings" + std::to_string(config) + ".xml", "pip/default/PipSettingsDefault.xml"};
}

} // namespace

int PipSetting::loadAllXMLPipSettings()
{
    int status = eSUCCESS;
    for (int config = 1; config <= kPipConfigCount; ++config) {
        const SettingsFile file = FileOf(config);
        file.VerifyExists();
        try {
            LoadFields(file.Load(), Fields(), Config(config));
        } catch (const ticpp::Exception&) {
            printf("Exception in LoadAllPipSettings\n");
            // The load writes straight into the live record, so a failure could leave it half
            // filled; it is reset as a whole.
            Config(config) = {};
            status = eERR_FAILED;
        }
    }
    return status;
}

int PipSetting::savePipSettingToXML(int config) const
{
    // Only this copy is marked as saved; the record in memory keeps its flag until setPipSave() or
    // a load. A number out of range throws here, outside the try block.
    Record record = Config(config);
    record.Saved = 1;
    try {
        const ticpp::Document document = SettingsFile::NewDocument("Pip");
        SaveFields(document, Fields(), record);
        if (FileOf(config).Save(document) == eSUCCESS)
            return eSUCCESS;
    } catch (const ticpp::Exception& exception) {
        ErrorPrintf("%s\n", exception.what());
    }
    printf("Exception in SavePipSettings");
    return eERR_FAILED;
}

int PipSetting::factoryReset() const
{
    FirstFailure failure;
    for (int config = 1; config <= kPipConfigCount; ++config)
        failure.Note(FileOf(config).FactoryReset());
    return failure.Status();
}
