#pragma once

#include "sim/board/Connectors.h"
#include "sim/board/Registers.h"

namespace sim {

/// The analog multiplexer, the crosspoint and the sync detectors: which signal gets where, given the routing registers.
class Routing : public RegisterBlock {
public:
    /// A signal as it arrives at a destination.
    struct Signal {
        tag_vidf format;
        int samplesPerLine; ///< the format's own total, unless an ADC samples it
    };

    Routing(Registers& registers, const Connectors& connectors);

    void AttachConverter(int path, const ConverterPins& converter) { m_converters.at(path) = &converter; }
    void AttachProcessor(int processor, const ProcessorPins& pins) { m_processors.at(processor) = &pins; }

    int InputOnPath(int path) const;
    int Crosspoint(int destination) const;
    int InputOnDestination(int destination) const;

    /// Nothing when there is no source, or when the route cannot carry it.
    std::optional<Signal> SignalOnDestination(int destination) const;

    tag_vidf ProcessorOutput(int processor) const;

    uint16_t Read(uint16_t address, uint16_t stored) override;

private:
    int PathField(uint16_t address, int path) const;
    std::optional<Signal> SignalOnPath(int path, eRoute_tag route) const;
    uint16_t SyncBits() const;
    uint16_t AnalogStandard(int path) const;
    uint16_t DecoderType(int destination) const;

    const Registers& m_registers;
    const Connectors& m_connectors;
    std::array<const ConverterPins*, 2> m_converters{};
    std::array<const ProcessorPins*, 2> m_processors{};
};

} // namespace sim
