/*
 * Keeps a table of logo slots in step with one XML file. Loading empties the table and then fills
 * it slot by slot, so whatever the file lacks or garbles ends as an empty slot and not as an old
 * value. Saving builds a new document from the whole table. The setters change memory only, until
 * Save() is called.
 */
#include "settings/LogoSetting.h"

#include "settings/RecordField.h"
#include "util/Text.h"

#include <cstdio>

namespace {

using Record = tag_sLogoInfo;

constexpr const char* kRootElement = "LogoSettings";
constexpr int kMaxLogoSize = 2048; // what a buffer of the frame store holds, either way

RecordFields<Record> Fields()
{
    return {{"Saved", &Record::Saved}, {"HSize", &Record::HSize}, {"VSize", &Record::VSize}};
}

std::string ElementOf(int logo)
{
    // Logo 1 is the element "Logo1" and lies at index 0 of the array.
    return "Logo" + std::to_string(logo);
}

bool IsLogoSize(int size)
{
    return size >= 1 && size <= kMaxLogoSize;
}

/// A missing or empty value keeps its default. With one that makes no sense the frame file cannot be read: no logo.
Record ReadLogo(const ticpp::Element& parent)
{
    Record logo;
    bool numbers = true;
    for (const RecordField<Record>& field : Fields()) {
        const std::optional<ticpp::Element> element = parent.FindChildElement(field.element);
        if (!element)
            continue;
        try {
            int number = 0;
            // The text is tried as a number before the field reads it. One value that is no
            // number, even in Saved, discards the whole record at the end.
            if (from_string(number, element->GetText(), std::dec))
                field.read(parent, logo);
            else
                numbers = false;
        } catch (const ticpp::Exception& exception) {
            // An exception costs this field only: it keeps its default, and numbers stays true.
            ReportXmlException("loading", kRootElement, exception);
        }
    }
    // A stored HSize of 4096 is above 2048, so the slot comes back with Saved 0 and 1024 by 768,
    // even if the file said Saved 1.
    return numbers && IsLogoSize(logo.HSize) && IsLogoSize(logo.VSize) ? logo : Record{};
}

} // namespace

LogoSetting* GetLogoSettings()
{
    // Created on the first call, which also reads the file, and never deleted.
    static auto* const instance = new LogoSetting;
    return instance;
}

LogoSetting::LogoSetting() : m_File("logo/LogoSettings.xml", "logo/default/LogoSettings.xml")
{
    LoadLogoSettingsFromXML();
}

void LogoSetting::LoadLogoSettingsFromXML()
{
    VerifyLogoSettingFileExists();
    m_Logos.fill({});
    Load();
}

void LogoSetting::Load()
{
    try {
        const ticpp::Document document = m_File.Load();
        const std::optional<ticpp::Element> root = document.FindChildElement(kRootElement);
        if (!root)
            return;
        for (int logo = 1; logo <= kLogoCount; ++logo) {
            if (const std::optional<ticpp::Element> element = root->FindChildElement(ElementOf(logo)))
                m_Logos[logo - 1] = ReadLogo(*element);
            else
                printf("Logo%d doesn't exist\n", logo);
        }
    } catch (const ticpp::Exception& exception) {
        // Slots read before the exception keep their values; the rest stay empty.
        ReportXmlException("loading", kRootElement, exception);
    }
}

int LogoSetting::Save() const
{
    try {
        const ticpp::Document document = SettingsFile::NewDocument("Logo");
        const ticpp::Element root = AddElement(document, kRootElement);
        for (int logo = 1; logo <= kLogoCount; ++logo)
            SaveFields(AddElement(root, ElementOf(logo)), Fields(), m_Logos[logo - 1]);
        return m_File.Save(document);
    } catch (const ticpp::Exception& exception) {
        return ReportXmlException("saving", kRootElement, exception);
    }
}
