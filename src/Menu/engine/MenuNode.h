#pragma once

#include "Menu/display/Keys.h"
#include "Menu/sysif/MenuSystem.h"
#include "platform/Clock.h"

#include <functional>
#include <memory>
#include <string>

class Display;
class Menu;
class MenuNodeConfirm;
class MenuNodeSimpleDialog;
class MenuNodeStatusLine;

/// What every item of the tree declares. The texts are constants; null means none.
struct MenuItem {
    MenuId id = MenuId::None;
    const char* header = nullptr; ///< drawn above the rows; without one, that of the level's first item
    const char* title = nullptr;  ///< the row's label. Here and in the header, "%s" stands for the id's MENU_GET_TEXT

    bool selectable = true;            ///< false: no marker, and the cursor moves on to a row that has one
    bool readOnly = false;             ///< SEL neither enters nor edits
    bool liveUpdate = false;           ///< an editor sends every step at once
    bool notAvailableMode = false;     ///< stays listed when MENU_IS_VISIBLE says no
    bool visible = true;               ///< false: the knob never reaches it
    bool continueAfterMessage = false; ///< SEL on its failure dialog enters the level below again
    bool notify = false;               ///< SEL also sets its id
    MenuId actionId = MenuId::None;    ///< the item that is selected once this list has committed a choice
    Duration refreshPeriod = {};       ///< if set, the row is redrawn this often while it is on the screen
};

/// One row of the menu. As it stands, a label that SEL enters; the derived types show and edit values.
///
/// A level is a chain of nodes, up and down. "Next" is the first node of the level below, "previous" the node from
/// which this level was entered. A node owns its next and its down node. All work on nodes runs under the menu's lock.
class MenuNode {
public:
    explicit MenuNode(const MenuItem& item);
    virtual ~MenuNode();

    MenuNode(const MenuNode&) = delete;
    MenuNode& operator=(const MenuNode&) = delete;

    // Building. Both linkers return the node they were given.

    MenuNode* SetNextNode(std::unique_ptr<MenuNode> first);

    /// Appends to this node's level. A node without a header takes this node's.
    MenuNode* AddNodeAtEnd(std::unique_ptr<MenuNode> node);

    /// Leads to a level that another node owns.
    void ShareNextNode(MenuNode* first) { m_next = first; }

    /// For this node, all below it in its level, and all their levels below.
    void SetMenu(Menu* menu);

    // Links

    MenuNode* GetNextNode() const { return m_next; }
    MenuNode* GetPreviousNode() const { return m_previous; }   ///< the root level's is the root itself
    MenuNode* GetPreviousTop() const { return m_previousTop; } ///< the top row at the time this level was entered

    // Both set it for the whole level.
    void SetPrevious(MenuNode* previous);
    void SetPreviousTop(MenuNode* top);

    // The nearest neighbour; with `reachable`, the nearest that is listed at present.
    MenuNode* GetUpNode(bool reachable) const;
    MenuNode* GetDownNode(bool reachable) const;
    MenuNode* GetFirstNode();

    // Both go depth first, from this node on.
    MenuNode* FindNodeByID(MenuId id);
    void ForEachNode(const std::function<void(MenuNode&)>& visit);

    // State

    MenuId GetNodeId() const { return m_item.id; }
    const MenuText& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    bool GetSelectable() const { return m_item.selectable; }
    bool GetNotAvailableMode() const { return m_item.notAvailableMode; }
    bool IsVisible() const { return m_item.visible; }
    MenuId GetActionID() const { return m_item.actionId; }
    Duration GetRefreshPeriod() const { return m_item.refreshPeriod; }

    bool GetEditMode() const { return m_editMode && !m_item.readOnly; }
    void SetAvailable(bool available) { m_available = available; }
    bool GetActionPending() const { return m_actionPending; }
    void SetActionPending(bool pending) { m_actionPending = pending; }
    void ClearWaitingForConfirmation() { m_waitingForConfirmation = false; }

    /// Covers the screen with the dialog whenever this node is drawn, until a key closes it or the cursor has left.
    void SetMessageNode(std::unique_ptr<MenuNodeSimpleDialog> dialog);

    // Behaviour

    virtual const char* GetHeader() const { return m_item.header; }

    // The first node of that kind from here down the level, or null.
    virtual MenuNodeStatusLine* FindStatusLine();
    virtual MenuNodeConfirm* Confirm();

    /// Whether the level below holds changes that are not saved.
    virtual bool IsDirty() { return false; }

    /// Draws the row from the cursor on, without its line end.
    virtual void Show(Display& display);

    /// Returns the node that is to be current next.
    virtual MenuNode* KeyPress(Key key);

    /// Runs after every key, once the screen is drawn. Returns the node that is to be current next.
    virtual MenuNode* Action(Display& /*display*/) { return this; }

    /// Prints the tree from this node on to standard output.
    void Walk(int indent);

    /// Drops whatever was fetched from the unit and is not read again at every draw.
    virtual void Invalidate() {}

    virtual void Notify(int code);

    /// A label or header with its "%s" filled in.
    struct Expansion {
        std::string text;
        size_t overflow = 0; ///< the length of a filled-in text that did not fit; nothing was added after it
        bool cut = false;    ///< the limit was reached
    };
    Expansion Expand(std::string_view text, size_t limit) const;

protected:
    static constexpr size_t kMaxLabelLength = 127;

    bool SystemCmd(eSysCmdType op, MenuId id, MenuData data = {}) const;
    bool SystemCmd(eSysCmdType op, MenuData data = {}) const { return SystemCmd(op, m_item.id, data); }

    void ShowLabel(Display& display, size_t limit = kMaxLabelLength);

    /// Takes over the title that the unit gives for this id, if it gives one.
    void UpdateTitle();

    /// For a fault in the menu's own texts: logs it and ends the process.
    [[noreturn]] static void StopOnBadText(int line);

    /// Ends this node's line in the tree dump. A node without a tag does not list its level below.
    virtual std::string WalkTag() const { return {}; }

    MenuItem m_item;
    MenuText m_title;
    bool m_editMode = false;
    bool m_available = true; ///< what MENU_IS_VISIBLE said when the row was last drawn
    bool m_waitingForConfirmation = false;

private:
    bool IsListed() const;
    MenuNode* Step(KnobTurn turn);
    MenuNode* Enter();
    MenuNode* MessageKeyPress(Key key);

    Menu* m_menu = nullptr;
    MenuNode* m_up = nullptr;
    std::unique_ptr<MenuNode> m_down;
    MenuNode* m_next = nullptr;
    std::unique_ptr<MenuNode> m_ownedNext; ///< m_next, unless that is shared
    MenuNode* m_previous = this;
    MenuNode* m_previousTop = nullptr;
    std::unique_ptr<MenuNodeSimpleDialog> m_message;
    bool m_actionPending = false;
};
