#pragma once

// The rows that only show something or lead somewhere.

#include "Menu/engine/MenuNode.h"

/// A label with ">>" at the right edge.
class MenuNodeSubMenu : public MenuNode {
public:
    using MenuNode::MenuNode;

    bool IsDirty() override;
    void Show(Display& display) override;

protected:
    std::string WalkTag() const override { return "   SUBMENU"; }
};

/// A label and a text of the unit. SEL enters its level below even when it is read only.
class MenuNodeString : public MenuNode {
public:
    /// `initialText` stands until the unit gives one.
    explicit MenuNodeString(const MenuItem& item, const char* initialText = nullptr);

    void SetText(MenuText text) { m_text = std::move(text); }

    void Show(Display& display) override;
    MenuNode* KeyPress(Key key) override;

protected:
    std::string WalkTag() const override { return "   STRING"; }

private:
    MenuText m_text;
};

/// A right-aligned text without a label.
class MenuNodeStatusLine : public MenuNode {
public:
    explicit MenuNodeStatusLine(const MenuItem& item, std::string_view statusText = {});

    void SetText(std::string_view text);

    MenuNodeStatusLine* FindStatusLine() override { return this; }
    void Show(Display& display) override;

protected:
    std::string WalkTag() const override { return "   STATUS LINE  text=" + m_text; }

private:
    std::string m_text;
};

/// Points at a column of the row above while that is being edited.
class MenuNodeHorizontalCursor : public MenuNode {
public:
    MenuNodeHorizontalCursor(const MenuItem& item, int firstColumn, int lastColumn);

    // Both refuse, and change nothing, when the position lies outside the limits or the limits hold no range.
    bool SetPosition(int column);
    bool SetLimits(int firstColumn, int lastColumn);
    void SetCursorCharacter(char c) { m_character = c; }

    void Show(Display& display) override;
    MenuNode* KeyPress(Key key) override;

protected:
    std::string WalkTag() const override { return "   HORIZONTAL CURSOR"; }

private:
    int m_position;
    int m_first;
    int m_last;
    char m_character = '^';
};
