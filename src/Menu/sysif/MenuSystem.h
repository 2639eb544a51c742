#pragma once

#include "Menu/sysif/MenuData.h"
#include "Menu/sysif/MenuItemIds.h"

/// The menu operations, each with its MenuData and the answer for an id that has no rule.
///
/// A value is a bool for a Boolean row and for a sub-menu (its unsaved-change flag), an int, a double, an Ip4Address or
/// a MacAddress for those editors, a ListValue for a list and a MenuText for a string row. Confirmations and actions
/// set without a value. What the engine itself passes is listed at MenuSystem.
enum eSysCmdType : int {
    MENU_IS_VISIBLE = 0,    ///< nothing; true
    MENU_IS_SELECTABLE = 1, ///< nothing; true
    MENU_CHOICE_VALID = 2,  ///< the candidate, an int or a double; true
    MENU_CHOICE_COUNT = 3,  ///< int; false
    MENU_SET_VALUE = 4,     ///< the value; true
    MENU_GET_VALUE = 5,     ///< the value; false
    MENU_GET_LIST = 6,      ///< ChoiceList; false
    MENU_GET_STEP = 7,      ///< int; false
    MENU_GET_TEXT = 8,      ///< LabelText; true, with "Unknown"
    MENU_GET_TITLE = 9,     ///< MenuText; true, without a text
};

/// The unit as the menu sees it. It is called from several threads, but only under the menu's lock.
///
/// The engine's own readings and settings use:
/// - bool: MenuContext, SdiInputPresent, LogoChanged, and the readings of Freeze, Pip1Freeze and Pip2Freeze
/// - int: OutputMode, AutoTake, VfdBrightness, LogoSelection, LogoStatusBits, SelectedInput, Lockout, the Pip...Source,
///   Pip...Pended and Pip...On ids, and WebCheckStatus (a setting that gives its value back)
/// - MenuText: SoftwareVersion, SystemName
/// - ProgramPreviewStatus: ProgramStatus, PreviewStatus
/// - nothing: Take, ExecutiveMode, the freeze toggles, the saves of a sub-menu, and the resets of the file numbers
class MenuSystem {
public:
    virtual ~MenuSystem() = default;

    virtual bool Cmd(eSysCmdType op, MenuId id, MenuData data = {}) = 0;

    /// Finds out which input is now on the adjusted path, for another channel may have changed that. True when it is
    /// not the one that the Input branch was showing; its values have then been read, and its lists need fetching.
    virtual bool FollowAdjustedInput() = 0;

    virtual bool PreviewMezzIsPresent() const = 0;
    virtual bool DVIFlexCableIsPresent() const = 0; ///< inputs 7 and 8 exist
    virtual bool Output3GSDIIsPresent() const = 0;
};

/// Thrown only while a system interface is constructed.
class SysInterfaceException {
public:
    virtual ~SysInterfaceException() = default;

    /// Writes what happened to standard error.
    virtual void show() const;
};

class SysInterfaceConnectException : public SysInterfaceException {
public:
    void show() const override;
};
