#pragma once

#include "common/CmdLUTBase.h"
#include "common/VideoTypes.h"
#include "output/pip.h"
#include "util/GenericMUTEX.h"

#include <array>
#include <memory>

class InputManager;
class PipSetting;

/// Owns the two picture-in-picture windows and the saved PIP configurations, sets the output display modes up, takes
/// in PIP and matrix mode, and marks the windows on the preview output. Everything needs the command lock.
///
/// PIP 1 shows the preview input and PIP 2 the program input. In matrix mode each of them fills an output.
class PipManager : public CmdLUTBase {
public:
    static constexpr std::array kWindows = {ePipSelect::Pip1, ePipSelect::Pip2};

    /// Needs the program output's format.
    PipManager();
    ~PipManager() override;

    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override;
    int GetEndNum() const override;

    /// Null for anything but window 1 or 2.
    PIP* getPip(int number);
    PIP* getPip(ePipSelect pip) { return getPip(ToInt(pip)); }

    /// Puts the factory file back for every saved configuration.
    int factoryReset(); ///< 0, or the first file that could not be restored

    // Geometry (PipGeometry.cpp)

    // The picture that a destination must produce: its window in PIP mode, else, and for the logo, the whole program
    // picture.
    float getPipHorizSizePixels(eDest_tag dest) const;
    float getPipVertSizePixels(eDest_tag dest) const;
    float getPipHorizPosPixels(eDest_tag dest) const;
    float getPipVertPosPixels(eDest_tag dest) const;

    static float convertToPercent(float pixels, int total);
    static float convertToPixels(float percent, int total);
    static bool isPipUsingProgramDest(ePipSelect pip) { return pip != ePipSelect::Pip1; }

    /// The input that the window shows: the preview input in PIP 1, the program input in PIP 2.
    static int ownInput(ePipSelect pip);

    void updatePipInPixels(int width, int height);

    /// Fits both windows, their pictures and their outlines to the program output's present size.
    int updateAllPips();

    // These change the window records only.
    void setPipToDefaultPositionSize(ePipSelect pip);
    void setPipsToDefaults();
    void setPipToConfigFilePositionSize(ePipSelect pip, int config);
    void updatePipSizePosWithPended(ePipSelect pip);
    void clearPendedPip(ePipSelect pip);

    /// True when the windows overlap now, or will once their pended geometry is taken.
    bool checkForOverlapOfPips() const;

    // Display modes (PipDisplayModes.cpp)

    /// The caller has stored `mode` already. A user who enters PIP mode gets the default layout, start-up the stored.
    /// Fails when the hardware did not take a step; the input monitor then finishes the mode as it is recorded.
    int setupOutputDisplayMode(eOutMode mode, eOutMode previous, bool byUser);

    /// Raises each window that is switched on and lowers the others; the logo in place of both raises both.
    static int showWindows();

    // Pended changes and takes (PipTake.cpp)

    int selectPipSourceForPipMode(ePipSelect pip, int input);
    int selectPipSourceForMatrixMode(ePipSelect pip, int input);
    int takePipMode();
    int takeMatrixMode();

    bool isPipComingUp(ePipSelect pip) const;
    bool isPipGoingDown(ePipSelect pip) const;

    /// The outline shows the window as it will be after the next take.
    bool isRasterOutlineVisible(ePipSelect pip) const;

    // Outlines and labels on the preview output (PipOutlines.cpp)

    /// Marks the window as the next PIP take brings it, or the logo in place of both; outside PIP mode hides it.
    void updatePipOutline(ePipSelect pip);
    void hidePipOutline(ePipSelect pip);
    void displayLogoOutline();
    void updateOSDStringForPip(ePipSelect pip);

private:
    struct Dimension;

    PIP& window(ePipSelect pip);
    const PIP& window(ePipSelect pip) const;
    void init();

    // The destination that the switcher has on a window's side: preview for PIP 1, program for PIP 2.
    static eDest_tag ownDest(ePipSelect pip);
    static bool isPipOn(ePipSelect pip);

    // The logo takes the place of both windows at once, so PIP 1 tells.
    static bool isLogoShown();
    bool isLogoPended() const;

    // PipTake.cpp
    /// A source or an on/off change waits for the next take.
    bool isChangePended(ePipSelect pip) const;
    /// The windows' part of a PIP take, each half of it `frames` long.
    int takePipWindows(uint16_t frames);

    // PipCommands.cpp
    int handlePIPISEL(Command* cmd);
    int handlePIPHSIZE(Command* cmd);
    int handlePIPHPOS(Command* cmd);
    int handlePIPVSIZE(Command* cmd);
    int handlePIPVPOS(Command* cmd);
    int handlePIPFULL(Command* cmd);
    int handlePIPRST(Command* cmd);
    int handlePENDPIP(Command* cmd);
    int handlePIPSTAT(Command* cmd);
    int handlePIPFREEZE(Command* cmd);
    int handlePIPREC(Command* cmd);
    int handlePIPSAV(Command* cmd);
    int handlePIPLIST(Command* cmd);
    int handleDimension(Command* cmd, const Dimension& dimension);
    int showNewGeometry(ePipSelect pip);

    // PipGeometry.cpp
    PipGeometry pictureOf(eDest_tag dest) const;
    PipGeometry savedGeometry(int config) const;
    void setPipPercent(ePipSelect pip, const PipGeometry& percent);
    int updatePipPicture(ePipSelect pip);
    // A logo on air fills the program output in place of both windows, and stays as it is.
    int fitPicture(ePipSelect pip);

    // PipDisplayModes.cpp
    int setupFullScreenOutputDisplayMode(eOutMode previous);
    int setupPipOutputDisplayMode(bool byUser);
    int setupMatrixOutputDisplayMode(eOutMode previous);
    static int unfreezeInputs();
    static int unfreeze(ePipSelect pip);
    void followRouting();
    void dropPendedSourcesAndGeometry();
    int setCommonFullScreen_MatrixDefaults();
    int enterPipModeWithLogo(bool byUser);

    // PipTake.cpp
    void pendSourceForBothPips(int input);
    void pendSourceForOnePip(ePipSelect pip, int input);
    void dropPendedLogo();
    void setupPendedModeChange(ePipSelect pip);
    int applyPendedGeometry();
    int selectPendedSources(int (InputManager::*select)(ePipSelect, int));
    void updatePipResourceManagementValues(ePipSelect pip);

    // PipOutlines.cpp
    void setOSDStringForPip(ePipSelect pip, int source);
    void updateOSDPosition();

    std::array<PIP, 2> m_windows = {PIP(ePipSelect::Pip1), PIP(ePipSelect::Pip2)};
    GenericMUTEX m_mutex{"PipManager"};
    std::unique_ptr<PipSetting> m_configs;
};

PipManager* getPipManager();
