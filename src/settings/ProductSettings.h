#pragma once

#include <cstdint>
#include <string>

/// What the maker sets and the user cannot: the optional file xml/system/Product.xml, which is never written and which
/// a factory reset leaves alone. An element that is missing or unfit keeps the value given here.
struct ProductSettings {
    std::string updateServer;       ///< host[:port]; empty when there is none
    std::string supportPhone = "-"; ///< one word of at most 17 characters
    std::string supportWeb = "-";   ///< at most 23 characters
    uint16_t edidProductCode = 1;
    std::string mainBoardPart = "-";
    std::string mainBoardPart3G = "-"; ///< of units with the 3G board
    std::string previewBoardPart = "-";
    std::string serialDaemon = "seriald"; ///< the program that serves the external serial port

    static ProductSettings Load();
};

/// Read once, on first use; usable from any thread.
const ProductSettings* GetProductSettings();
