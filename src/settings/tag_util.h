#pragma once

// The element names of the settings files. Stored files rely on their spelling. The first of each set is the element
// that encloses the record.

enum class eVideoFormatTag {
    VideoFormat,
    Name,
    HFreq,
    HSync,
    HActive,
    HFP,
    HTotal,
    VFreq,
    VSync,
    VActive,
    VFP,
    VTotal,
    PixelClk,
    HSyncPolarity,
    VSyncPolarity,
    AspectRatio,
    InterlacedFlag,
    FormatType,
    VideoFormatEnum,
    StandardFrom,
    StandardNum
};

enum class eInputSettingsTag {
    InputSettings,
    Saved,
    EDID,
    IRes,
    Brightness,
    BrightnessRed,
    BrightnessBlue,
    BrightnessGreen,
    Contrast,
    ContrastRed,
    ContrastBlue,
    ContrastGreen,
    Hue,
    Saturation,
    ColorSpace,
    SyncType,
    SyncSlice,
    PhaseOffsetA,
    PhaseOffsetB,
    Type,
    SampleMode,
    AspectRatio,
    PCompMode,
    HCrop,
    VCrop,
    HPan,
    VPan,
    EDIDType,
    AutoAcqMode,
    InputFillMode
};

enum class eOutputSettingsTag {
    OutputSettings,
    Saved,
    ORes,
    RasterMode,
    TestPatternMode,
    TestPatternType,
    OutputGamma,
    DVIOutputSync,
    AnalogOutputSync,
    SDI3GType
};

enum class ePipSettingsTag { PipSettings, Saved, InputSource, HSize, VSize, HPos, VPos };

const char* GetVFTag(eVideoFormatTag tag);
const char* GetISTag(eInputSettingsTag tag);
const char* GetOSTag(eOutputSettingsTag tag);
const char* GetPipTag(ePipSettingsTag tag);
