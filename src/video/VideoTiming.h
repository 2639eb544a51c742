#pragma once

// The timing row: what the format table lists, a VideoFormat holds and a configuration file stores.

#include <cstdint>

constexpr int kMaxFormatNameLength = 19;

// Scan types and sync polarities are these letters in files, in messages and on the controller link.
constexpr char kScanProgressive = 'P';
constexpr char kScanInterlaced = 'I';
constexpr char kScanSegmented = 'S'; ///< a progressive picture carried as two fields
constexpr char kPolarityNegative = 'N';
constexpr char kPolarityPositive = 'P';

enum class eFormatType { None = 0, SDInterlaced = 1, SDProgressive = 2, HD = 4, HDHighRate = 8, Computer = 16 };

constexpr bool IsHDType(eFormatType type)
{
    return type == eFormatType::HD || type == eFormatType::HDHighRate;
}

/// The standard that a timing comes from. Stored and copied, never interpreted.
enum class eFormatStandard { None = 0, VESA = 1, SMPTE = 2, PAL = 3, CEA861 = 4 };

/// A format's identity in files. Every row of the table has a number; only those that code refers to have a name.
enum class eVidFNumber {
    None = 0,
    NoMatch = 1,
    LastInvalid = 2,
    NTSC = 100,
    PAL = 101,
    XGA60 = 704,
    HD1080p50 = 2706,
    HD1080p5994 = 2708,
    HD1080p60 = 2709,
};

// The bits of a row's list mask: the selection lists that offer it.
constexpr uint16_t kListAnalogInput = 0x0001;  ///< RGB or HD YUV
constexpr uint16_t kListDecoderInput = 0x0002; ///< Y/C, CVBS, YPbPr
constexpr uint16_t kListSdiInput = 0x0008;
constexpr uint16_t kListDviInput = 0x0010;
constexpr uint16_t kListOutput3G = 0x2000; ///< what the 3G board adds to the program output's list
constexpr uint16_t kListEdid = 0x4000;
constexpr uint16_t kListOutput = 0x8000;

struct tag_vidf {
    char szName[kMaxFormatNameLength + 1]; ///< the format's key in commands and files
    uint32_t uliHorFreq;                   ///< Hz
    uint16_t usiHorSyncPixels;
    uint16_t usiHorActivePixels;
    uint16_t usiHorFrPorchPixels;
    uint16_t usiHorTotalPixels;
    float uliVertFreq; ///< Hz; the field rate unless the scan is progressive
    uint16_t usiVertSyncLines;
    uint16_t usiVertActiveLines; ///< of the whole frame
    uint16_t usiVertFrPorchLines;
    uint16_t usiVertTotalLines; ///< of the whole frame
    float fPixelClock;          ///< MHz
    char cHSyncPolarity;
    char cVSyncPolarity;
    float fAspectRatio;
    char cInterlaced; ///< the scan type
    eFormatType eType;
    uint16_t usiValidMask; ///< kList... bits; meaningful in the table's own rows only
    eVidFNumber eFormatNumber;
    eFormatStandard eFormatFrom;
    int eFormatStdNum; ///< the number within that standard
};

/// The distance from the start of sync to the first active pixel or line.
constexpr int CalcPos(int total, int active, int frontPorch)
{
    return total - active - frontPorch;
}

/// The pixel clock in MHz.
float CalcPClkFromHtotVtotVFreq(char scan, int totalPixels, int totalLines, float vertFreq);

/// The line frequency in Hz; 0 for a line without pixels.
uint32_t CalcHorizontalFreq(int totalPixels, float clockMHz);
