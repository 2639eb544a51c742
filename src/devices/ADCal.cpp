// The stored corrections and their files.

#include "devices/ADCal.h"

#include "board/FPGA.h"
#include "cmd/Command.h"
#include "common/SysErrors.h"
#include "devices/AD9984.h"
#include "inputvideo/ResourceManager.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <cstdio>

namespace {

using Values = ADCal::Values;

// GetDestBasedOnDevice looks for the destination whose path serves this input.
constexpr int kCalibrationInput = 1;

/// What differs between the RGB and the YUV corrections.
struct Kind {
    const char* name;
    // Indexed by converter channel, so for YUV channel 0 is V, 1 is Y and 2 is U.
    const char* channelLetters;
    Values defaults;
    // Serves as a printf format for the path, so it needs exactly one %s.
    const char* noFileMessage;
};
constexpr Kind kRGB{"RGB", "RGB", {{260, 288, 280}, {306, 306, 306}}, "No file %s.\n"};
constexpr Kind kYUV{"YUV", "VYU", {{256, 256, 256}, {256, 256, 256}}, "No file %s. "};

std::string FileName(const Kind& kind, ePath_tag path)
{
    // The RGB file of path A is RGBADC1.cal, that of path B RGBADC2.cal.
    return GetCalPath() + StringPrintf("%sADC%d.cal", kind.name, ToInt(path));
}

/// A file has a number on each of six lines: the three offsets, then the three gains.
bool Parse(const Kind& kind, const std::string& text, Values& values)
{
    const std::vector<std::string> lines = Split(text, '\n');
    size_t line = 0;
    bool good = true;
    // The line counter runs on from one call to the next, so the gains start at the fourth line. A
    // bad line does not end the reading, and each missing one gets its own message.
    const auto read = [&](const char* what, std::array<int, 3>& numbers) {
        for (size_t channel = 0; channel < numbers.size(); ++channel, ++line) {
            if (line >= lines.size())
                printf("Error getting %s %s value %zu\n", kind.name, what, channel);
            if (line >= lines.size() || !from_string(numbers[channel], lines[line], std::dec))
                good = false;
        }
    };
    read("Offset", values.offsets);
    read("Gain", values.gains);
    return good;
}

Values Load(const Kind& kind, const std::string& path)
{
    const std::optional<std::string> text = ReadFile(path);
    printf(text ? "opened file %s\n" : kind.noFileMessage, path.c_str());
    // One bad or missing line rejects the whole file: numbers already read are dropped with the
    // local, and the defaults replace all six.
    if (Values values{}; text && Parse(kind, *text, values))
        return values;
    printf("Loading default %s calibration values.\n", kind.name);
    return kind.defaults;
}

int Save(const std::string& path, const Values& values)
{
    std::string text;
    // The order has to match the one in which Parse reads: offsets first, then gains, one number
    // to a line.
    for (const auto& numbers : {values.offsets, values.gains}) {
        for (const int number : numbers)
            text += StringPrintf("%d\n", number);
    }

    // Asked before the write, since afterwards the file would exist in either case.
    if (!FileExists(path))
        DebugPrintf(kLogCalibration, "Creating %s\n", path.c_str());
    const int status = WriteFileAtomically(path, text);
    if (status < 0)
        DebugPrintf("Failed to open %s\n", path.c_str());
    return status;
}

int Print(const Kind& kind, const Values& values, Command* cmd)
{
    cmd->SendFormatted("%s Input Correction Values:\n", kind.name);
    cmd->SendString("----------------------------\r\n");
    for (size_t channel = 0; channel < values.offsets.size(); ++channel)
        cmd->SendFormatted("  AD %c Offset %-4d        \r\n", kind.channelLetters[channel], values.offsets[channel]);
    for (size_t channel = 0; channel < values.gains.size(); ++channel)
        cmd->SendFormatted("  AD %c Gain %-4d          \r\n", kind.channelLetters[channel], values.gains[channel]);
    return eSUCCESS;
}

/// Made on first use, under the command lock, and kept.
std::array<ADCal*, 2> g_calibrations{};

} // namespace

ADCal* GetADCal(ePath_tag path)
{
    // Anything but path A gets path B's object, Undefined included. The overload that takes a
    // device number filters out other values first.
    const bool pathA = path == ePath_tag::A;
    ADCal*& calibration = g_calibrations[pathA ? 0 : 1];
    if (!calibration)
        calibration = new ADCal(pathA ? ePath_tag::A : ePath_tag::B);
    return calibration;
}

// Visits only the objects that exist already, as one that was never made cannot owe anything. A
// failure on one path does not keep the other from its turn.
int GiveBackOwedCalibrations()
{
    FirstFailure result;
    for (ADCal* calibration : g_calibrations) {
        if (calibration)
            result.Note(calibration->GiveBackOwedValues());
    }
    return result.Status();
}

// Devices 1 and 2 are the paths' own numbers. Any other number gives a null pointer, which the
// caller has to check for.
ADCal* GetADCal(int device)
{
    const auto path = static_cast<ePath_tag>(device);
    if (path != ePath_tag::A && path != ePath_tag::B)
        return nullptr;
    printf("Device %d is A/D Path %c\n", device, path == ePath_tag::A ? 'A' : 'B');
    return GetADCal(path);
}

// The converter is held by reference, so the resource manager must be able to supply it for this
// path before the first GetADCal. Loading the files here fills only the stored values; the
// converter's gains and offsets are not written until a calibration is loaded.
ADCal::ADCal(ePath_tag path)
    : m_path(path), m_adc(*GetResourceManager()->GetADC(path)), m_rgbFile(FileName(kRGB, path)),
      m_yuvFile(FileName(kYUV, path))
{
    DebugPrintf(kLogCalibration, "Creating ADCal class\n");
    LoadRGBCalValuesFromFile();
    LoadYUVCalValuesFromFile();

    // For a step 3 without a step 2 before it.
    m_fullScaleGains = m_yuv.gains;
}

void ADCal::LoadRGBCalValuesFromFile()
{
    m_rgb = Load(kRGB, m_rgbFile);
}

void ADCal::LoadYUVCalValuesFromFile()
{
    m_yuv = Load(kYUV, m_yuvFile);
}

// Tries all channels even after a failure. If any write failed, the whole set is owed and
// GiveBackOwedValues repeats it later; a full success clears the debt. The latest set replaces an
// older owed one.
int ADCal::WriteToConverter(const Values& values)
{
    FirstFailure result;
    for (int channel = 0; channel < AD9984Driver::kChannelCount; ++channel) {
        result.Note(m_adc.SetGain(static_cast<uint16_t>(values.gains[channel]), channel));
        result.Note(m_adc.SetOffset(static_cast<uint16_t>(values.offsets[channel]), channel));
    }
    m_owed.reset();
    if (result.Status() < 0)
        m_owed = values;
    return result.Status();
}

// Reads on after a failure and stores 0 for what could not be read, so the values are usable only
// when the status is good.
int ADCal::ReadConverter(Values& values)
{
    FirstFailure result;
    for (int channel = 0; channel < AD9984Driver::kChannelCount; ++channel) {
        uint16_t gain = 0;
        uint16_t offset = 0;
        result.Note(m_adc.ReadGain(channel, gain));
        result.Note(m_adc.ReadOffset(channel, offset));
        values.gains[channel] = gain;
        values.offsets[channel] = offset;
    }
    return result.Status();
}

int ADCal::GiveBackOwedValues()
{
    FirstFailure result;
    if (m_owedRoute)
        result.Note(GiveBackOwedRoute());
    if (m_owed) {
        // The copy is necessary: WriteToConverter takes a reference and resets m_owed before it
        // may assign from it, so passing *m_owed itself would leave it reading a value that is
        // gone.
        const Values owed = *m_owed;
        result.Note(WriteToConverter(owed));
    }
    return result.Status();
}

/// A route made since for a decoder input has taken the owed one's place, and one through the converter has loaded
/// the converter's values.
int ADCal::GiveBackOwedRoute()
{
    eRoute_tag route = eRoute_tag::ADC;
    if (const int status = GetFPGA()->GetAnalogPath(m_path, &route); status < 0)
        return status;
    if (route == eRoute_tag::ADC) {
        if (const int status = GetFPGA()->SetAnalogPath(m_path, *m_owedRoute); status < 0)
            return status;
    }
    // Reached when the owed route has been set or another has replaced it. The early returns above
    // keep the debt, so that the next call tries again.
    m_owedRoute.reset();
    return eSUCCESS;
}

int ADCal::LoadRGBCalibration()
{
    // An owed route is dropped even if the write then fails; in that case only the values remain
    // owed.
    m_owedRoute.reset();
    return WriteToConverter(m_rgb);
}

int ADCal::LoadYUVCalibration()
{
    m_owedRoute.reset();
    return WriteToConverter(m_yuv);
}

// Saves the values held in memory, which need not be the ones in the converter.
int ADCal::RGBsave() const
{
    return Save(m_rgbFile, m_rgb);
}

int ADCal::YUVsave() const
{
    return Save(m_yuvFile, m_yuv);
}

// Changes only the values in memory. The file keeps its numbers until RGBsave, and the converter
// its own until LoadRGBCalibration. YUVreset works the same way.
int ADCal::RGBreset()
{
    m_rgb = kRGB.defaults;
    return eSUCCESS;
}

int ADCal::YUVreset()
{
    m_yuv = kYUV.defaults;
    return eSUCCESS;
}

int ADCal::RGBprint(Command* cmd) const
{
    return Print(kRGB, m_rgb, cmd);
}

int ADCal::YUVprint(Command* cmd) const
{
    return Print(kYUV, m_yuv, cmd);
}

eDest_tag ADCal::GetDestBasedOnDevice() const
{
    // Destination A is tried first, so it wins when both destinations use this path.
    for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B}) {
        if (GetResourceManager()->GetPath(kCalibrationInput, dest) == m_path)
            return dest;
    }
    printf("ERROR: GetDestBasedOnDevice doesn't match a VXP port path\n");
    // The caller gets A here too and cannot tell it from a real match; only the message shows the
    // difference.
    return eDest_tag::A;
}

int ADCal::SetFlatFieldTestPattern()
{
    return GetFPGA()->SetTPFlatFieldColor(kProgramOutput, kBlackLevel, kBlackLevel, kBlackLevel);
}

int ADCal::SetFlatFieldTestPatternForMidpoint()
{
    return GetFPGA()->SetTPFlatFieldColor(kProgramOutput, kMidLevel, kMidLevel, kMidLevel);
}

int ADCal::SetFlatFieldTestPatternForGain()
{
    // Luma takes the middle place and chroma the outer two, the same order as the channel letters
    // VYU.
    return GetFPGA()->SetTPFlatFieldColor(kProgramOutput, kPeakChromaLevel, kPeakLumaLevel, kPeakChromaLevel);
}
