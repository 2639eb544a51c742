#include "Menu/engine/MenuDialogs.h"

#include "Menu/display/Display.h"
#include "common/SysErrors.h"

#include <utility>

namespace {
constexpr size_t kMaxDialogLength = 85;
}

MenuNodeSimpleDialog::MenuNodeSimpleDialog() : MenuNode({.title = "???", .selectable = false})
{
}

void MenuNodeSimpleDialog::Setup(std::string_view text, MenuNode& owner, KeyMask keys)
{
    m_title = text.substr(0, kMaxDialogLength);
    m_item.id = owner.GetNodeId();
    m_keys = keys;
    SetPrevious(&owner);
}

void MenuNodeSimpleDialog::Show(Display& display)
{
    display.WriteLines(*m_title);
}

MenuNode* MenuNodeSimpleDialog::KeyPress(Key key)
{
    const bool confirmed = key == Key::Select && m_keys == KeyMask::EscapeOrSelect;
    if (!confirmed && key != Key::Escape)
        return this;

    MenuNode* const owner = GetPreviousNode();
    owner->ClearWaitingForConfirmation();
    return confirmed ? nullptr : owner;
}

MenuNodeConfirm::MenuNodeConfirm(const MenuItem& item, const char* busyText) : MenuNode(item), m_busyText(busyText)
{
}

void MenuNodeConfirm::Show(Display& display)
{
    display.MoveTo(0);
    display.Write(m_title.value_or(""));
}

MenuNode* MenuNodeConfirm::KeyPress(Key key)
{
    m_confirmed = key == Key::Select;
    return key == Key::Escape ? GetPreviousNode() : this;
}

MenuNode* MenuNodeConfirm::Action(Display& display)
{
    if (!std::exchange(m_confirmed, false))
        return this;

    if (m_busyText) {
        display.Clear();
        display.Write(m_busyText);
        display.Show();
    }
    MenuNode* const item = GetPreviousNode();
    SystemCmd(MENU_SET_VALUE, item->GetNodeId());
    return item;
}

MenuNodeAction::MenuNodeAction(const MenuItem& item, const ActionSettings& settings)
    : MenuNode(item), m_settings(settings)
{
}

void MenuNodeAction::Show(Display& display)
{
    if (!m_title)
        return;

    LabelText label;
    if (!SystemCmd(MENU_GET_TEXT, &label) || !label.text)
        StopOnBadText(__LINE__);

    std::string text = *m_title;
    if (const size_t place = text.find("%s"); place != std::string::npos)
        text.replace(place, 2, *label.text);
    display.WriteRightAligned(text.substr(0, kMaxLabelLength));
}

MenuNode* MenuNodeAction::Action(Display& /*display*/)
{
    using KeyMask = MenuNodeSimpleDialog::KeyMask;

    MenuNode* const item = GetPreviousNode();
    const bool succeeded = SystemCmd(MENU_SET_VALUE);
    if (const char* text = succeeded ? m_settings.successText : FailureText()) {
        auto dialog = std::make_unique<MenuNodeSimpleDialog>();
        dialog->Setup(text, *item, succeeded ? KeyMask::Escape : KeyMask::EscapeOrSelect);
        item->SetMessageNode(std::move(dialog));
        Sleep(m_settings.postDialogDelay);
    }
    return item;
}

const char* MenuNodeAction::FailureText() const
{
    // The web check also answers false when it reached the server and found nothing newer.
    if (m_settings.failureText && m_item.id == MenuId::WebCheckAction) {
        int checkStatus = eSUCCESS;
        SystemCmd(MENU_SET_VALUE, MenuId::WebCheckStatus, &checkStatus);
        if (checkStatus == eSUCCESS && m_settings.noNewsText)
            return m_settings.noNewsText;
    }
    return m_settings.failureText;
}
