#include "board/Gpio.h"

#include "board/DriverRequests.h"
#include "platform/Platform.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

constexpr int kLpc2103ResetLine = 5;

// The lowest bit first.
constexpr std::array kBoardTypeLines{44, 45};
constexpr std::array kFabLines{49, 50, 51};
constexpr std::array kAssyLines{64, 65, 66};

constexpr const char* kOpenFailed = "GPIO%d open failed";

std::unique_ptr<DeviceNode> OpenLine(int line)
{
    return GetPlatform().OpenDevice("/dev/gpio" + std::to_string(line));
}

std::unique_ptr<DeviceNode> ClaimLine(int line)
{
    auto node = OpenLine(line);
    if (node)
        node->Request(gpio_request::kClaimLine, 0);
    else
        DebugPrintf(kOpenFailed, line);
    return node;
}

bool MakeInputs(std::span<const int> lines)
{
    for (const int line : lines) {
        const auto node = ClaimLine(line);
        if (!node)
            return false;
        node->Request(gpio_request::kMakeInput, 0);
        node->Request(gpio_request::kEnableLevelReads, 1);
    }
    return true;
}

int ReadStraps(std::span<const int> lines)
{
    int number = 0;
    int bit = 0;
    for (const int line : lines) {
        const auto node = OpenLine(line);
        if (!node) {
            printf(kOpenFailed, line);
            return kUnreadableStraps;
        }
        std::array<uint8_t, 1> level{};
        node->Read(level);
        number |= level[0] << bit++;
    }
    return number;
}

} // namespace

void InitGPIO()
{
    if (MakeInputs(kFabLines))
        MakeInputs(kAssyLines);
}

void resetMainLPC2103(int level)
{
    const auto node = ClaimLine(kLpc2103ResetLine);
    if (!node)
        return;
    node->Request(gpio_request::kMakeOutput, 0);
    node->Write(std::array<uint8_t, 1>{level != 0});
}

int GetBoardFab()
{
    return ReadStraps(kFabLines);
}

int GetBoardAssy()
{
    return ReadStraps(kAssyLines);
}

int GetBoardType()
{
    return ReadStraps(kBoardTypeLines);
}
