/*
 * Reads the optional product file into a record that already holds its defaults, so an absent or
 * refused value affects no other. ReadElements() takes the text fields through a table of element,
 * member and check, then the one numeric element by hand. Load() reports an XML error and still
 * returns the record, and GetProductSettings() keeps the result of one Load() for the life of the
 * process.
 */
#include "settings/ProductSettings.h"

#include "settings/SettingsFile.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kRootElement = "Product";

// The room that their rows on the front panel have.
constexpr size_t kMaxPhoneLength = 17;
constexpr size_t kMaxWebLength = 23;

bool IsLine(const std::string& text)
{
    // Empty text passes. The parameter is unsigned char because std::isprint is undefined for the
    // negative values that a plain char above 127 may become.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isprint(c); });
}

bool IsWord(const std::string& text)
{
    return IsLine(text) && text.find(' ') == std::string::npos;
}

/// A host or a program: it must not be mistaken for an option or for more of an address.
bool IsName(const std::string& text)
{
    const auto isNameCharacter = [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':';
    };
    // The colon is allowed, so host:8080 passes, while -host is refused for its first character.
    return !text.starts_with('-') && std::all_of(text.begin(), text.end(), isNameCharacter);
}

struct TextField {
    const char* element;
    // Names a field without a record, so one loop serves the whole table and a new text setting
    // needs just a row in it.
    std::string ProductSettings::*member;
    bool (*isUsable)(const std::string&);
};

constexpr TextField kTextFields[] = {
    {"UpdateServer", &ProductSettings::updateServer, IsName},
    {"SupportPhone", &ProductSettings::supportPhone,
     [](const std::string& text) { return IsWord(text) && text.size() <= kMaxPhoneLength; }},
    {"SupportWeb", &ProductSettings::supportWeb,
     [](const std::string& text) { return IsLine(text) && text.size() <= kMaxWebLength; }},
    {"MainBoardPart", &ProductSettings::mainBoardPart, IsLine},
    {"MainBoardPart3G", &ProductSettings::mainBoardPart3G, IsLine},
    {"PreviewBoardPart", &ProductSettings::previewBoardPart, IsLine},
    {"SerialDaemon", &ProductSettings::serialDaemon, IsName},
};

/// Nothing for an element that is missing or empty.
std::optional<std::string> OptionalText(const ticpp::Node& parent, const char* name)
{
    try {
        return parent.FirstChildElement(name).GetText();
    } catch (const ticpp::Exception&) {
        return std::nullopt;
    }
}

void Refuse(const char* element)
{
    WarningPrintf(kLogGeneral, "Product.xml: %s is not usable, using its default\n", element);
}

void ReadElements(const ticpp::Element& root, ProductSettings& product)
{
    for (const TextField& field : kTextFields) {
        const std::optional<std::string> text = OptionalText(root, field.element);
        if (text && field.isUsable(*text))
            product.*field.member = *text;
        else if (text)
            Refuse(field.element);
    }

    constexpr const char* kCodeElement = "EdidProductCode";
    if (const std::optional<std::string> text = OptionalText(root, kCodeElement)) {
        unsigned code = 0;
        // Hexadecimal goes by its 0x prefix: 0x10 gives 16 and 10 gives 10. The number is read
        // into a wider type so that 70000 can be refused; cut to 16 bits it would pass as 4464.
        if (from_string(code, *text, text->starts_with("0x") ? std::hex : std::dec) && code <= UINT16_MAX)
            product.edidProductCode = code;
        else
            Refuse(kCodeElement);
    }
}

} // namespace

ProductSettings ProductSettings::Load()
{
    ProductSettings product;
    const std::string path = GetXMLPath() + "system/Product.xml";
    try {
        // A missing file is normal and gets no message.
        if (FileExists(path))
            ReadElements(LoadXmlFile(path).FirstChildElement(kRootElement), product);
    } catch (const ticpp::Exception& exception) {
        ReportXmlException("loading", kRootElement, exception);
    }
    return product;
}

const ProductSettings* GetProductSettings()
{
    // Initialised once even when threads arrive together, as the language guarantees for a local
    // static. It is never deleted, so the pointer stays valid until the process ends.
    static auto* const instance = new ProductSettings(ProductSettings::Load());
    return instance;
}
