#pragma once

#include "common/VideoTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class AD9984;
class Command;

/// The offset and gain corrections of one analog path's converter: a set for RGB and one for YUV, each with its file.
/// Callers hold the command lock.
///
/// Calibrating needs the reference signal on input 1, routed through the path. It changes the values in memory and in
/// the converter, but not the file. When it fails (eERR_FAILED) the channels that were done keep their new values, and
/// the others their old ones. Whatever its outcome, it gives back what it took for its work: the path's route and
/// filter. A calibration that fails also gives the converter back the values that it held, but for those that the
/// search found; one that succeeds leaves what it found there, and the next YUV step starts from it. A converter that
/// a bus fault kept from taking its values back owes them until `GiveBackOwedValues()`, the next load or the next
/// calibration succeeds in writing them. So with a decoder's route that the path could not take back: it is owed until
/// it is given back, or the path is routed for another input.
class ADCal {
public:
    // The video levels of the reference signals, in 10 bits.
    static constexpr int kBlackLevel = 64;
    static constexpr int kMidLevel = 512;
    static constexpr int kPeakLumaLevel = 940;
    static constexpr int kPeakChromaLevel = 960;

    /// Reads the files; a missing or damaged one gives the defaults.
    explicit ADCal(ePath_tag path);

    // Write the values to the converter.
    int LoadRGBCalibration();
    int LoadYUVCalibration();

    /// Gives the path the route and the converter the values that they are owed, if any.
    int GiveBackOwedValues();

    int RGBcalibrate(bool secondFilterPath);

    /// Step 1 finds the offsets, on black. Step 2 finds the gains at full scale, and step 3 averages the chroma gains
    /// with those at the other end of the scale.
    int YUVcalibrate(int step, bool secondFilterPath);

    int RGBsave() const;
    int YUVsave() const;

    // The defaults, in memory only.
    int RGBreset();
    int YUVreset();

    int RGBprint(Command* cmd) const;
    int YUVprint(Command* cmd) const;

    /// The destination on which input 1 is booked through this path; A when there is none.
    eDest_tag GetDestBasedOnDevice() const;

    /// The mean of six colour averages with that offset.
    int GetAnAverageOfVidInReads(uint16_t offset, int channel, float& average);

    // Have the program output's flat field give a reference signal.
    static int SetFlatFieldTestPattern();
    static int SetFlatFieldTestPatternForMidpoint();
    static int SetFlatFieldTestPatternForGain();

    /// One set of corrections, by converter channel.
    struct Values {
        std::array<int, 3> offsets;
        std::array<int, 3> gains;
    };

private:
    /// What a calibration takes from its path for its work, as it was.
    struct Loan {
        bool taken = false;
        eRoute_tag route = eRoute_tag::ADC;
        bool secondFilterPath = false;
        Values converter{};
        Values stored{}; ///< of the kind calibrated
    };

    void LoadRGBCalValuesFromFile();
    void LoadYUVCalValuesFromFile();
    int WriteToConverter(const Values& values);
    int ReadConverter(Values& values);
    int GiveBackOwedRoute();
    int TakePath(bool secondFilterPath, const Values& stored, Loan& loan);
    int GiveBack(const Loan& loan, int status, const Values& stored);
    int Search(void (ADCal::*search)());

    // The searches (ADCalSearch.cpp). They throw when they fail.
    void RGBCalChannels();
    void YUVCalStepOne();
    void YUVCalStepTwo();
    void YUVCalStepThree();

    const ePath_tag m_path;
    AD9984& m_adc;
    const std::string m_rgbFile;
    const std::string m_yuvFile;
    Values m_rgb{};
    Values m_yuv{};
    std::array<int, 3> m_fullScaleGains{}; ///< from YUV step 2, for step 3
    std::optional<Values> m_owed;          ///< what the converter did not take
    std::optional<eRoute_tag> m_owedRoute; ///< what the path did not take back
};

/// Any path but A gives that of path B.
ADCal* GetADCal(ePath_tag path);

/// For the commands, which number the paths 1 and 2. Null for another number.
ADCal* GetADCal(int device);

/// `GiveBackOwedValues()` of the paths that have been calibrated or routed. Callers hold the command lock.
int GiveBackOwedCalibrations();
