#pragma once

#include "Menu/engine/MenuNode.h"

struct ListSettings {
    const char* choices = nullptr;     ///< lines such as "0:All\n"; without them the list is fetched from the unit
    const char* noValueText = nullptr; ///< shown when the unit reports that no choice is valid
    bool alwaysReload = false;         ///< fetches the choices again at every draw outside edit mode
    bool wrapAround = false;
};

/// One choice of a list. Up moves towards the list's end.
class MenuNodeList : public MenuNode {
public:
    explicit MenuNodeList(const MenuItem& item, const ListSettings& settings = {});

    void Show(Display& display) override;
    MenuNode* KeyPress(Key key) override;
    void Invalidate() override;

protected:
    std::string WalkTag() const override;

private:
    /// A position in m_choices, or none.
    using Position = std::optional<size_t>;

    Position FindItemByName(const std::string& name) const;
    Position FindItemByIndex(int value) const; ///< by the choice's number, not its position

    MenuText TextOf(Position choice) const;
    size_t Count() const { return m_invalid ? 0 : m_choices.size(); }
    bool Fetch();
    void ReadValue();
    void Move(KnobTurn turn);
    void Commit();
    void Revert();
    void Send(Position choice);

    ListSettings m_settings;
    ChoiceList m_choices;
    bool m_invalid = false; ///< m_choices is only kept to find the two positions again in its successor
    Position m_committed;
    Position m_cursor;
    MenuText m_shownText;
};
