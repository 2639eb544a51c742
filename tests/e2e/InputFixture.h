#pragma once

#include "support/Transcript.h"
#include "util/Text.h"

#include <string>
#include <vector>

/// A large unit on which a test works with the preview input, and watches what reaches its chips.
class InputFixture : public Unit502 {
protected:
    using Words = std::vector<int>;

    enum class Side { Preview, Program };

    static std::string ConfigFile(int config) { return StringPrintf("/var/mxr/xml/input/InputSettings%d.xml", config); }

    /// Plugs a source in, such as "rgb 1024x768 @60", and selects it.
    void Show(int input, const std::string& source)
    {
        Bench(StringPrintf("plug %d %s", input, source.c_str()));
        Select(input);
    }

    void Select(int input) { Ok(StringPrintf("PREVIEW -i %d", input)); }

    /// One field of the reply to a query.
    std::string Value(const std::string& command, const std::string& option)
    {
        return Field(Ok(command + " -?"), option);
    }

    bool Becomes(const std::string& command, const std::string& option, const std::string& value)
    {
        return Eventually([&] { return Value(command, option) == value; });
    }

    /// The words of the last command of that name that the main video processor got for a side's port.
    Words Vxp(const std::string& name, Side side = Side::Preview)
    {
        const bool portA = Value(side == Side::Preview ? "PREVIEW" : "PROGRAM", "-s") == "a";
        const std::string start = (portA ? "port 0 " : "port 1 ") + name + " ";
        Words words;
        for (const std::string& line : Bench("vxp main")) {
            if (!line.starts_with(start))
                continue;
            for (const std::string& word : Split(line.substr(start.size()), ' '))
                words.push_back(std::stoi(word));
        }
        return words;
    }

    /// Width, height, left and top of the part of the preview picture that is used.
    Words Aperture() { return Vxp("clean-aperture"); }

    /// Total, active and position of a line, as the video processor has them.
    Words LineTiming()
    {
        const Words timing = Vxp("timing");
        return {timing.at(6), timing.at(7), timing.at(11)};
    }

    // A register of a chip on the preview input's analog path.
    int Adc(int reg) { return I2cRegister(UsesPathA() ? 0x98 : 0x9A, reg); }
    int Decoder(int reg) { return I2cRegister(UsesPathA() ? 0x40 : 0x42, reg); }

    int AdcSamplesPerLine() { return Adc(0x01) << 4 | Adc(0x02) >> 4; }
    int AdcPhase() { return (Adc(0x04) >> 3) - 16; }

    int I2cRegister(int chip, int reg)
    {
        const std::string reply = Ok(StringPrintf("IR -a %X -r %X -c 1", chip, reg));
        return std::stoi(reply.substr(reply.find(':') + 1), nullptr, 16);
    }

private:
    bool UsesPathA() { return Value("PREVIEW", "-a") == "a"; }
};
