#pragma once

#include "common/CmdLUTBase.h"
#include "output/Output.h"
#include "util/GenericMUTEX.h"

#include <cstdint>
#include <memory>

/// Names an output to the geometry getters. Not the output's number, which is 3 for the preview.
enum class eOutputKey { Program = 1, Preview = 2 };

/// Owns the outputs and hands each output command to the one that its option -o names.
class OutputManager : public CmdLUTBase {
public:
    OutputManager();

    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override;
    int GetEndNum() const override;

    /// kProgramOutput, or kPreviewOutput with the preview mezzanine; null otherwise.
    Output* GetOutput(int number) const;

    int FactoryReset(); ///< 0, or the first file that could not be restored

    /// Output::GiveBackOwedSteps() of each output, up to the first that fails.
    int GiveBackOwedSteps();
    /// Every output has taken every step of its set-up.
    bool IsSetUp() const;

    // For an output that is not fitted or has no format yet these answer eERR_FAILED and store nothing.
    int GetOutputActives(eOutputKey key, uint16_t* width, uint16_t* height) const;
    int GetOutputAR(eOutputKey key, float* aspect) const;
    int GetOutputVFreq(eOutputKey key, float* fieldRate) const;
    int GetOutputPixelClock(eOutputKey key, float* clockMHz) const;

    /// Active size and aspect ratio in one; zeros where the getters above fail.
    OutputGeometry GetGeometry(eOutputKey key) const;

    /// How many frames of the program output a fade of that length lasts.
    uint16_t SecondsToFrames(float seconds) const;

private:
    Output* Find(eOutputKey key) const;
    int HandleOSDISTAT(Command* cmd);

    std::unique_ptr<Output> m_program;
    std::unique_ptr<Output> m_preview;
    GenericMUTEX m_mutex{"OutputManager"};
};

OutputManager* GetOutputManager();
