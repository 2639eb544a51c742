// The automatic calibration: it steps the converter's registers while it reads the FPGA's colour averages.
// A channel's output falls as its offset rises, and its swing shrinks as its gain register rises.

#include "devices/ADCal.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/AD9984.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxSetting = 511; ///< of an offset or a gain
constexpr int kFullScale = 1023;

// An average takes a field; after a change, it takes two until one is whole.
constexpr uint16_t kFieldTimeMs = 18;
constexpr uint16_t kSettleTimeMs = 37;

/// A search takes single steps once it is this close to its target.
constexpr int kNear = 10;

// Against noise, the fine searches read several times.
constexpr int kFineReads = 5;
constexpr int kMajority = 3;

constexpr int kRGBStartOffset = 192;
constexpr int kRGBOffsetSearchGain = 204;
constexpr int kRGBStartGain = 288;
constexpr int kRGBCoarseStep = 5;

constexpr uint16_t kYUVStartSetting = 256;
constexpr int kYUVCoarseStep = 4;

struct Channel {
    int number;
    const char* label;
};
constexpr Channel kRGBChannels[] = {{0, "RED"}, {1, "GREEN"}, {2, "BLUE"}};
constexpr Channel kLuma{1, "Y"};
constexpr Channel kPb{2, "Pb/U"};
constexpr Channel kPr{0, "Pr/V"};

/// Ends a calibration: a bus failed, or a search left the register's range without meeting its target.
struct CalibrationFailed {};

void Require(bool condition)
{
    if (!condition)
        throw CalibrationFailed{};
}

constexpr bool InRange(int setting)
{
    return setting >= 0 && setting <= kMaxSetting;
}

/// One channel of the converter, with the colour average that shows its output. Throws CalibrationFailed.
class Probe {
public:
    Probe(AD9984& adc, eDest_tag dest, Channel channel) : m_adc(adc), m_dest(dest), m_channel(channel) {}

    const char* Label() const { return m_channel.label; }

    void SetMode(eColorAverageMode mode) { Require(GetFPGA()->SetColorAverageReadMode(m_dest, mode) >= 0); }

    int Offset()
    {
        uint16_t offset = 0;
        Require(m_adc.ReadOffset(m_channel.number, offset) >= 0);
        return offset;
    }

    int Gain()
    {
        uint16_t gain = 0;
        Require(m_adc.ReadGain(m_channel.number, gain) >= 0);
        return gain;
    }

    void WriteGain(int gain)
    {
        Require(InRange(gain) && m_adc.SetGain(static_cast<uint16_t>(gain), m_channel.number) >= 0);
    }

    // These wait until the change can be measured.
    void SetGain(int gain)
    {
        WriteGain(gain);
        TimeDelay_ms(kSettleTimeMs);
    }

    void SetOffset(int offset)
    {
        Require(InRange(offset) && m_adc.SetOffset(static_cast<uint16_t>(offset), m_channel.number) >= 0);
        TimeDelay_ms(kSettleTimeMs);
    }

    int Read()
    {
        Require(GetFPGA()->GetColorAverage(m_dest, &m_last, m_channel.number) >= 0);
        return m_last;
    }

    int Last() const { return m_last; }

    /// How many of kFineReads reads give `level`. `afterEach` follows each read.
    template <typename AfterEach>
    int Count(int level, const AfterEach& afterEach)
    {
        int count = 0;
        for (int i = 0; i < kFineReads; ++i) {
            if (Read() == level)
                ++count;
            TimeDelay_ms(kFieldTimeMs);
            afterEach();
        }
        return count;
    }

    int Count(int level)
    {
        return Count(level, [] {});
    }

    /// `mark` tells the searches apart.
    void LogRGB(const char* mark, const char* setting, int value) const
    {
        DebugPrintf(kLogCalibration, "%sRGBCal %s:  nVidValue = %d,  %s = %d\n", mark, Label(), Last(), setting, value);
    }

private:
    AD9984& m_adc;
    const eDest_tag m_dest;
    const Channel m_channel;
    uint16_t m_last = 0;
};

void RequireBlackOffset(const Probe& probe, bool found)
{
    if (!found)
        printf("\r\nERROR: Did not find black offset, last register read was 0x%X.\r\n", probe.Last());
    Require(found);
}

/// An offset at which black reads 0.
int RGBCoarseOffset(Probe& probe)
{
    probe.SetMode(eColorAverageMode::BlackOffset);
    DebugPrintf(kLogCalibration, "\r\n... automatic %s offset calibration for input...\r\n", probe.Label());
    probe.WriteGain(kRGBOffsetSearchGain);
    int offset = kRGBStartOffset;
    probe.SetOffset(offset);
    printf("nVidValue = %d (>0)  nOffset = %d (<512)\n", probe.Read(), offset);

    while (probe.Last() != 0) {
        offset += probe.Last() > kNear ? kRGBCoarseStep : 1;
        RequireBlackOffset(probe, InRange(offset));
        probe.SetOffset(offset);
        probe.Read();
        probe.LogRGB("", "nOffset", offset);
    }
    return offset;
}

/// A gain at which white reads full scale.
int RGBCoarseGain(Probe& probe)
{
    probe.SetMode(eColorAverageMode::Gain);
    int gain = kRGBStartGain;
    probe.SetGain(gain);
    printf("Rough A/D Gain calculation nVidValue = %d (<1023) nGain = %d (>0)\n", probe.Read(), gain);

    while (probe.Last() < kFullScale) {
        Require(gain > 0);
        gain = std::max(gain - (kFullScale - probe.Last() <= kNear ? 1 : kRGBCoarseStep), 0);
        probe.SetGain(gain);
        probe.Read();
        probe.LogRGB("", "nGain", gain);
    }
    return gain;
}

/// Backs off until black is clear of 0, then returns the first offset at which it is 0 again.
int RGBFineOffset(Probe& probe, int offset)
{
    const auto countZeros = [&](const char* mark) {
        probe.SetOffset(offset);
        const int zeros = probe.Count(0);
        probe.LogRGB(mark, "nOffset", offset);
        return zeros;
    };

    probe.SetMode(eColorAverageMode::BlackOffset);
    while (countZeros("-") > 0)
        RequireBlackOffset(probe, --offset > 0);
    while (countZeros("^") < kMajority)
        RequireBlackOffset(probe, InRange(++offset));
    return offset;
}

/// Backs off until white is clear of full scale, then returns the first gain at which it gets there again.
int RGBFineGain(Probe& probe, int gain)
{
    probe.SetMode(eColorAverageMode::Gain);
    DebugPrintf(kLogCalibration, "... automatic %s gain calibration...\r\n", probe.Label());
    for (;; ++gain) {
        Require(gain < kMaxSetting);
        probe.SetGain(gain);
        if (probe.Count(kFullScale, [&] { probe.LogRGB("+", "nGain", gain); }) == 0)
            break;
    }
    for (;; --gain) {
        Require(gain > 0);
        probe.SetGain(gain);
        const int atFullScale = probe.Count(kFullScale);
        probe.LogRGB("-", "nGain", gain);
        if (atFullScale >= kMajority)
            return gain;
    }
}

/// Steps a setting until the average has fallen below the target, and back until it has just reached it again.
/// `lowering` is the direction, 1 or -1, in which the setting lowers the average. The result may be out of range.
int YUVSearch(Probe& probe, int target, int setting, int lowering, void (Probe::*set)(int), const char* name)
{
    for (const int loop : {1, 2}) {
        const bool descending = loop == 1;
        while ((probe.Last() >= target) == descending) {
            const int step = std::abs(probe.Last() - target) <= kNear ? 1 : kYUVCoarseStep;
            setting += (descending ? lowering : -lowering) * step;
            if (!InRange(setting))
                return setting;
            (probe.*set)(setting);
            printf("Loop %d %s = 0x%X nVidValue = 0x%X\n", loop, name, setting, probe.Read());
        }
    }
    return setting;
}

int YUVCalOffset(Probe& probe, int target)
{
    int offset = probe.Offset();
    printf("Expected value = 0x%X Initial offset = 0x%X and video value = 0x%X\n", target, offset, probe.Read());
    offset = YUVSearch(probe, target, offset, 1, &Probe::SetOffset, "noffset");
    printf("YUV Cal Done\n");
    if (!InRange(offset))
        printf("\r\nERROR: Did not find black offset for %s.\r\n", probe.Label());
    Require(InRange(offset));
    return offset;
}

int YUVCalGain(Probe& probe, int target)
{
    // The signal shrinks towards midscale as the gain register rises.
    int gain = probe.Gain();
    printf("Expected value = 0x%X Initial gain = 0x%X and video value = 0x%X\n", target, gain, probe.Read());
    gain = YUVSearch(probe, target, gain, target > ADCal::kMidLevel ? 1 : -1, &Probe::SetGain, "nGain");
    printf("YUV Cal Done\n");
    Require(InRange(gain));
    return gain;
}

void LogYUVResult(const Probe& probe, const char* what, int value)
{
    DebugPrintf(kLogCalibration, "Automatic Calibration for %s %s: 0x%02X (%d)\r\n", probe.Label(), what, value, value);
}

} // namespace

/// The reference signal must reach the converter, through the filter asked for. What cannot be read could not be given
/// back, so then nothing is taken. What the path and the converter are owed they get first: that is what is taken, a
/// step that finds only some values leaves the others as they are, and the search starts from those.
int ADCal::TakePath(bool secondFilterPath, const Values& stored, Loan& loan)
{
    if (const int status = GiveBackOwedValues(); status < 0)
        return status;
    if (const int status = GetFPGA()->GetAnalogPath(m_path, &loan.route); status < 0)
        return status;
    if (const int status = ReadConverter(loan.converter); status < 0)
        return status;
    loan.secondFilterPath = m_adc.GetFilterPath();
    loan.stored = stored;
    loan.taken = true;

    const int status = GetFPGA()->SetAnalogPath(m_path, eRoute_tag::ADC);
    return status < 0 ? status : m_adc.SelectFilterPath(secondFilterPath);
}

/// A decoder's picture on the path comes back with its route. A failed search leaves in the converter what it found,
/// and the values that the converter held in place of the rest.
int ADCal::GiveBack(const Loan& loan, int status, const Values& stored)
{
    if (!loan.taken)
        return eSUCCESS;
    FirstFailure result;
    if (result.Note(GetFPGA()->SetAnalogPath(m_path, loan.route)) < 0 && loan.route != eRoute_tag::ADC)
        m_owedRoute = loan.route;
    result.Note(m_adc.SelectFilterPath(loan.secondFilterPath));
    if (status < 0) {
        Values kept = loan.converter;
        for (size_t channel = 0; channel < kept.offsets.size(); ++channel) {
            if (stored.offsets[channel] != loan.stored.offsets[channel])
                kept.offsets[channel] = stored.offsets[channel];
            if (stored.gains[channel] != loan.stored.gains[channel])
                kept.gains[channel] = stored.gains[channel];
        }
        result.Note(WriteToConverter(kept));
    }
    return result.Status();
}

int ADCal::Search(void (ADCal::*search)())
{
    try {
        (this->*search)();
        return eSUCCESS;
    } catch (const CalibrationFailed&) {
        return eERR_FAILED;
    }
}

int ADCal::RGBcalibrate(bool secondFilterPath)
{
    Loan loan;
    const int status = TakePath(secondFilterPath, m_rgb, loan) < 0 ? eERR_FAILED : Search(&ADCal::RGBCalChannels);
    const int givenBack = GiveBack(loan, status, m_rgb);
    return status < 0 ? status : givenBack;
}

void ADCal::RGBCalChannels()
{
    const eDest_tag dest = GetDestBasedOnDevice();
    for (const Channel& channel : kRGBChannels) {
        Probe probe(m_adc, dest, channel);
        const int coarseOffset = RGBCoarseOffset(probe);
        const int coarseGain = RGBCoarseGain(probe);
        const int offset = RGBFineOffset(probe, coarseOffset);
        const int gain = RGBFineGain(probe, coarseGain);
        printf("Automatic Gain Adjustment for color %d is 0x%02X (%d)\r\n\r\n", channel.number, gain, gain);
        m_rgb.gains[channel.number] = gain;
        m_rgb.offsets[channel.number] = offset;
    }
}

int ADCal::YUVcalibrate(int step, bool secondFilterPath)
{
    constexpr std::array kSteps{&ADCal::YUVCalStepOne, &ADCal::YUVCalStepTwo, &ADCal::YUVCalStepThree};

    Loan loan;
    const int taken = TakePath(secondFilterPath, m_yuv, loan);
    int status = eERR_OUT_OF_RANGE;
    if (step >= 1 && step <= static_cast<int>(kSteps.size()))
        status = taken < 0 ? eERR_FAILED : Search(kSteps[step - 1]);
    const int givenBack = GiveBack(loan, status, m_yuv);
    return status < 0 ? status : givenBack;
}

void ADCal::YUVCalStepOne()
{
    for (int channel = 0; channel < AD9984Driver::kChannelCount; ++channel)
        Require(m_adc.SetOffset(kYUVStartSetting, channel) >= 0 && m_adc.SetGain(kYUVStartSetting, channel) >= 0);

    const eDest_tag dest = GetDestBasedOnDevice();
    for (const Channel& channel : {kLuma, kPb, kPr}) {
        Probe probe(m_adc, dest, channel);
        printf("\r\n\r\nAutomatic %s offset calibration...\r\n", channel.label);
        const int offset = YUVCalOffset(probe, channel.number == kLuma.number ? kBlackLevel : kMidLevel);
        m_yuv.offsets[channel.number] = offset;
        LogYUVResult(probe, "OFFSET", offset);
    }
}

void ADCal::YUVCalStepTwo()
{
    const eDest_tag dest = GetDestBasedOnDevice();
    for (const Channel& channel : {kLuma, kPb, kPr}) {
        Probe probe(m_adc, dest, channel);
        printf("\r\n\r\nAutomatic %s full scale gain calibration...\r\n", channel.label);
        const bool luma = channel.number == kLuma.number;
        const int gain = YUVCalGain(probe, luma ? kPeakLumaLevel : kPeakChromaLevel);
        (luma ? m_yuv.gains : m_fullScaleGains)[channel.number] = gain;
        LogYUVResult(probe, "Full Scale Gain", gain);
    }
}

void ADCal::YUVCalStepThree()
{
    const eDest_tag dest = GetDestBasedOnDevice();
    for (const Channel& channel : {kPb, kPr}) {
        Probe probe(m_adc, dest, channel);
        printf("\r\n\r\nAutomatic %s black level gain calibration...\r\n", channel.label);
        const int blackLevelGain = YUVCalGain(probe, kBlackLevel);
        const auto gain = static_cast<int>((int64_t{m_fullScaleGains[channel.number]} + blackLevelGain + 1) / 2);
        probe.WriteGain(gain);
        m_yuv.gains[channel.number] = gain;
        LogYUVResult(probe, "Gain", gain);
    }
}

int ADCal::GetAnAverageOfVidInReads(uint16_t offset, int channel, float& average)
{
    constexpr int kReads = 6;

    FirstFailure result;
    result.Note(m_adc.SetOffset(offset, channel));
    TimeDelay_ms(kFieldTimeMs);

    const eDest_tag dest = GetDestBasedOnDevice();
    int sum = 0;
    for (int i = 0; i < kReads; ++i) {
        TimeDelay_ms(kFieldTimeMs);
        uint16_t value = 0;
        result.Note(GetFPGA()->GetColorAverage(dest, &value, channel));
        sum += value;
    }
    average = static_cast<float>(sum) / kReads;
    return result.Status();
}
