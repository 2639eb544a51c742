#pragma once

// The concerns of an input's video that the Scaler can serve; the others are in inputvideo/.
// `main` false leaves the main board's processor alone and only updates the preview mezzanine's, if it shows the input.

#include "common/VideoTypes.h"

class InputVideo;

class ColorImplementor {
public:
    virtual ~ColorImplementor() = default;
    virtual int SetBrightness(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
    virtual int SetContrast(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
};

class RGBColorImplementor {
public:
    virtual ~RGBColorImplementor() = default;
    virtual int SetBrightnessBlue(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
    virtual int SetContrastBlue(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
    virtual int SetBrightnessGreen(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
    virtual int SetContrastGreen(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
    virtual int SetBrightnessRed(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
    virtual int SetContrastRed(InputVideo* video, float value, eDest_tag dest, bool main) = 0;
};

class SaturationImplementor {
public:
    virtual ~SaturationImplementor() = default;
    virtual int SetSaturation(InputVideo* video, int value, eDest_tag dest, bool main) = 0;
};

class InterlacedImplementor {
public:
    virtual ~InterlacedImplementor() = default;
    virtual int SetPullDownCompMode(InputVideo* video, int mode, eDest_tag dest, bool main) = 0;
};
