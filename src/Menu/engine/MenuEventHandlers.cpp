// What the menu does with the application's events.

#include "Menu/engine/Menu.h"

#include "Menu/engine/MenuEventServer.h"
#include "Menu/engine/MenuValueEditors.h"
#include "util/Text.h"

#include <cstdio>

namespace {

constexpr const char* kBuildDate = "Mar 21 2017";
constexpr const char* kBuildTime = "12:34:12";
constexpr size_t kMaxProgressTitleLength = 31;
constexpr char kFullBlock = '\xDB';

std::string GetMMVersionString()
{
    return StringPrintf("%s %s %s\n", kMenuManagerVersion, kBuildDate, kBuildTime);
}

std::string GetFPVersionString(Display& display)
{
    return display.GetVersionString() + '\n';
}

std::string GetFPTypeString(Display& display)
{
    return display.GetTypeString() + '\n';
}

} // namespace

std::string Menu::AnswerQuery(const MenuMessage& message)
{
    switch (message.event) {
    case FRONT_PANEL_MM_VERSION_EVENT:
        return GetMMVersionString();
    case FRONT_PANEL_FP_VERSION_EVENT:
        return GetFPVersionString(*m_display);
    case FRONT_PANEL_FP_TYPE_EVENT:
        return GetFPTypeString(*m_display);
    case FRONT_PANEL_DIAG_EVENT:
        return m_display->GetFPDiagResult();
    default:
        return {};
    }
}

std::string Menu::HandleEvent(const MenuMessage& message)
{
    const VLock lock(m_mutex);
    switch (message.event) {
    case FRONT_PANEL_KEY_EVENT:
        HandleKey(static_cast<Key>(message.value));
        break;
    case FRONT_PANEL_RANDOM_KEY_EVENT:
        RandomKeyTest(message.value != 0);
        break;
    case FRONT_PANEL_SCREEN_DUMP_EVENT:
        return ScreenDump();
    case FRONT_PANEL_LOCKOUT_EVENT:
        OnLockout(message.value);
        break;
    case FRONT_PANEL_PROGRESS_EVENT:
        OnProgress(message.value);
        break;
    case FRONT_PANEL_PROGRESS_TITLE_EVENT:
        m_progressTitle = message.text.substr(0, kMaxProgressTitleLength);
        break;
    case FRONT_PANEL_SYSTEM_MESSAGE_EVENT:
        OnMessage(message.text);
        break;
    case FRONT_PANEL_OVERHEAT_EVENT:
        OnMessage("  OVER TEMPERATURE\nContact Factory if\ncondition persists.\nESC = Continue");
        break;
    case FRONT_PANEL_BRIGHTNESS_EVENT:
        OnBrightness(message.value);
        break;
    case FRONT_PANEL_REFRESH_EVENT:
        m_refreshEvent = true;
        Show();
        break;
    case FRONT_PANEL_WALK_EVENT:
        m_root->Walk(0);
        printf("\n");
        break;
    default:
        break;
    }
    return {};
}

std::string Menu::ScreenDump()
{
    std::array<uint8_t, Display::kFrameSize> image{};
    const int size = m_display->Read(image);
    return {image.begin(), image.begin() + std::max(size, 0)};
}

void Menu::OnLockout(int mode)
{
    if (mode > ToInt(PanelMode::Executive))
        return;
    m_message.reset();
    SetMode(static_cast<PanelMode>(mode));
    RestoreScreen();
}

void Menu::OnProgress(int percent)
{
    if (percent >= kProgressDone) {
        RestoreScreen();
        return;
    }

    m_timedText = false;
    const int columns = m_display->GetWidth();
    const int barRow = m_display->GetHeight() / 2;
    m_display->Clear();
    m_display->MoveTo(columns / 2 - 2, barRow + 1);
    m_display->Write(StringPrintf("%d%%", percent));
    m_display->MoveTo(0, barRow - 2);
    m_display->Write(m_progressTitle);
    m_display->MoveTo(0, barRow);
    m_display->Write(std::string(percent * columns / 100, kFullBlock));
    m_display->Show();
}

void Menu::OnMessage(const std::string& text)
{
    m_message = text.empty() ? MenuText() : text;
    RestoreScreen();
}

void Menu::OnBrightness(int level)
{
    if (auto* row = dynamic_cast<MenuNodeInteger*>(m_root->FindNodeByID(MenuId::VfdBrightness)))
        row->SetValue(level);
    m_display->SetBrightness(level);
    Show();
}
