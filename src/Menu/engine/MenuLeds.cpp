#include "Menu/engine/MenuLeds.h"

#include "Menu/display/Display.h"
#include "Menu/sysif/MenuSystem.h"

#include <algorithm>
#include <cstdio>

namespace {

class LedUpdate {
public:
    LedUpdate(Display& display, MenuSystem& system) : m_display(display), m_system(system) {}

    bool Run(bool showPreview)
    {
        m_display.LED(Led::All, eLedState::Off);

        int mode = 0;
        if (Get(MenuId::OutputMode, &mode))
            m_mode = static_cast<eOutMode>(mode);
        else
            printf("ERROR: Can't get Output Display Mode, using default of FullScreen\n");

        m_display.LED(Led::Freeze, IsFrozen() ? eLedState::On : eLedState::Off);
        ReadPipStates();
        m_display.LED(Led::Pip1, m_pip1);
        m_display.LED(Led::Pip2, m_pip2);

        int autoTake = 0;
        if (!Get(MenuId::ProgramStatus, &m_program) || !Get(MenuId::PreviewStatus, &m_preview) ||
            !Get(MenuId::AutoTake, &autoTake)) {
            printf("ERROR: Can't get preview and/or program information (PREVIEW -?)\n");
            return false;
        }

        ShowSources(showPreview && autoTake == 0);
        if (m_mode == eOutMode::Pip || m_mode == eOutMode::Matrix)
            ShowPendingSources();
        return true;
    }

private:
    bool Get(MenuId id, MenuData data) { return m_system.Cmd(MENU_GET_VALUE, id, data); }

    bool IsFrozen()
    {
        bool first = false;
        bool second = false;
        if (m_mode == eOutMode::FullScreen)
            return Get(MenuId::Freeze, &first) && first;
        return Get(MenuId::Pip1Freeze, &first) && Get(MenuId::Pip2Freeze, &second) && (first || second);
    }

    void ReadPipStates()
    {
        if (m_mode == eOutMode::Matrix)
            m_pip1 = m_pip2 = eLedState::On;
        if (m_mode != eOutMode::Pip)
            return;

        int pended1 = 0;
        int pended2 = 0;
        int on1 = 0;
        int on2 = 0;
        if (!Get(MenuId::Pip1Pended, &pended1) || !Get(MenuId::Pip2Pended, &pended2) || !Get(MenuId::Pip1On, &on1) ||
            !Get(MenuId::Pip2On, &on2)) {
            printf("ERROR: Can't get Pip 1 and Pip 2 pend and status information (PENDPIP -? and PIPSTAT -?)\n");
            return;
        }
        const auto state = [](int pended, int on) {
            return pended ? eLedState::Blinking : on ? eLedState::On : eLedState::Off;
        };
        m_pip1 = state(pended1, on1);
        m_pip2 = state(pended2, on2);
    }

    void ShowSources(bool showPreview)
    {
        if (m_mode == eOutMode::Pip) {
            if (m_preview.input <= 0 || m_program.input <= 0)
                return;
            if (m_preview.input == kLogoInput)
                ShowSource(kLogoInput, eLedState::On);
            else
                ShowWindows(m_preview.input, m_program.input);
            return;
        }

        if (m_mode == eOutMode::Matrix)
            ShowOutput(m_preview, eLedState::On);
        else if (showPreview)
            ShowOutput(m_preview, eLedState::Blinking);
        ShowOutput(m_program, eLedState::On);
    }

    void ShowPendingSources()
    {
        int source1 = 0;
        int source2 = 0;
        if (!Get(MenuId::Pip1Source, &source1) || !Get(MenuId::Pip2Source, &source2)) {
            printf("ERROR: Can't get PIP1 and PIP2 pending source information (PIPISEL -p 1/2 -?)\n");
        } else if (m_mode == eOutMode::Pip && m_preview.input == kLogoInput) {
            ShowWindows(source1, source2);
        } else {
            ShowSource(source1, eLedState::Blinking);
            ShowSource(source2, eLedState::Blinking);
        }
    }

    /// Each window's source takes the state of that window's key.
    void ShowWindows(int source1, int source2)
    {
        ShowSource(source1, m_pip1);
        ShowSource(source2, source1 == source2 ? std::max(m_pip1, m_pip2) : m_pip2);
    }

    void ShowOutput(const ProgramPreviewStatus& status, eLedState state)
    {
        ShowSource(status.input, state);
        if (status.logo)
            ShowSource(kLogoInput, state);
    }

    void ShowSource(int source, eLedState state)
    {
        if (IsInputNumber(source))
            m_display.LED(SourceLed(source), state);
    }

    Display& m_display;
    MenuSystem& m_system;
    eOutMode m_mode = eOutMode::FullScreen;
    eLedState m_pip1 = eLedState::Off;
    eLedState m_pip2 = eLedState::Off;
    ProgramPreviewStatus m_program;
    ProgramPreviewStatus m_preview;
};

} // namespace

bool UpdateLeds(Display& display, MenuSystem& system, bool showPreview)
{
    return LedUpdate(display, system).Run(showPreview);
}
