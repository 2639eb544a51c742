#pragma once

// The nodes that ask a question, run a command or report its result.

#include "Menu/engine/MenuNode.h"

/// A text that fills the screen. It has no place in the tree: it is either a node's message or the engine's dialog.
class MenuNodeSimpleDialog : public MenuNode {
public:
    /// The keys that close it.
    enum class KeyMask { Escape = 1, EscapeOrSelect = 3 };

    MenuNodeSimpleDialog();

    /// The dialog takes its owner's id, and ESC leads back to the owner.
    void Setup(std::string_view text, MenuNode& owner, KeyMask keys);
    KeyMask GetKeyMask() const { return m_keys; }

    void Show(Display& display) override;

    /// Null when SEL has confirmed it.
    MenuNode* KeyPress(Key key) override;

private:
    KeyMask m_keys = KeyMask::EscapeOrSelect;
};

/// The level below an item whose command needs a yes: the header asks, the title names the keys. SEL sets the id of
/// that item, not this node's own.
class MenuNodeConfirm : public MenuNode {
public:
    /// `busyText` fills the screen while the command runs.
    explicit MenuNodeConfirm(const MenuItem& item, const char* busyText = nullptr);

    MenuNodeConfirm* Confirm() override { return this; }
    void Show(Display& display) override;
    MenuNode* KeyPress(Key key) override;
    MenuNode* Action(Display& display) override;

protected:
    std::string WalkTag() const override { return "   CONFIRM"; }

private:
    const char* m_busyText;
    bool m_confirmed = false;
};

/// A result without a text gets no dialog, and no delay.
struct ActionSettings {
    Duration postDialogDelay = {};
    const char* successText = nullptr;
    const char* failureText = nullptr;
    const char* noNewsText = nullptr; ///< in place of the failure text when the web check found nothing newer
};

/// The level below an item that runs a command as soon as it is entered. It sets its own id; its title stands on the
/// screen meanwhile.
class MenuNodeAction : public MenuNode {
public:
    explicit MenuNodeAction(const MenuItem& item, const ActionSettings& settings = {});

    void Show(Display& display) override;
    MenuNode* KeyPress(Key /*key*/) override { return GetPreviousNode(); }
    MenuNode* Action(Display& display) override;

protected:
    std::string WalkTag() const override { return "   ACTION"; }

private:
    const char* FailureText() const;

    ActionSettings m_settings;
};
