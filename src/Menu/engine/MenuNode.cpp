#include "Menu/engine/MenuNode.h"

#include "Menu/display/Display.h"
#include "Menu/engine/Menu.h"
#include "Menu/engine/MenuDialogs.h"
#include "Menu/engine/MenuExit.h"
#include "util/SysPrint.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kNotifySelected = 1;
constexpr int kWalkIndent = 3;
constexpr int kWalkTitleWidth = 32;

} // namespace

MenuNode::MenuNode(const MenuItem& item) : m_item(item)
{
    if (item.title)
        m_title = item.title;
}

MenuNode::~MenuNode() = default;

MenuNode* MenuNode::SetNextNode(std::unique_ptr<MenuNode> first)
{
    m_ownedNext = std::move(first);
    m_next = m_ownedNext.get();
    if (m_next)
        m_next->SetPrevious(this);
    return m_next;
}

MenuNode* MenuNode::AddNodeAtEnd(std::unique_ptr<MenuNode> node)
{
    MenuNode* last = this;
    while (last->m_down)
        last = last->m_down.get();

    node->m_up = last;
    node->m_previous = m_previous;
    node->m_menu = m_menu;
    if (!node->m_item.header)
        node->m_item.header = m_item.header;
    last->m_down = std::move(node);
    return last->m_down.get();
}

void MenuNode::SetMenu(Menu* menu)
{
    ForEachNode([menu](MenuNode& node) { node.m_menu = menu; });
}

void MenuNode::SetPrevious(MenuNode* previous)
{
    for (MenuNode* node = GetFirstNode(); node; node = node->m_down.get())
        node->m_previous = previous;
}

void MenuNode::SetPreviousTop(MenuNode* top)
{
    for (MenuNode* node = GetFirstNode(); node; node = node->m_down.get())
        node->m_previousTop = top;
}

MenuNode* MenuNode::GetUpNode(bool reachable) const
{
    MenuNode* node = m_up;
    while (node && reachable && !node->IsListed())
        node = node->m_up;
    return node;
}

MenuNode* MenuNode::GetDownNode(bool reachable) const
{
    MenuNode* node = m_down.get();
    while (node && reachable && !node->IsListed())
        node = node->m_down.get();
    return node;
}

MenuNode* MenuNode::GetFirstNode()
{
    MenuNode* node = this;
    while (node->m_up)
        node = node->m_up;
    return node;
}

MenuNode* MenuNode::FindNodeByID(MenuId id)
{
    MenuNode* found = nullptr;
    ForEachNode([&](MenuNode& node) {
        if (!found && node.GetNodeId() == id)
            found = &node;
    });
    return found;
}

void MenuNode::ForEachNode(const std::function<void(MenuNode&)>& visit)
{
    for (MenuNode* node = this; node; node = node->m_down.get()) {
        visit(*node);
        if (node->m_ownedNext)
            node->m_ownedNext->ForEachNode(visit);
    }
}

void MenuNode::SetMessageNode(std::unique_ptr<MenuNodeSimpleDialog> dialog)
{
    m_message = std::move(dialog);
}

MenuNodeStatusLine* MenuNode::FindStatusLine()
{
    return m_down ? m_down->FindStatusLine() : nullptr;
}

MenuNodeConfirm* MenuNode::Confirm()
{
    return m_down ? m_down->Confirm() : nullptr;
}

void MenuNode::Show(Display& display)
{
    ShowLabel(display);
}

MenuNode* MenuNode::KeyPress(Key key)
{
    if (m_message)
        return MessageKeyPress(key);
    if (const KnobTurn turn = TurnOf(key))
        return Step(turn);
    if (key == Key::Select)
        return Enter();
    if (key != Key::Escape)
        return this;

    m_editMode = false;
    return m_previous;
}

void MenuNode::Walk(int indent)
{
    for (MenuNode* node = this; node; node = node->m_down.get()) {
        std::string title;
        for (const char c : node->m_title.value_or("<no title>"))
            title += c == '\n' ? std::string("<nl>") : std::string(1, c);

        const std::string tag = node->WalkTag();
        printf("\n%*s%-*s%s", indent, "", kWalkTitleWidth, title.c_str(), tag.c_str());
        if (!tag.empty() && node->m_ownedNext)
            node->m_ownedNext->Walk(indent + kWalkIndent);
    }
}

void MenuNode::Notify(int code)
{
    if (m_item.notify)
        SystemCmd(MENU_SET_VALUE, &code);
}

MenuNode::Expansion MenuNode::Expand(std::string_view text, size_t limit) const
{
    Expansion result;
    int ordinal = 0;
    for (size_t n = 0; n < text.size() && !result.cut; ++n) {
        if (text[n] != '%') {
            result.cut = result.text.size() == limit;
            if (!result.cut)
                result.text += text[n];
        } else if (++n < text.size() && text[n] == 's') {
            LabelText label{ordinal++};
            if (!SystemCmd(MENU_GET_TEXT, &label) || !label.text)
                continue;
            result.cut = result.text.size() + label.text->size() > limit;
            if (result.cut)
                result.overflow = label.text->size();
            else
                result.text += *label.text;
        }
    }
    return result;
}

bool MenuNode::SystemCmd(eSysCmdType op, MenuId id, MenuData data) const
{
    return m_menu && m_menu->SystemCmd(op, id, data);
}

void MenuNode::ShowLabel(Display& display, size_t limit)
{
    if (m_message) {
        display.Clear();
        m_message->Show(display);
    } else if (m_title) {
        const Expansion label = Expand(*m_title, limit);
        if (label.cut)
            StopOnBadText(__LINE__);
        display.Write(label.text);
    }
}

void MenuNode::UpdateTitle()
{
    MenuText title;
    if (SystemCmd(MENU_GET_TITLE, &title) && title)
        m_title = std::move(title);
}

void MenuNode::StopOnBadText(int line)
{
    DebugPrintf("%s [%d]: Oops!\n", "Menu/MenuNode", line);
    ExitAfterLogging(EXIT_FAILURE);
}

bool MenuNode::IsListed() const
{
    return SystemCmd(MENU_IS_VISIBLE) || m_item.notAvailableMode;
}

MenuNode* MenuNode::Step(KnobTurn turn)
{
    m_editMode = false;
    MenuNode* node = this;
    do
        node = turn.IsUp() ? node->GetUpNode(true) : node->GetDownNode(true);
    while (node && !node->IsVisible());
    return node ? node : this;
}

MenuNode* MenuNode::Enter()
{
    Notify(kNotifySelected);

    int count = 0;
    if (m_item.readOnly || m_editMode || !m_available || !SystemCmd(MENU_IS_SELECTABLE) ||
        (SystemCmd(MENU_CHOICE_COUNT, &count) && count <= 1)) {
        m_editMode = false;
        return this;
    }
    if (m_next) {
        m_waitingForConfirmation = true;
        return m_next;
    }
    m_editMode = true;
    return this;
}

MenuNode* MenuNode::MessageKeyPress(Key key)
{
    const bool again = key == Key::Select && m_message->GetKeyMask() == MenuNodeSimpleDialog::KeyMask::EscapeOrSelect &&
                       m_item.continueAfterMessage && m_next;
    if (again || key == Key::Escape)
        m_message.reset();
    return again ? m_next : this;
}
