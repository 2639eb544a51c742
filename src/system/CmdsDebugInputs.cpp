// The engineering commands that calibrate and measure the inputs, and list their saved configurations.

#include "system/CmdsDebug.h"

#include "cmd/CommandForms.h"
#include "devices/ADCal.h"
#include "input/Input.h"
#include "input/InputConfigManager.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SettingsFile.h"
#include "settings/SystemSetting.h"
#include "video/VideoFormat.h"

#include <cstdio>

namespace {

constexpr int kYuvCalibrationSteps = 3;

/// What the two calibration commands do besides calibrating.
struct CalibrationValues {
    int (ADCal::*save)() const;
    int (ADCal::*reset)();
    int (ADCal::*print)(Command*) const;
};

/// The calibration of the path that -d names, or null.
ADCal* CalibrationOption(const Command* cmd)
{
    const std::optional<int> path = IntOption(cmd, 'd', ToInt(ePath_tag::A), ToInt(ePath_tag::B));
    return path ? GetADCal(*path) : nullptr;
}

int ServeCalibrationValues(Command* cmd, ADCal& calibration, const CalibrationValues& values)
{
    if (cmd->OptionPresent('s'))
        return cmd->Reply((calibration.*values.save)());
    if (cmd->OptionPresent('r'))
        return cmd->Reply((calibration.*values.reset)());
    if (cmd->OptionPresent('p'))
        return cmd->Reply((calibration.*values.print)(cmd));
    return cmd->Reply(eERR_CMD_PARAM_ERROR);
}

/// Sends the configuration's line and returns the status of reading its format. Throws ticpp::Exception.
int ListConfiguration(Command* cmd, int config)
{
    VideoFormat format;
    const int status = format.LoadData(LoadXmlFile(InputConfigManager::CreateFileName(config)));
    cmd->SendFormatted(" %-2d     %-8s  %s\n", config, TypeString(GetInputConfigManager()->GetType(config)).c_str(),
                       format.FormatGetName());
    return status;
}

} // namespace

int CmdsDebug::HandleRGBCAL(Command* cmd)
{
    ADCal* calibration = CalibrationOption(cmd);
    if (!calibration)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    if (cmd->OptionPresent('c'))
        return cmd->Reply(calibration->RGBcalibrate(false));
    return ServeCalibrationValues(cmd, *calibration, {&ADCal::RGBsave, &ADCal::RGBreset, &ADCal::RGBprint});
}

int CmdsDebug::HandleYUVCAL(Command* cmd)
{
    ADCal* calibration = CalibrationOption(cmd);
    if (!calibration)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    if (const std::optional<int> step = IntOption(cmd, 'c', 1, kYuvCalibrationSteps)) {
        printf("Calibration step %d\n", *step);
        return cmd->Reply(calibration->YUVcalibrate(*step, false));
    }
    return ServeCalibrationValues(cmd, *calibration, {&ADCal::YUVsave, &ADCal::YUVreset, &ADCal::YUVprint});
}

int CmdsDebug::HandleCALMODE(Command* cmd)
{
    return ServeSetting(cmd, kOnOffOption, GetSystemSettings(), &SystemSetting::GetCalibrationMode,
                        &SystemSetting::SetCalibrationMode);
}

int CmdsDebug::HandleITIMING(Command* cmd)
{
    const std::optional<int> program = IntOption(cmd, 'p', 0, 1);
    if (!program)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const ResourceManager* resources = GetResourceManager();
    const eDest_tag dest = *program ? resources->GetProgramVXPPort() : resources->GetPreviewVXPPort();
    cmd->SendFormatted("%s Timing Measurements:\n", *program ? "Program" : "Preview");

    MeasuredTiming measured;
    const int status = MeasureDest(dest, measured);
    cmd->SendFormatted("HTotal = %d   VTotal = %d   HFreq = %u   Interlaced = %c\n", measured.hTotal, measured.vTotal,
                       measured.hFreq, measured.scan);
    return cmd->Reply(status);
}

int CmdsDebug::HandleICLIST(Command* cmd)
{
    int status = eSUCCESS;
    bool anySaved = false;
    try {
        for (int config = 1; config <= kInputConfigCount; ++config) {
            if (!GetInputConfigManager()->IsSavedFile(config))
                continue;
            if (!anySaved) {
                cmd->SendString("Saved Input Configurations\n\n"
                                "File    Type      Format\n"
                                "====    ======    ====================\n");
            }
            anySaved = true;
            status = ListConfiguration(cmd, config);
        }
    } catch (const ticpp::Exception&) {
        printf("Exception in HandleICLIST");
        status = eERR_FAILED;
    }

    if (!anySaved)
        cmd->SendString("There are no saved input configurations.\n");
    return cmd->Reply(status);
}
