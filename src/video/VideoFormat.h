#pragma once

#include "video/VideoTiming.h"

#include <string>
#include <string_view>

namespace ticpp {
class Node;
}

/// The limits of a quantity, both included.
template <typename T>
struct FormatRange {
    T min;
    T max;

    constexpr bool Contains(T value) const { return value >= min && value <= max; }
};

/// A whole VideoFormat as plain data.
struct tag_sVideoStruct {
    uint32_t uliClassStructSize;
    tag_vidf vidf;
};

/// One video timing; a value. On each axis, position + active + front porch = total, with the sync inside the position.
///
/// No constructor throws. Each writes 0 or an error code to `status`, if given, and always leaves a usable record.
class VideoFormat {
public:
    /// The empty record, named "Empty": stands for the absence of a format.
    VideoFormat();

    /// Takes the row as it is, also when it fails CheckMinMaxAll().
    explicit VideoFormat(const tag_vidf& row, int* status = nullptr);

    /// A standard format by its name or its index in the table; the empty record when there is none.
    explicit VideoFormat(std::string_view name, int* status = nullptr);
    explicit VideoFormat(int index, int* status = nullptr);

    /// As LoadData().
    explicit VideoFormat(const ticpp::Node& parent, int* status = nullptr);

    void InitData();               ///< makes this the empty record
    int InitDataToDefaultFormat(); ///< "1024x768 @60"

    /// Copies everything but the list mask, unchecked.
    int FormatSetAllData(const VideoFormat& source);
    tag_sVideoStruct FormatGetVideoStructure() const { return {sizeof(tag_sVideoStruct), m_row}; }
    const tag_vidf& Row() const { return m_row; }

    /// Logs every inconsistency. Returns 0, or the code of the last one.
    int CheckMinMaxAll() const;

    /// Appends the element "VideoFormat". 0 or eERR_FAILED.
    int SaveData(const ticpp::Node& parent) const;

    /// Reads the parent's element "VideoFormat". An incomplete one gives the default format and 0. Inconsistent values
    /// are kept and give their CheckMinMaxAll() code, unless a count or the line frequency is 0: then that code comes
    /// with the default format.
    int LoadData(const ticpp::Node& parent);

    const char* FormatGetName() const { return m_row.szName; }
    std::string FormatGetNameString() const { return m_row.szName; }
    uint32_t FormatGetHorFreq() const { return m_row.uliHorFreq; }
    uint16_t FormatGetHorSyncPixels() const { return m_row.usiHorSyncPixels; }
    uint16_t FormatGetHorActivePixels() const { return m_row.usiHorActivePixels; }
    uint16_t FormatGetHorFrPorchPixels() const { return m_row.usiHorFrPorchPixels; }
    uint16_t FormatGetHorTotalPixels() const { return m_row.usiHorTotalPixels; }
    int FormatGetHorPositionPixels() const;
    float FormatGetVertFreq() const { return m_row.uliVertFreq; }
    uint16_t FormatGetVertSyncLines() const { return m_row.usiVertSyncLines; }
    uint16_t FormatGetVertActiveLines() const { return m_row.usiVertActiveLines; }
    uint16_t FormatGetVertFrPorchLines() const { return m_row.usiVertFrPorchLines; }
    uint16_t FormatGetVertTotalLines() const { return m_row.usiVertTotalLines; }
    int FormatGetVertPositionLines() const;
    float FormatGetPixelClock() const { return m_row.fPixelClock; }
    char FormatGetHSyncPolarity() const { return m_row.cHSyncPolarity; }
    char FormatGetVSyncPolarity() const { return m_row.cVSyncPolarity; }
    float FormatGetAspectRatio() const { return m_row.fAspectRatio; }
    char FormatGetInterlaced() const { return m_row.cInterlaced; }
    eFormatType FormatGetType() const { return m_row.eType; }
    uint16_t FormatGetValidMask() const { return m_row.usiValidMask; }
    eVidFNumber FormatGetVidFNumber() const { return m_row.eFormatNumber; }
    eFormatStandard FormatGetFormatStdFrom() const { return m_row.eFormatFrom; }
    int FormatGetFormatStdNum() const { return m_row.eFormatStdNum; }

    bool IsSDFormat() const;
    bool IsComputerFormat() const { return m_row.eType == eFormatType::Computer; }

    // What the setters accept, given the other values of the same axis.
    FormatRange<int> FormatGetHorSyncPixelsMinMax() const;
    FormatRange<int> FormatGetHorActivePixelsMinMax() const;
    FormatRange<int> FormatGetHorTotalPixelsMinMax() const;
    FormatRange<int> FormatGetHPosMinMax() const;
    FormatRange<int> FormatGetVertSyncLinesMinMax() const;
    FormatRange<int> FormatGetVertActiveLinesMinMax() const;
    FormatRange<int> FormatGetVertTotalLinesMinMax() const;
    FormatRange<int> FormatGetVPosMinMax() const;
    static constexpr FormatRange<int> FormatGetNameMinMax() { return {1, kMaxFormatNameLength}; }
    static constexpr FormatRange<float> FormatGetVertFreqMinMax() { return {20, 120}; }
    static constexpr FormatRange<float> FormatGetAspectRatioMinMax() { return {0, 1000}; }
    static constexpr FormatRange<char> FormatGetHSyncPolarityMinMax() { return {kPolarityNegative, kPolarityPositive}; }
    static constexpr FormatRange<char> FormatGetVSyncPolarityMinMax() { return FormatGetHSyncPolarityMinMax(); }
    static constexpr FormatRange<char> FormatGetInterlacedMinMax() { return {kScanInterlaced, kScanSegmented}; }

    // A refused value is logged, changes nothing and gives its eERR_VIDFMT_ code. The front porch makes up for a change
    // of active, total or position; the clocks follow the totals, the rate and the scan type.
    int FormatSetName(std::string_view name); ///< keeps a control byte as '?'
    int FormatSetHorSyncPixels(int pixels);
    int FormatSetHorActivePixels(int pixels);
    int FormatSetHorTotalPixels(int pixels);
    int FormatSetHorPositionPixels(int pixels);
    int FormatSetVertFreq(float hertz);
    int FormatSetVertSyncLines(int lines);
    int FormatSetVertActiveLines(int lines);
    int FormatSetVertTotalLines(int lines);
    int FormatSetVertPositionLines(int lines);
    int FormatSetHSyncPolarity(char polarity);
    int FormatSetVSyncPolarity(char polarity);
    int FormatSetAspectRatio(float ratio);
    int FormatSetInterlaced(char scan);

    // These neither check nor recompute anything.
    int FormatSetHorFrPorchPixels(uint16_t pixels);
    int FormatSetVertFrPorchLines(uint16_t lines);
    void SetHorFreq(uint32_t hertz) { m_row.uliHorFreq = hertz; }
    void SetPixelClock(float megahertz) { m_row.fPixelClock = megahertz; }

    /// Recomputes the pixel clock and the line frequency from the totals and the vertical rate.
    void CalcPixelClk();

    /// Stretches the horizontal timing so that an analog source is sampled as fast as the limits allow. Returns the
    /// factor applied: 1 for a record without a line frequency, which stays as it is.
    float SetToMaxSampleClock(int maxTotal, int maxClockHz);

private:
    int CheckClkFrequencies() const;
    int RecoverFromIncompleteElement(bool endsBeforeFormatNumber);

    tag_vidf m_row{};
};
