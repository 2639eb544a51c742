// The PIP commands.

#include "output/PipManager.h"

#include "board/UnitIdentity.h"
#include "board/hdcp.h"
#include "cmd/Command.h"
#include "input/InputManager.h"
#include "output/OutputManager.h"
#include "settings/PipSetting.h"
#include "settings/SystemSetting.h"

#include <cmath>
#include <optional>

/// One of the four values of a window's geometry, as its command sets it.
struct PipManager::Dimension {
    char letter;
    float PipGeometry::*value;
    int OutputGeometry::*total;
    bool isSize;
};

namespace {

struct Range {
    int min;
    int max;
};

/// A size runs from a quarter of the picture to all of it; a window's centre stays inside the picture.
Range RangeOf(bool isSize, int total)
{
    return isSize ? Range{total / 4, total} : Range{-total / 2, total / 2};
}

std::optional<ePipSelect> WindowOption(const Command& cmd, ePipSelect lowest = ePipSelect::Pip1)
{
    int number = 0;
    if (!cmd.GetInt('p', number, ToInt(lowest), ToInt(ePipSelect::Pip2)))
        return std::nullopt;
    return static_cast<ePipSelect>(number);
}

int RememberedConfig(ePipSelect pip)
{
    const int config = GetSystemSettings()->GetPipCfgFile(ToInt(pip));
    return config >= 1 && config <= kPipConfigCount ? config : 1;
}

/// The configuration that -f names, which the window remembers from now on; else the one that it remembers.
int ChooseConfig(const Command& cmd, ePipSelect pip)
{
    if (int config = 0; cmd.GetInt('f', config, 1, kPipConfigCount))
        GetSystemSettings()->SetPipCfgFile(ToInt(pip), config);
    return RememberedConfig(pip);
}

} // namespace

int PipManager::handlePIPISEL(Command* cmd)
{
    const std::optional<ePipSelect> pip = WindowOption(*cmd, ePipSelect::Both);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);
    if (cmd->IsQuery()) {
        const ePipSelect asked = *pip == ePipSelect::Both ? ePipSelect::Pip1 : *pip;
        return cmd->Reply(eSUCCESS, " -p%d -i%d", ToInt(asked), window(asked).getSourcePended());
    }

    int input = 0;
    if (!cmd->GetInt('i', input, kFirstInput, kInputCount) || !UnitHasInput(input))
        return cmd->Reply(eERR_FAILED);

    const SystemSetting* settings = GetSystemSettings();
    if (!settings->IsMatrixMode())
        return cmd->Reply(selectPipSourceForPipMode(*pip, input));
    const int status = selectPipSourceForMatrixMode(*pip, input);
    return cmd->Reply(settings->GetAutoTakeMode() ? takeMatrixMode() : status);
}

int PipManager::handlePIPHSIZE(Command* cmd)
{
    return handleDimension(
        cmd, {.letter = 'w', .value = &PipGeometry::hSize, .total = &OutputGeometry::width, .isSize = true});
}

int PipManager::handlePIPVSIZE(Command* cmd)
{
    return handleDimension(
        cmd, {.letter = 'h', .value = &PipGeometry::vSize, .total = &OutputGeometry::height, .isSize = true});
}

int PipManager::handlePIPHPOS(Command* cmd)
{
    return handleDimension(
        cmd, {.letter = 'o', .value = &PipGeometry::hPos, .total = &OutputGeometry::width, .isSize = false});
}

int PipManager::handlePIPVPOS(Command* cmd)
{
    return handleDimension(
        cmd, {.letter = 'o', .value = &PipGeometry::vPos, .total = &OutputGeometry::height, .isSize = false});
}

int PipManager::handleDimension(Command* cmd, const Dimension& dimension)
{
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);

    const OutputGeometry output = GetOutputManager()->GetGeometry(eOutputKey::Program);
    const bool inPixels = GetSystemSettings()->GetPipUnits() == eUnitEnum::Pixel;
    const Range range = RangeOf(dimension.isSize, inPixels ? output.*dimension.total : 100);
    const auto min = static_cast<float>(range.min);
    const auto max = static_cast<float>(range.max);

    PipGeometry pixels = window(*pip).getPixels();
    PipGeometry percent = window(*pip).getPercent();
    const PipGeometry old = inPixels ? pixels : percent;

    if (cmd->IsQuery()) {
        if (inPixels)
            return cmd->Reply(eSUCCESS, " -p %d -%c %d --min %d --max %d", ToInt(*pip), dimension.letter,
                              static_cast<int>(old.*dimension.value), range.min, range.max);
        return cmd->Reply(eSUCCESS, " -p %d -%c %0.1f --min %0.1f --max %0.1f", ToInt(*pip), dimension.letter,
                          old.*dimension.value, min, max);
    }

    float value = 0;
    if (!cmd->GetFloat(dimension.letter, value, min, max))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const auto set = [&](float PipGeometry::*field, float given, int total) {
        // A width that keeps the proportions is computed, and must become the same pixel that a restart makes of it.
        pixels.*field = inPixels ? WholePixelIfClose(given) : convertToPixels(given, total);
        percent.*field = inPixels ? convertToPercent(given, total) : given;
    };
    if (dimension.value == &PipGeometry::vSize && cmd->OptionPresent('l')) {
        // The width keeps the proportions, even beyond the picture.
        set(&PipGeometry::hSize, old.hSize * value / old.vSize, output.width);
        if (!std::isfinite(pixels.hSize) || pixels.hSize > PIP::kMaxPixels)
            return cmd->Reply(eERR_CMD_PARAM_ERROR);
    }
    set(dimension.value, value, output.*dimension.total);

    window(*pip).setPixels(pixels);
    window(*pip).setPercent(percent);
    clearPendedPip(*pip);
    return cmd->Reply(showNewGeometry(*pip));
}

int PipManager::handlePIPFULL(Command* cmd)
{
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);

    setPipPercent(*pip, PIP::kFullScreen);
    if (GetSystemSettings()->IsPipMode())
        clearPendedPip(*pip);
    return cmd->Reply(showNewGeometry(*pip));
}

int PipManager::handlePIPRST(Command* cmd)
{
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);

    setPipToDefaultPositionSize(*pip);
    clearPendedPip(*pip);
    return cmd->Reply(showNewGeometry(*pip));
}

/// In PIP mode the picture and the outline follow the window at once; a logo on air stays where it is.
int PipManager::showNewGeometry(ePipSelect pip)
{
    if (!GetSystemSettings()->IsPipMode())
        return eSUCCESS;
    const int status = fitPicture(pip);
    updatePipOutline(pip);
    return status;
}

int PipManager::handlePENDPIP(Command* cmd)
{
    if (!GetSystemSettings()->IsPipMode())
        return cmd->Reply(eERR_NOT_APPLICABLE);
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);

    const bool pended = window(*pip).getModeChangePended();
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -p%d -m%d", ToInt(*pip), pended);

    int mode = 0;
    if (!cmd->GetInt('m', mode, 0, 1))
        return cmd->Reply(eERR_FAILED);
    if (pended != (mode != 0)) {
        window(*pip).setModeChangePended(mode != 0);
        setupPendedModeChange(*pip);
        InputManager::RefreshMenu(); // for the window's key, which flashes while pended
    }
    return cmd->Reply(eSUCCESS);
}

int PipManager::handlePIPSTAT(Command* cmd)
{
    if (!GetSystemSettings()->IsPipMode())
        return cmd->Reply(eERR_NOT_APPLICABLE);
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);
    return cmd->Reply(eSUCCESS, " -p%d -m%d", ToInt(*pip), isPipOn(*pip));
}

int PipManager::handlePIPFREEZE(Command* cmd)
{
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);

    // Every full-screen TAKE swaps the destinations, and the window records learn them only at a change of mode. The
    // freeze that was asked for is reported and toggled, though the hardware may owe it still.
    const eDest_tag dest = ownDest(*pip);
    const bool frozen = GetInputManager()->GetAskedFreezeMode(dest);
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -p %d -m %d  --min 0 --max 1", ToInt(*pip), frozen);

    if (!frozen && HDCPDetected(ownInput(*pip)))
        return cmd->Reply(eERR_NOT_ALLOWED);
    const int status = GetInputManager()->SetFreezeMode(!frozen, dest);
    InputManager::RefreshMenu(); // for the FREEZE key's LED
    return cmd->Reply(status);
}

int PipManager::handlePIPREC(Command* cmd)
{
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -p %d -f %d", ToInt(*pip), RememberedConfig(*pip));
    if (cmd->IsListRequest()) {
        for (int config = 1; config <= kPipConfigCount; ++config) {
            if (m_configs->IsPipCfgSaved(config))
                cmd->SendListLine(config, std::to_string(config));
        }
        return cmd->Reply(eSUCCESS);
    }

    const int config = ChooseConfig(*cmd, *pip);
    const int source = m_configs->getPipSource(config);
    const bool matrix = GetSystemSettings()->IsMatrixMode();
    const bool missing = !UnitHasInput(source); // saved on a larger unit
    // A layout saved under the logo holds it as its source, but only a matrix window can take the logo alone.
    const bool logoAlone = source == kLogoInput && !matrix;

    PIP& target = window(*pip);
    // As a selection for one window does, this ends a logo pended for both: one window cannot show it alone.
    if (!matrix && target.getSourcePended() == kLogoInput)
        dropPendedLogo();
    // A window under the logo on air keeps the input that the next take gives back to it.
    const int current = target.getActiveSource() == kLogoInput ? target.getSourcePended() : target.getActiveSource();
    target.setSourcePended(missing || logoAlone ? current : source);
    target.setPendedPercent(savedGeometry(config));
    target.setSizePosPended(true);
    updateOSDStringForPip(*pip);
    updatePipOutline(*pip);
    return cmd->Reply(eSUCCESS);
}

int PipManager::handlePIPSAV(Command* cmd)
{
    const std::optional<ePipSelect> pip = WindowOption(*cmd);
    if (!pip)
        return cmd->Reply(eERR_OUT_OF_RANGE);

    const int config = ChooseConfig(*cmd, *pip);
    const PIP& source = window(*pip);
    tag_sPipConfigInfo& slot = m_configs->Config(config);
    const tag_sPipConfigInfo before = slot;
    slot = {.Saved = 1,
            .InputSource = source.getActiveSource(),
            .HSize = source.getHSizePercent(),
            .VSize = source.getVSizePercent(),
            .HPos = source.getHPosPercent(),
            .VPos = source.getVPosPercent()};

    const int status = m_configs->savePipSettingToXML(config);
    if (status < 0)
        slot = before;
    return cmd->Reply(status);
}

int PipManager::handlePIPLIST(Command* cmd)
{
    bool any = false;
    for (int config = 1; config <= kPipConfigCount; ++config) {
        if (!m_configs->IsPipCfgSaved(config))
            continue;
        if (!any) {
            cmd->SendString("Saved Pip Configurations\n\n"
                            "File    Input     HSize% x VSize%\n"
                            "====    ======    ====================\n");
        }
        any = true;
        const PipGeometry percent = savedGeometry(config);
        cmd->SendFormatted(" %-2d       %-2d      %6.2f x %6.2f\n", config, m_configs->getPipSource(config),
                           percent.hSize, percent.vSize);
    }
    if (!any)
        cmd->SendString("There are no saved PIP configurations.\n");
    return cmd->Reply(eSUCCESS);
}
