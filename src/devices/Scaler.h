#pragma once

#include "devices/GF9450.h"
#include "devices/PictureImplementors.h"

/// The picture adjustments and input ports of one video processor. Callers hold the command lock.
///
/// An adjustment goes to the port of its destination (A or B), and is repeated on the preview mezzanine's processor
/// when that shows the same input. It returns the first failure, or eERR_FAILED when there was nothing to send. The
/// values that it needs besides its own come from the destination's live settings, which it does not change.
class Scaler : public InterlacedImplementor,
               public ColorImplementor,
               public RGBColorImplementor,
               public SaturationImplementor {
public:
    /// `n` is kMainVXP or kMezzVXP.
    explicit Scaler(int n);

    // These three are not repeated on the mezzanine.
    int SetInputPort(int port, tag_e_9450_PORT_TYPE type);

    /// A new timing, with the port's noise reduction and detail enhancement as they are.
    int SetTiming(int port, const VideoFormat* format);

    /// A new format, with those two switched off.
    int SetIRes(int port, const VideoFormat* format);

    int SetPullDownCompMode(InputVideo* video, int mode, eDest_tag dest, bool main) override;
    int SetBrightness(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetContrast(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetBrightnessBlue(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetContrastBlue(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetBrightnessGreen(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetContrastGreen(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetBrightnessRed(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetContrastRed(InputVideo* video, float value, eDest_tag dest, bool main) override;
    int SetSaturation(InputVideo* video, int value, eDest_tag dest, bool main) override;

private:
    using Control = float RGBPicture::*;

    /// Calls `send(processor, port)` for each processor that the adjustment goes to.
    template <typename Send>
    int Adjust(InputVideo* video, eDest_tag dest, bool main, const Send& send);

    int AdjustMaster(InputVideo* video, Control control, float value, eDest_tag dest, bool main);
    int AdjustRGB(InputVideo* video, Control control, float value, eDest_tag dest, bool main);

    GF9450& m_vxp;
};

Scaler* GetScaler(int n);
