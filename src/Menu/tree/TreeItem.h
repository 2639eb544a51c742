#pragma once

// The words in which the branches describe the menu. A description is a plain value; MenuBuildTree() makes the nodes.

#include "Menu/engine/MenuDialogs.h"
#include "Menu/engine/MenuNodeList.h"
#include "Menu/engine/MenuValueEditors.h"

#include <vector>

namespace tree {

/// What a unit must have for an item to be built at all.
enum class Hardware { Any, PreviewMezz, DviFlexCable, NoDviFlexCable, Sdi3GOutput };

/// One item and the level below it. Every modifier returns a changed copy.
class Item {
public:
    using Factory = std::function<std::unique_ptr<MenuNode>(const MenuItem&)>;

    Item(MenuId id, const char* title, Factory factory);

    /// The level below. Rows that have no header of their own get this one.
    Item Level(const char* header, std::vector<Item> rows) const;

    /// A level below that is just an action or a question.
    Item Enters(const Item& only) const { return Level(nullptr, {only}); }

    Item Needs(Hardware hardware) const;

    // See MenuItem.
    Item Header(const char* header) const { return With(&MenuItem::header, header); }
    Item Live() const { return With(&MenuItem::liveUpdate, true); }
    Item ReadOnly() const { return With(&MenuItem::readOnly, true); }
    Item Unselectable() const { return With(&MenuItem::selectable, false); }
    Item Hidden() const { return With(&MenuItem::visible, false); }
    Item AlwaysListed() const { return With(&MenuItem::notAvailableMode, true); }
    Item WithRetry() const { return With(&MenuItem::continueAfterMessage, true); }
    Item ThenSelects(MenuId id) const { return With(&MenuItem::actionId, id); }
    Item RefreshedEvery(Duration period) const { return With(&MenuItem::refreshPeriod, period); }

    /// A row that only informs: it has no marker, and SEL does not edit it.
    Item ReadOut() const { return ReadOnly().Unselectable(); }

    /// Makes the node and all below it that is fitted; null when the item itself is not.
    std::unique_ptr<MenuNode> Build(const MenuSystem& system) const;

private:
    template <typename T>
    Item With(T MenuItem::*setting, T value) const
    {
        Item changed = *this;
        changed.m_item.*setting = value;
        return changed;
    }

    MenuItem m_item;
    Factory m_factory;
    Hardware m_needs = Hardware::Any;
    std::vector<Item> m_below;
};

// One function for each node type. The texts must outlive the tree; null means none.

Item Label(MenuId id, const char* title);
Item SubMenu(MenuId id, const char* title);
Item String(MenuId id, const char* title, const char* initialText = nullptr);
Item StatusLine(MenuId id, const char* text);
Item Cursor(MenuId id, int firstColumn, int lastColumn);
Item List(MenuId id, const char* title, const ListSettings& settings = {});
Item Boolean(MenuId id, const char* title, const BooleanSettings& settings = {});
Item Integer(MenuId id, const char* title, const IntegerSettings& settings = {});
Item Float(MenuId id, const char* title, const FloatSettings& settings);
Item Address(MenuId id, const char* title, const Ip4Address& initial = {});
Item Mac(MenuId id, const char* title);
Item Action(MenuId id, const char* waitText = nullptr, const ActionSettings& results = {});

/// The question is drawn as the header, with the keys that answer it below.
Item Confirm(MenuId id, const char* question, const char* keys, const char* busyText = nullptr);

// Presets of more than one branch

constexpr ListSettings kReloaded = {.alwaysReload = true};
constexpr BooleanSettings kInitiallyOn = {.initial = true};
constexpr Acceleration kFewValues = {1, 2, 4};
constexpr Acceleration kPixelSpeeds = {5, 10, 20};
constexpr Acceleration kFineSpeeds = {4, 16, 32};
constexpr IntegerSettings kPixels = {.acceleration = kPixelSpeeds};
constexpr const char* kYesOrNo = "<SEL>=YES\n<ESC>=NO";
constexpr const char* kSpacedYesOrNo = "\n<SEL>=YES\n<ESC>=NO";
constexpr const char* kNoSavedFiles = "\n   No Saved Files";

} // namespace tree
