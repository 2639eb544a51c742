#include "settings/ticpp.h"

#include <mutex>
#include <tinyxml.h>

namespace ticpp {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kWhiteSpace = " \t\r\n";

TiXmlNode* Append(TiXmlNode* parent, const TiXmlNode& child)
{
    TiXmlNode* added = parent->InsertEndChild(child);
    if (!added)
        throw Exception("Cannot add " + child.ValueStr());
    return added;
}

} // namespace

Element Node::FirstChildElement(const std::string& name) const
{
    const std::optional<Element> element = FindChildElement(name);
    if (!element)
        throw Exception("No element " + name);
    return *element;
}

std::optional<Element> Node::FindChildElement(const std::string& name) const
{
    if (TiXmlElement* element = m_node->FirstChildElement(name))
        return Element(element);
    return std::nullopt;
}

Element Node::AppendElement(const std::string& name) const
{
    return Element(Append(m_node, TiXmlElement(name)));
}

void Node::AppendText(const std::string& text) const
{
    Append(m_node, TiXmlText(text));
}

void Node::AppendComment(const std::string& text) const
{
    Append(m_node, TiXmlComment(text.c_str()));
}

void Node::AppendDeclaration() const
{
    Append(m_node, TiXmlDeclaration("1.0", "", ""));
}

std::string Element::GetText() const
{
    const char* found = m_node->ToElement()->GetText();
    const std::string text = found ? found : "";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        throw Exception("No text in element " + m_node->ValueStr());

    // A value on a line of its own is surrounded by layout, not by blanks that belong to it.
    if (text.find('\n') != std::string::npos)
        return text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
    return text;
}

Document::Document() : Document(std::make_unique<TiXmlDocument>())
{
}
Document::Document(std::unique_ptr<TiXmlDocument> document) : Node(document.get()), m_document(std::move(document))
{
}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::Parse(std::string_view text)
{
    static std::once_flag configured;
    std::call_once(configured, [] { TiXmlBase::SetCondenseWhiteSpace(false); });

    // Texts are bytes: taken for UTF-8, a stray byte in a downloaded format name would swallow the end tag behind it.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(std::string(text).c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document->Error())
        throw Exception(std::string(document->ErrorDesc()) + " (line " + std::to_string(document->ErrorRow()) + ")");

    // TinyXML has no objection to a text that is cut off before its first element, or right behind a "<".
    if (!document->RootElement() || document->LastChild()->ToUnknown())
        throw Exception("Document incomplete");
    return Document(std::move(document));
}

std::string Document::Print() const
{
    TiXmlPrinter printer;
    m_document->Accept(&printer);
    return printer.Str();
}

} // namespace ticpp
