#pragma once

#include <string>
#include <vector>

namespace sim {

enum class Model { Mxr301 = 301, Mxr501 = 501, Mxr502 = 502 };
enum class Panel { Front, Terminal, Remote };

/// The command line of mxr-sim.
struct Options {
    std::string root;
    Model model = Model::Mxr502;
    bool board3G = false;
    Panel panel = Panel::Front;
    int portOffset = 0;
    double speed = 1.0;
    std::string benchFile;

    bool IsLarge() const { return model != Model::Mxr301; }
    bool HasMezzanine() const { return model == Model::Mxr502; }
};

extern const char* const kUsage;

/// Throws std::invalid_argument with a message for the user.
Options ParseOptions(const std::vector<std::string>& arguments);

} // namespace sim
