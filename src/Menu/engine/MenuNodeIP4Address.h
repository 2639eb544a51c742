#pragma once

#include "Menu/engine/MenuNode.h"

/// An IPv4 address, edited digit by digit unless the item is read only. An editable one needs three nodes behind it in
/// its level, in this order: a MenuNodeHorizontalCursor, a MenuNodeStatusLine and a MenuNodeConfirm. The address
/// reaches the unit only through that confirmation, which the editor shows in its own place when a changed address is
/// left.
class MenuNodeIP4Address : public MenuNode {
public:
    explicit MenuNodeIP4Address(const MenuItem& item, const Ip4Address& initial = {});

    void SetValue(const Ip4Address& address);

    const char* GetHeader() const override;
    void Show(Display& display) override;
    MenuNode* KeyPress(Key key) override;

protected:
    std::string WalkTag() const override { return "   IP4Address"; }

private:
    MenuNodeConfirm* Question() const;
    void SetStatus(std::string_view text);
    void PlaceCursor(int width);
    void Answer(Key key);
    void CursorKey(Key key);
    void DigitKey(Key key);

    Ip4Address m_committed{};
    std::string m_editText;   ///< four groups of three digits; not always a valid address
    int m_position = 0;       ///< of the cursor in m_editText
    bool m_digitMode = false; ///< the knob changes the digit under the cursor instead of moving the cursor
    char m_savedDigit = '0';
    bool m_changed = false;
};
