#pragma once

#include "sim/Bench.h"
#include "sim/board/Wiring.h"
#include "sim/chips/VxpMessage.h"

#include "common/VideoTypes.h"

#include <functional>
#include <map>
#include <optional>

namespace sim {

/// A video processor's main code: it keeps the settings that it is sent, and what they make of its two layers.
class VxpPicture {
public:
    struct Window {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    /// Layer n shows port n, and layer 0 lies on top. Fades end at once.
    struct Layer {
        tag_eVXPImageSelect select = tag_eVXPImageSelect::Live;
        std::optional<Window> window; ///< the whole output until one is set
        bool fadedUp = true;
        int frozenInput = 0; ///< what was on the port when the layer froze
    };

    /// `inputOnPort` tells which of the unit's inputs reaches a port.
    explicit VxpPicture(std::function<int(int port)> inputOnPort) : m_inputOnPort(std::move(inputOnPort)) {}

    /// Forgets everything that it was sent, the output timing too, as a processor that boots again does.
    void Reset();
    VxpMessage Run(const VxpMessage& command);

    const std::array<Layer, 2>& Layers() const { return m_layers; }
    const tag_vidf& OutputTiming() const { return m_outputTiming; }

    /// A line for each setting, with the parameters that it was last given.
    Lines Settings() const;

private:
    using Words = std::span<const uint16_t>;

    void Record(const std::string& scope, const char* name, Words words);
    bool SetOutputContent(Words words);
    void SelectImage(int layer, uint16_t select);
    bool SetOutputTiming(const VxpMessage& command);
    bool SetUpFade(Words words);
    void StartFades(Words words);

    const std::function<int(int)> m_inputOnPort;
    std::map<std::string, std::string> m_settings;
    std::array<Layer, 2> m_layers;
    std::array<bool, 2> m_nextFadeIsUp{true, true};
    tag_vidf m_outputTiming{};
};

} // namespace sim
