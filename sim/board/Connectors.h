#pragma once

#include "sim/Machine.h"
#include "sim/board/Wiring.h"

#include <optional>

namespace sim {

enum class Sink { Hdcp, Plain, None };

/// What is plugged into the unit (`plug`, `unplug`, `sink`). It stays plugged in over a power cut.
class Connectors {
public:
    Connectors(Machine& machine, VMutex& boardMutex);

    std::optional<Source> SourceOnInput(int input) const;
    Sink ProgramSink() const { return m_sinks[0]; }
    Sink PreviewSink() const { return m_sinks[1]; }

private:
    void Plug(BenchRequest& request);
    void Unplug(BenchRequest& request);
    void SetSink(BenchRequest& request);
    void CheckCanCarry(int input, const Source& source) const;
    void Save() const;
    void Restore(const Bench& bench) const;

    const Options& m_options;
    std::string m_statePath;
    std::array<std::optional<Source>, kSdiInput> m_sources;
    std::array<Sink, 2> m_sinks = {Sink::Hdcp, Sink::Hdcp};
};

constexpr bool IsDvi(SignalKind kind)
{
    return kind == SignalKind::Dvi || kind == SignalKind::DviHdcp;
}

constexpr bool IsAnalog(SignalKind kind)
{
    return !IsDvi(kind) && kind != SignalKind::Sdi;
}

/// The standard-definition kinds, which a video decoder can take.
constexpr bool IsDecodable(SignalKind kind)
{
    return kind == SignalKind::Cvbs || kind == SignalKind::Yc || kind == SignalKind::Ypbpr;
}

bool IsNtsc(const tag_vidf& format);
bool IsPal(const tag_vidf& format);

} // namespace sim
