/*
 * Turns menu descriptions into nodes. The functions at the end pair an id and title with a factory
 * for one node type, modifiers then change copies of that item, and Build() finally runs the
 * factories from the top down. Since a factory sees the item only at that point, modifiers must
 * come before Build(), and one description can be built more than once.
 */
#include "Menu/tree/TreeItem.h"

#include "Menu/engine/MenuNodeIP4Address.h"
#include "Menu/engine/MenuRows.h"

namespace tree {
namespace {

/// An item of type Node, whose constructor takes `arguments` after the MenuItem.
template <typename Node, typename... Arguments>
Item Describe(MenuId id, const char* title, Arguments... arguments)
{
    // The arguments are captured by value, so settings passed as temporaries survive until
    // Build(). For a const char* this copies just the pointer, and the text itself must live on.
    return {id, title, [arguments...](const MenuItem& item) { return std::make_unique<Node>(item, arguments...); }};
}

bool IsFitted(Hardware hardware, const MenuSystem& system)
{
    switch (hardware) {
    case Hardware::PreviewMezz:
        return system.PreviewMezzIsPresent();
    case Hardware::DviFlexCable:
        return system.DVIFlexCableIsPresent();
    case Hardware::NoDviFlexCable:
        return !system.DVIFlexCableIsPresent();
    case Hardware::Sdi3GOutput:
        return system.Output3GSDIIsPresent();
    case Hardware::Any:
        // Any needs nothing, so it falls out of the switch to the true below.
        break;
    }
    return true;
}

} // namespace

Item::Item(MenuId id, const char* title, Factory factory)
    : m_item{.id = id, .title = title}, m_factory(std::move(factory))
{
}

Item Item::Level(const char* header, std::vector<Item> rows) const
{
    Item changed = *this;
    // Replaces the rows of an earlier Level() call; it does not add to them.
    changed.m_below = std::move(rows);
    for (Item& row : changed.m_below) {
        // A header that a row already has wins, which is how a question keeps its own. Just the
        // direct rows are touched, as deeper levels got theirs when they were described.
        if (!row.m_item.header)
            row.m_item.header = header;
    }
    return changed;
}

Item Item::Needs(Hardware hardware) const
{
    Item changed = *this;
    changed.m_needs = hardware;
    return changed;
}

std::unique_ptr<MenuNode> Item::Build(const MenuSystem& system) const
{
    // Returning here drops everything below the item too, whatever those rows need themselves.
    if (!IsFitted(m_needs, system))
        return nullptr;

    std::unique_ptr<MenuNode> node = m_factory(m_item);
    for (const Item& item : m_below) {
        std::unique_ptr<MenuNode> row = item.Build(system);
        if (!row)
            continue;
        // The parent links to just its first fitted row, and later ones join that row's chain.
        // With rows A, B and C and A not fitted, B becomes the next node and C is added after B.
        if (MenuNode* first = node->GetNextNode())
            first->AddNodeAtEnd(std::move(row));
        else
            node->SetNextNode(std::move(row));
    }
    return node;
}

Item Label(MenuId id, const char* title)
{
    return Describe<MenuNode>(id, title);
}

Item SubMenu(MenuId id, const char* title)
{
    return Describe<MenuNodeSubMenu>(id, title);
}

Item String(MenuId id, const char* title, const char* initialText)
{
    return Describe<MenuNodeString>(id, title, initialText);
}

Item StatusLine(MenuId id, const char* text)
{
    return Describe<MenuNodeStatusLine>(id, nullptr, text);
}

Item Cursor(MenuId id, int firstColumn, int lastColumn)
{
    return Describe<MenuNodeHorizontalCursor>(id, nullptr, firstColumn, lastColumn).Unselectable();
}

Item List(MenuId id, const char* title, const ListSettings& settings)
{
    return Describe<MenuNodeList>(id, title, settings);
}

Item Boolean(MenuId id, const char* title, const BooleanSettings& settings)
{
    return Describe<MenuNodeBoolean>(id, title, settings);
}

Item Integer(MenuId id, const char* title, const IntegerSettings& settings)
{
    return Describe<MenuNodeInteger>(id, title, settings);
}

Item Float(MenuId id, const char* title, const FloatSettings& settings)
{
    return Describe<MenuNodeFloat>(id, title, settings);
}

Item Address(MenuId id, const char* title, const Ip4Address& initial)
{
    return Describe<MenuNodeIP4Address>(id, title, initial);
}

Item Mac(MenuId id, const char* title)
{
    return Describe<MenuNodeMacAddress>(id, title);
}

Item Action(MenuId id, const char* waitText, const ActionSettings& results)
{
    // The wait text takes the place of the title.
    return Describe<MenuNodeAction>(id, waitText, results);
}

Item Confirm(MenuId id, const char* question, const char* keys, const char* busyText)
{
    // The keys are stored as the title and the question as the header, so a later Level() cannot
    // overwrite the question.
    return Describe<MenuNodeConfirm>(id, keys, busyText).Header(question).Unselectable();
}

} // namespace tree
