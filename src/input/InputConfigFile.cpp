/*
 * Pairs each configuration file with the default that stands in for it, and builds the document
 * that is written to it.
 */
#include "input/InputConfigFile.h"

#include "common/SysErrors.h"
#include "settings/InputSettings.h"
#include "settings/tag_util.h"
#include "settings/xml_util.h"
#include "video/VideoFormat.h"

namespace {

SettingsFile NamedFile(const std::string& name, const std::string& defaultName)
{
    return {"input/InputSettings" + name + ".xml", "input/default/InputSettings" + defaultName + ".xml"};
}

} // namespace

SettingsFile InputConfigFile(int config, int input)
{
    // Configuration 12 on input 3 gives input/InputSettings12.xml with
    // input/default/InputSettings3.xml as its default.
    return input == kLogoInput ? NamedFile("Logo", "Logo") : NamedFile(std::to_string(config), std::to_string(input));
}

SettingsFile SharedInputConfigFile(int config)
{
    // Differs from InputConfigFile() in the default alone: for an input other than the logo, the
    // same number names the same saved file.
    return NamedFile(std::to_string(config), "Default");
}

int ReadSavedFlag(const ticpp::Document& document)
{
    int saved = 0;
    GetIntElement(document, GetISTag(eInputSettingsTag::Saved), saved);
    return saved;
}

int WriteInputConfig(const SettingsFile& file, bool saved, const InputSettings& settings, const VideoFormat& format)
{
    try {
        const ticpp::Document document = SettingsFile::NewDocument("Input");
        AddIntElement(document, GetISTag(eInputSettingsTag::Saved), saved ? 1 : 0);
        // Both parts must enter the document before file.Save() is reached, so a failure in either
        // ends the call with nothing written.
        if (settings.Save(document) < 0 || format.SaveData(document) < 0)
            return eERR_FAILED;
        return file.Save(document);
    } catch (const ticpp::Exception&) {
        return eERR_FAILED;
    }
}
