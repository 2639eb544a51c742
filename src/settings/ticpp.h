#pragma once

// A small face on TinyXML that throws where TinyXML returns null. It works on text only: for files see SettingsFile.h.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlNode;

namespace ticpp {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Element;

/// A handle on a node of a document. Like a pointer, it is cheap to copy, valid while the document lives, and its
/// constness is not that of the node.
class Node {
public:
    /// Throws when there is none.
    Element FirstChildElement(const std::string& name) const;
    std::optional<Element> FindChildElement(const std::string& name) const;

    // Each adds a last child.
    Element AppendElement(const std::string& name) const;
    void AppendText(const std::string& text) const;
    void AppendComment(const std::string& text) const;
    void AppendDeclaration() const;

protected:
    explicit Node(TiXmlNode* node) : m_node(node) {}

    TiXmlNode* m_node;
};

class Element : public Node {
public:
    /// Blanks are kept: some format names hold two in a row. Throws when the element has no text.
    std::string GetText() const;

private:
    friend class Node;
    using Node::Node;
};

/// May hold several top-level elements, as most settings files do.
class Document : public Node {
public:
    Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    /// Throws when the text is not well-formed.
    static Document Parse(std::string_view text);
    std::string Print() const;

private:
    explicit Document(std::unique_ptr<TiXmlDocument> document);

    std::unique_ptr<TiXmlDocument> m_document;
};

} // namespace ticpp
