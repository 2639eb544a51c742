#pragma once

#include "Menu/client/MenuEvents.h"

#include <string>

/// A message for the menu's event socket. `event` need not be one that the menu knows.
inline std::string Event(int event, int value = 0)
{
    return {kEventMark, static_cast<char>(event), static_cast<char>(value), '\0'};
}
