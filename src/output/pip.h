#pragma once

#include "common/VideoTypes.h"

#include <string>

/// A window's size, and the offset of its centre from the centre of the program picture (positive to the right and
/// downwards). All four are in percent of the picture, or all in pixels.
struct PipGeometry {
    float hSize = 0;
    float vSize = 0;
    float hPos = 0;
    float vPos = 0;

    /// Takes these values as percentages of a picture of that size.
    PipGeometry inPixels(int width, int height) const;

    bool operator==(const PipGeometry&) const = default;
};

/// The pixels that `percent` of a picture `total` pixels across comes to. A percentage that was made from whole pixels
/// has been rounded, in float arithmetic and perhaps in a file's digits, so a result within that rounding of a whole
/// pixel is that pixel: a window set in pixels keeps them through every conversion, and the hardware, which takes whole
/// pixels, is not one off.
float PercentToPixels(float percent, int total);

/// `pixels`, or the whole pixel that it lies within rounding of.
float WholePixelIfClose(double pixels);

/// One picture-in-picture window: what it shows, where, and what waits for the next take. Whether it is switched on is
/// a system setting. A percent setter leaves the pixel value alone and the other way round: callers keep them in step.
class PIP {
public:
    static constexpr int kNoSource = 0;
    static constexpr float kMaxPixels = 32767; ///< of any size or position, so that it converts to a whole number
    static constexpr PipGeometry kFullScreen = {.hSize = 100, .vSize = 100, .hPos = 0, .vPos = 0};

    explicit PIP(ePipSelect number);

    int getActiveSource() const { return m_activeSource; }
    void setActiveSource(int input) { m_activeSource = input; }
    eDest_tag getDest() const { return m_dest; }
    void setDest(eDest_tag dest) { m_dest = dest; }
    void setScalerPath(ePath_tag path) { m_scalerPath = path; }

    /// The label on the preview output.
    const std::string& getOSDString() const { return m_osdString; }
    void setOSDString(std::string text) { m_osdString = std::move(text); }

    const PipGeometry& getPercent() const { return m_percent; }
    void setPercent(const PipGeometry& percent) { m_percent = percent; }
    float getHSizePercent() const { return m_percent.hSize; }
    float getVSizePercent() const { return m_percent.vSize; }
    float getHPosPercent() const { return m_percent.hPos; }
    float getVPosPercent() const { return m_percent.vPos; }
    void setHSizePercent(float value) { m_percent.hSize = value; }
    void setVSizePercent(float value) { m_percent.vSize = value; }
    void setHPosPercent(float value) { m_percent.hPos = value; }
    void setVPosPercent(float value) { m_percent.vPos = value; }

    const PipGeometry& getPixels() const { return m_pixels; }
    void setPixels(const PipGeometry& pixels) { m_pixels = pixels; }
    float getHSizePixels() const { return m_pixels.hSize; }
    float getVSizePixels() const { return m_pixels.vSize; }
    float getHPosPixels() const { return m_pixels.hPos; }
    float getVPosPixels() const { return m_pixels.vPos; }
    void setHSizePixels(float value) { m_pixels.hSize = value; }
    void setVSizePixels(float value) { m_pixels.vSize = value; }
    void setHPosPixels(float value) { m_pixels.hPos = value; }
    void setVPosPixels(float value) { m_pixels.vPos = value; }

    /// Derives the pixel values from the percent values, for a picture of that size.
    void calculatePipInPixels(int width, int height);

    // What the next take does.

    int getSourcePended() const { return m_pendedSource; }
    void setSourcePended(int input) { m_pendedSource = input; }
    bool isSourcePended() const { return m_pendedSource != kNoSource; }

    /// Switching the window on or off.
    bool getModeChangePended() const { return m_modeChangePended; }
    void setModeChangePended(bool pended) { m_modeChangePended = pended; }

    /// Whether the pended percent values count.
    bool isSizePosPended() const { return m_sizePosPended; }
    void setSizePosPended(bool pended) { m_sizePosPended = pended; }
    const PipGeometry& getPendedPercent() const { return m_pendedPercent; }
    void setPendedPercent(const PipGeometry& percent) { m_pendedPercent = percent; }
    float getPendedHSizePercent() const { return m_pendedPercent.hSize; }
    float getPendedVSizePercent() const { return m_pendedPercent.vSize; }
    float getPendedHPosPercent() const { return m_pendedPercent.hPos; }
    float getPendedVPosPercent() const { return m_pendedPercent.vPos; }
    void setPendedHSizePercent(float value) { m_pendedPercent.hSize = value; }
    void setPendedVSizePercent(float value) { m_pendedPercent.vSize = value; }
    void setPendedHPosPercent(float value) { m_pendedPercent.hPos = value; }
    void setPendedVPosPercent(float value) { m_pendedPercent.vPos = value; }

    void print() const;

private:
    ePipSelect m_number;
    int m_activeSource = kFirstInput;
    int m_pendedSource = kNoSource;
    ePath_tag m_scalerPath;
    eDest_tag m_dest;
    bool m_modeChangePended = false;
    bool m_sizePosPended = false;
    PipGeometry m_pendedPercent;
    PipGeometry m_percent = kFullScreen;
    PipGeometry m_pixels = {.hSize = 1024, .vSize = 768, .hPos = 0, .vPos = 0};
    std::string m_osdString;
};

/// A rectangle by its first and last column and line.
template <typename T>
struct PipRect {
    T left;
    T top;
    T right;
    T bottom;

    bool operator==(const PipRect&) const = default;
};

/// Rectangles that share no more than an edge do not overlap.
template <typename T>
constexpr bool isOverlap(const PipRect<T>& a, const PipRect<T>& b)
{
    return a.bottom > b.top && b.bottom > a.top && a.right > b.left && b.right > a.left;
}
