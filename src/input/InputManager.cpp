/*
 * Creates the inputs, starts the input monitor's thread and looks up which input is the preview,
 * the program or the one being adjusted. The selected numbers are read from the system settings at
 * each call, so a lookup follows a changed selection without a copy kept here. The thread starts
 * with the manager but holds back until initialization is reported complete, and then runs
 * InputMonitor on this object.
 */
#include "input/InputManager.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "board/hdcp.h"
#include "input/Input.h"
#include "input/InputFactory.h"
#include "input/InputMonitor.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "platform/VThread.h"
#include "settings/SystemSetting.h"

namespace {

eInputKind KindOf(int input)
{
    if (input == kLogoInput)
        return eInputKind::Logo;
    if (input == kSdiInput)
        return eInputKind::Sdi;
    return IsDviInput(input) ? eInputKind::DviI : eInputKind::Analog;
}

} // namespace

// Created at the first call and never deleted. The constructor must not call this function,
// directly or through others, because the static is still being initialized then.
InputManager* GetInputManager()
{
    static auto* const instance = new InputManager;
    return instance;
}

InputManager::InputManager()
{
    for (int input = kFirstInput; input <= kInputCount; ++input)
        m_inputs[input - kFirstInput] = InputFactory::CreateInput(KindOf(input), input);

    // A background that the hardware refuses now is the input monitor's to set, as a command's is.
    const SystemSetting* settings = GetSystemSettings();
    NoteBackground(true, GetOutputManager()->GetOutput(kProgramOutput)->SetBackground(settings->GetPgmBackground()));
    if (GetFPGA()->PreviewMezzInstalled())
        NoteBackground(false,
                       GetOutputManager()->GetOutput(kPreviewOutput)->SetBackground(settings->GetPvwBackground()));

    // Started last, because the thread works on this object and needs the inputs created above.
    m_monitorThread = std::make_unique<VThread>("input monitor", [this] { EntryPoint(); });
}

InputManager::~InputManager() = default;

void InputManager::EntryPoint()
{
    // Looks once a second, so the monitor can start up to about a second late. A sleep that
    // returns false ends the thread without monitoring.
    while (!m_initializationComplete) {
        if (!VThread::SleepFor(1s))
            return;
    }
    InputMonitor(*this).Run();
}

Input* InputManager::GetInput(int input) const
{
    return IsInputNumber(input) ? m_inputs[input - kFirstInput].get() : nullptr;
}

Input* InputManager::GetProgramInput() const
{
    return GetInput(GetSystemSettings()->GetProgramInput());
}

Input* InputManager::GetPreviewInput() const
{
    return GetInput(GetSystemSettings()->GetPreviewInput());
}

eAdjustSelect InputManager::GetAdjustedSide()
{
    const SystemSetting* settings = GetSystemSettings();
    const bool previewIsVisible = GetFPGA()->PreviewMezzInstalled() || settings->IsPipMode();
    return previewIsVisible ? settings->GetAdjustSelect() : eAdjustSelect::Program;
}

int InputManager::FactoryReset(bool resetEdid)
{
    // From here on an acquisition would save its result over the defaults.
    m_factoryReset = true;
    FirstFailure result;
    // A failing input does not end the loop: the remaining inputs and the saved configurations are
    // still reset.
    for (const auto& input : m_inputs)
        result.Note(input->FactoryReset(resetEdid));
    result.Note(Input::FactoryResetInputConfigs());
    return result.Status();
}

// Combines the stored input numbers with the live types at the booked ports, so the result depends
// on both records as they stand at the call.
void InputManager::UpdateHDCP(bool take)
{
    const SystemSetting* settings = GetSystemSettings();
    const ResourceManager* resources = GetResourceManager();
    const InputSettingsIF* live = GetInputSettingsIF();
    GetHDCP()->UpdateHDCP(settings->GetPreviewInput(), live->GetType(resources->GetPreviewVXPPort()),
                          settings->GetProgramInput(), live->GetType(resources->GetProgramVXPPort()), take);
}

int InputManager::RefreshMenu()
{
    return GetSystemSettings()->GetCalibrationMode() ? eSUCCESS : GetMenuManagerIF()->SendMenuRefreshEvent();
}
