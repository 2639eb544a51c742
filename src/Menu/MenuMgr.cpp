/*
 * Runs the menu for the life of its thread. The options are read once; then each round creates a
 * display and a Menu, runs it to its end or to a display failure, pauses, and starts over with the
 * same options. The content, which is a way to connect and a way to build the tree, comes from the
 * caller, and runMenuMgr() supplies the unit's own.
 */
#include "Menu/MenuMgr.h"

#include "Menu/display/AnsiDisplay.h"
#include "Menu/display/RemoteDisplay.h"
#include "Menu/display/VfdDisplay.h"
#include "Menu/engine/Menu.h"
#include "Menu/engine/MenuExit.h"
#include "Menu/sysif/SysInterface.h"
#include "Menu/tree/MenuTree.h"
#include "cmd/InterProcessUI.h"
#include "platform/Process.h"
#include "util/SysPrint.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRows = 4;
constexpr int kColumns = 24;
constexpr Duration kRebuildPause = 2s;

struct MenuOptions {
    std::optional<std::string> host;
    bool quiet = false;
    bool randomKeyTest = false;
    bool locked = true;
};

[[noreturn]] void RefuseOption(char letter)
{
    DebugPrintf("Invalid command line at '-%c'\n", letter);
    ExitAfterLogging(EXIT_FAILURE);
}

void ApplyFlag(MenuOptions& options, char letter)
{
    switch (letter) {
    case 'q':
        options.quiet = true;
        break;
    case 't':
        options.randomKeyTest = true;
        break;
    case 'u':
        options.locked = false;
        break;
    case 'v':
        DebugPrintf("Menu Manager Version %s\n", kMenuManagerVersion);
        ExitAfterLogging(EXIT_SUCCESS);
    default:
        RefuseOption(letter);
    }
}

/// By getopt's rules, but without its state, which belongs to the whole process.
MenuOptions ScanOptions(const std::vector<std::string>& words)
{
    MenuOptions options;
    for (auto word = words.begin(); word != words.end() && *word != "--"; ++word) {
        if (!word->starts_with('-'))
            continue;

        // Letters before the first h or m are flags, and that letter takes a value. In "-quh
        // terminal", q and u are applied and the host is the next word; "-qhterminal" names the
        // same host.
        const size_t valued = std::min(word->find_first_of("hm"), word->size());
        for (size_t n = 1; n < valued; ++n)
            ApplyFlag(options, (*word)[n]);
        if (valued == word->size())
            continue;

        // The value is the rest of the word, or else the next word.
        const char letter = (*word)[valued];
        std::string value = word->substr(valued + 1);
        if (value.empty()) {
            // The loop then continues after the value, so a value may itself start with a dash.
            if (++word == words.end())
                RefuseOption(letter);
            value = *word;
        }
        if (letter == 'h')
            options.host = value;
    }
    return options;
}

std::unique_ptr<Display> CreateDisplay(const std::optional<std::string>& host)
{
    if (!host)
        return std::make_unique<VfdDisplay>(kRows, kColumns, true);
    if (*host == "terminal")
        return std::make_unique<AnsiDisplay>(kRows, kColumns);
    return std::make_unique<RemoteDisplay>(*host, kRows, kColumns);
}

} // namespace

void runMenuMgr(const std::vector<std::string>& options)
{
    menuMain(options, {.connect = [] { return std::make_unique<SysInterface>("localhost", kConsolePort); },
                       .buildTree = MenuBuildTree});
}

void menuMain(const std::vector<std::string>& options, const MenuContent& content)
{
    InstallSigpipeHandler();
    const MenuOptions chosen = ScanOptions(options);

    for (;;) {
        try {
            // Local to the try block, so it is destroyed before the pause and before its successor
            // is created.
            Menu menu(CreateDisplay(chosen.host), content, chosen.quiet, chosen.locked);
            menu.RandomKeyTest(chosen.randomKeyTest);
            menu.Run();
            printf("Disconnected\n");
        } catch (const DisplayException& failure) {
            failure.show();
        }
        // Follows a normal end as well as a failure, and keeps a display that fails at once from
        // turning this into a busy loop.
        Sleep(kRebuildPause);
    }
}
