#include "util/Restart.h"

#include <atomic>

namespace {

std::atomic<bool> g_restartPromised = false;

} // namespace

void PromiseRestart()
{
    g_restartPromised = true;
}

bool RestartPromised()
{
    return g_restartPromised;
}
