#include "sim/Options.h"

#include "util/Text.h"

#include <charconv>
#include <map>
#include <stdexcept>

namespace sim {

const char* const kUsage = "usage: mxr-sim --root DIR [--model 301|501|502] [--3g] [--panel front|terminal|remote]\n"
                           "               [--port-offset N] [--speed X] [--bench FILE]\n";

namespace {

// The unit's ports run from 3000 to 40961.
constexpr int kLowestOffset = 1 - 3000;
constexpr int kHighestOffset = 65535 - 40961;

[[noreturn]] void Refuse(const std::string& option, const std::string& value, const std::string& hint = {})
{
    throw std::invalid_argument("bad value '" + value + "' for " + option + hint);
}

template <typename T>
T Choose(const std::string& option, const std::string& value, const std::map<std::string, T>& choices)
{
    if (!choices.contains(value))
        Refuse(option, value);
    return choices.at(value);
}

template <typename T>
T Number(const std::string& option, const std::string& value, T min, T max)
{
    T number{};
    const char* const end = value.data() + value.size();
    const std::from_chars_result result = std::from_chars(value.data(), end, number);
    if (result.ec != std::errc() || result.ptr != end || !(number >= min && number <= max))
        Refuse(option, value, StringPrintf(": it takes %g to %g", double(min), double(max)));
    return number;
}

} // namespace

Options ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& option = *next++;
        const auto value = [&]() -> const std::string& {
            if (next == arguments.end())
                throw std::invalid_argument(option + " needs a value");
            return *next++;
        };

        if (option == "--root")
            options.root = value();
        else if (option == "--model")
            options.model = Choose<Model>(option, value(),
                                          {{"301", Model::Mxr301}, {"501", Model::Mxr501}, {"502", Model::Mxr502}});
        else if (option == "--3g")
            options.board3G = true;
        else if (option == "--panel")
            options.panel = Choose<Panel>(
                option, value(), {{"front", Panel::Front}, {"terminal", Panel::Terminal}, {"remote", Panel::Remote}});
        else if (option == "--port-offset")
            options.portOffset = Number(option, value(), kLowestOffset, kHighestOffset);
        else if (option == "--speed")
            options.speed = Number(option, value(), 0.001, 10000.0);
        else if (option == "--bench")
            options.benchFile = value();
        else
            throw std::invalid_argument("unknown option " + option);
    }
    if (options.root.empty())
        throw std::invalid_argument("--root is required");
    return options;
}

} // namespace sim
