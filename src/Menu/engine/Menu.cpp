#include "Menu/engine/Menu.h"

#include "Menu/engine/MenuEventServer.h"
#include "settings/SystemLimits.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kShortNameLength = 7;

} // namespace

Menu::Menu(std::unique_ptr<Display> display, const MenuContent& content, bool quiet, bool locked)
    : m_display(std::move(display)), m_mode(locked ? PanelMode::Lockout : PanelMode::Normal),
      m_timer([this](MenuTimer::Ticket ticket) { OnTimer(ticket); })
{
    m_display->LED(Led::All, eLedState::Off);
    m_display->Clear();
    if (!quiet)
        ShowText("\n   Program Loading\n    Please Wait...");

    Connect(content);
    const std::string splash = SplashText();
    if (!quiet) {
        m_banner = splash;
        ShowText(m_banner);
        Sleep(1s);
    }
    m_display->Show();

    m_root = content.buildTree(*m_system);
    m_root->SetMenu(this);
    GoTo(m_root.get());
    // A menu's mode ends with it, so the unit must not keep the last menu's. It is told before the event socket opens,
    // so that any lockout that the unit takes afterwards has reached this menu. A menu that starts locked waits for the
    // unlock of start-up, which has ended the unit's mode already.
    if (m_mode == PanelMode::Normal)
        Set(MenuId::Lockout, ToInt(m_mode));
    StartThreads();
}

Menu::~Menu()
{
    // Any of these threads may be redrawing, so they end before the tree, the display and the system interface.
    m_events.reset();
    m_timer.Stop();
    m_refreshThreads.clear();

    // The menu's mode ends with it, on the unit too. Until another menu listens, the unit refuses a new one; a mode
    // that reached this menu as it ended is shown by no panel, and the next menu may be long in coming.
    const VLock lock(m_mutex);
    Set(MenuId::Lockout, ToInt(PanelMode::Normal));
}

void Menu::Run()
{
    {
        const VLock lock(m_mutex);
        m_display->LED(Led::All, eLedState::Off);
        m_display->LED(Led::Source1, eLedState::Blinking);
        if (int level = 0; SystemCmd(MENU_GET_VALUE, MenuId::VfdBrightness, &level))
            m_display->SetBrightness(level);
        Show();
    }

    for (;;) {
        const Key key = m_display->Read();
        if (key <= Key::None || !KeyPress(key))
            break;
    }

    // The next menu starts from the unit's values, so an edit that this one leaves open must not stay on the unit.
    const VLock lock(m_mutex);
    EndEdit();
}

bool Menu::SystemCmd(eSysCmdType op, MenuId id, MenuData data)
{
    // The unit only stores the level that the menu sets; it sends no event back.
    if (int* level = data.As<int>(); level && op == MENU_SET_VALUE && id == MenuId::VfdBrightness) {
        *level = std::clamp(*level, kDisplayBrightnessLimits.min, kDisplayBrightnessLimits.max);
        m_display->SetBrightness(*level);
    }
    return m_system->Cmd(op, id, data);
}

void Menu::Connect(const MenuContent& content)
{
    while (!m_system) {
        try {
            m_system = content.connect();
        } catch (const SysInterfaceException&) {
            printf("Can't connect to VidiZad 1\n");
            Sleep(2s);
        }
    }
}

std::string Menu::SplashText()
{
    MenuText version;
    MenuText name;
    while (!SystemCmd(MENU_GET_VALUE, MenuId::SoftwareVersion, &version) ||
           !SystemCmd(MENU_GET_VALUE, MenuId::SystemName, &name))
        printf("Can't connect to VidiZad 2\n");

    const std::string model = name.value_or("");
    return StringPrintf("%s%s\n        Vexor\n   Version %s\n   Initializing...",
                        model.size() > kShortNameLength ? "     " : "       ", model.c_str(),
                        version.value_or("").c_str());
}

void Menu::StartThreads()
{
    m_root->ForEachNode([this](MenuNode& node) {
        if (node.GetRefreshPeriod() > Duration::zero())
            StartRefreshTimer(node);
    });

    m_events = std::make_unique<MenuEventServer>([this](const MenuMessage& query) { return AnswerQuery(query); },
                                                 [this](const MenuMessage& event) { return HandleEvent(event); });
}

void Menu::StartRefreshTimer(const MenuNode& node)
{
    m_refreshThreads.emplace_back("menu refresh", [this, &node] {
        while (VThread::SleepFor(node.GetRefreshPeriod()))
            RefreshNode(node);
    });
}

void Menu::OnTimer(MenuTimer::Ticket ticket)
{
    const VLock lock(m_mutex);
    if (m_timer.IsLatest(ticket))
        HandleKey(Key::Timer);
}

void Menu::RefreshNode(const MenuNode& node)
{
    const VLock lock(m_mutex);
    if (IsAtOrBelowTop(node))
        Show();
}

std::optional<eOutMode> Menu::GetOutputMode()
{
    int mode = 0;
    if (!SystemCmd(MENU_GET_VALUE, MenuId::OutputMode, &mode))
        return std::nullopt;
    return static_cast<eOutMode>(mode);
}
