/*
 * Run is the single way in for commands: four codes change the layers or the output timing through
 * their own handlers, and the rest are only checked against a table and recorded. Accepted
 * settings end up as text in m_settings, keyed by scope and name, which Settings turns into lines.
 * A fade takes two commands: the set-up stores a direction for the layer, and the start applies
 * it. Reset puts all of this back to its initial state.
 */
#include "sim/chips/VxpPicture.h"

#include "util/Text.h"

#include <algorithm>

namespace sim {

namespace {

// The commands that do more than to be recorded
constexpr uint16_t kFadeSetup = 0x118;
constexpr uint16_t kOutputContent = 0x11D;
constexpr uint16_t kFadeStart = 0x11F;
constexpr uint16_t kOutputTiming = 0xF00;

enum class Kind {
    Port, ///< a setting with the port in the top bit of its first word
    Chip, ///< a setting of the whole processor
    Query,
};

// A plain command with any other word count than the one listed gets a Nack and changes nothing.
// Queries have no name because they are never recorded.
struct PlainCommand {
    uint16_t code;
    size_t wordCount;
    Kind kind;
    const char* name = "";
};

constexpr PlainCommand kPlainCommands[] = {
    {0x101, 4, Kind::Port, "clean-aperture"},
    {0x107, 1, Kind::Port, "noise-reduction"},
    {0x108, 2, Kind::Port, "detail"},
    {0x10D, 9, Kind::Port, "picture-level"},
    {0x10F, 1, Kind::Port, "auto-config"},
    {0x110, 10, Kind::Port, "color-matrix"},
    {0x11A, 1, Kind::Port, "aspect-mode"},
    {0x122, 1, Kind::Port, "auto-center"},
    {0x400, 3, Kind::Port, "black-removal"},
    {0x40C, 3, Kind::Port, "measure-point"},
    {0x40F, 2, Kind::Port, "deinterlacer"},
    {0x410, 1, Kind::Port, "pull-down"},
    {0x411, 1, Kind::Port, "input-port"},
    {0x419, 2, Kind::Port, "field-detect"},
    {0x517, 14, Kind::Port, "timing"},
    {0x626, 2, Kind::Port, "measure"},
    {0x114, 1, Kind::Chip, "resolution-index"},
    {0x505, 3, Kind::Chip, "memory-depth"},
    {0x515, 1, Kind::Chip, "latency"},
    {0x51D, 8, Kind::Chip, "genlock"},
    {0xA0C, 11, Kind::Chip, "text"},
    {0x203, 1, Kind::Query},
    {0x20F, 1, Kind::Query},
    {0x51B, 2, Kind::Query},
    {0x60C, 1, Kind::Query},
    {0x60F, 1, Kind::Query},
    {0x62B, 1, Kind::Query},
    {0x62D, 1, Kind::Query},
    {0x630, 1, Kind::Query},
};

// A first word of 0x8003 addresses port 1 and is recorded as 3.
constexpr uint16_t kPortBit = 1 << 15;
constexpr size_t kAnswerWords = 4;

// The first word of kOutputContent says which parameters follow. Those of layer 1 lie kLayerStride further.
constexpr int kImageSelect = 0x01;
constexpr int kImageWindow = 0x03;
constexpr int kImageBorder = 0x08;
constexpr int kBackground = 0x11;
// So the select parameter is 0x01 for layer 0 and 0x29 for layer 1, and the window is 0x03 and
// 0x2B.
constexpr int kLayerStride = 0x28;

constexpr uint16_t kFadeDown = 1;
constexpr uint16_t kStartFade = 2;

std::string LayerScope(int layer)
{
    return StringPrintf("layer %d", layer);
}

// The words carry the size first and the position after it, the reverse of Window's order. The
// position is signed, so a word of 0xFFF6 puts the window at -10, partly off the output; the size
// is unsigned.
VxpPicture::Window WindowOf(std::span<const uint16_t> words)
{
    return {static_cast<int16_t>(words[2]), static_cast<int16_t>(words[3]), words[0], words[1]};
}

} // namespace

void VxpPicture::Reset()
{
    m_settings.clear();
    m_layers = {};
    // A start command that no set-up came before therefore fades up.
    m_nextFadeIsUp.fill(true);
    m_outputTiming = {};
}

VxpMessage VxpPicture::Run(const VxpMessage& command)
{
    std::vector<uint16_t> words = command.words;
    switch (command.code) {
    case kOutputContent:
        return command.AckIf(SetOutputContent(words));
    case kOutputTiming:
        return command.AckIf(SetOutputTiming(command));
    case kFadeSetup:
        return command.AckIf(words.size() == 6 && SetUpFade(words));
    // Three words are required, but StartFades reads only the first two, one for each layer.
    case kFadeStart:
        if (words.size() == 3)
            StartFades(words);
        return command.AckIf(words.size() == 3);
    }

    const auto* plain = std::find_if(std::begin(kPlainCommands), std::end(kPlainCommands),
                                     [&command](const PlainCommand& each) { return each.code == command.code; });
    if (plain == std::end(kPlainCommands) || words.size() != plain->wordCount)
        return command.Nack();
    // Answered before anything is recorded, so a query leaves no line in Settings.
    if (plain->kind == Kind::Query)
        return command.Answer(std::vector<uint16_t>(kAnswerWords));

    std::string scope = "chip";
    if (plain->kind == Kind::Port) {
        scope = words[0] & kPortBit ? "port 1" : "port 0";
        // The port is already in the scope; without the bit, equal settings on both ports are
        // recorded with equal numbers.
        words[0] &= ~kPortBit;
    }
    Record(scope, plain->name, words);
    return command.Ack();
}

bool VxpPicture::SetOutputContent(Words words)
{
    // For example, 0x2B lies above the stride of 0x28, so it is layer 1 with parameter 0x03, its
    // window.
    const int layer = words[0] > kLayerStride ? 1 : 0;
    const int parameter = words[0] - layer * kLayerStride;
    const Words values = words.subspan(1);

    // Compares the whole word and not the parameter, since the background belongs to the output.
    // 0x39, which would be a background of layer 1, matches no branch and is refused.
    if (words[0] == kBackground && values.size() == 3) {
        Record("output", "background", values);
    } else if (parameter == kImageSelect && (values.size() == 1 || values.size() == 8)) {
        SelectImage(layer, values[0]);
        // The long form sets the window too: the offset is 2, so values[2] to values[5] are its
        // size and position. The other values are only recorded.
        if (values.size() > 1)
            m_layers[layer].window = WindowOf(values.subspan(kImageWindow - kImageSelect));
        Record(LayerScope(layer), "select", values);
    } else if (parameter == kImageWindow && values.size() == 4) {
        m_layers[layer].window = WindowOf(values);
        Record(LayerScope(layer), "window", values);
    } else if (parameter == kImageBorder && values.size() == 5) {
        Record(LayerScope(layer), "border", values);
    } else {
        return false;
    }
    return true;
}

void VxpPicture::SelectImage(int layer, uint16_t select)
{
    // Must look at the old selection before it is overwritten. A second Frozen in a row keeps the
    // input that was held first, even if another one has reached the port since.
    if (m_layers[layer].select != tag_eVXPImageSelect::Frozen)
        m_layers[layer].frozenInput = m_inputOnPort(layer);
    m_layers[layer].select = static_cast<tag_eVXPImageSelect>(select);
}

/// The timing comes in two commands, of which the first has the raster.
bool VxpPicture::SetOutputTiming(const VxpMessage& command)
{
    const Words words = command.words;
    if (words.size() == 11)
        Record("output", "timing-rest", words);
    // The shorter command is accepted but leaves m_outputTiming alone; any length other than 11 or
    // 16 is refused.
    if (words.size() != 16)
        return words.size() == 11;
    Record("output", "timing", words);

    const double clock = command.LongAt(2);
    tag_vidf& timing = m_outputTiming;
    timing.fPixelClock = static_cast<float>(clock / 1e6);
    timing.usiHorTotalPixels = words[4];
    timing.usiHorActivePixels = words[5];
    timing.usiVertTotalLines = words[6];
    timing.usiVertActiveLines = words[7];
    timing.usiHorFrPorchPixels = words[8];
    // The words give positions counted from the end of the active part, so the sync width is a
    // difference: a sync from 88 to 132 is 44 pixels wide. The lines work in the same way.
    timing.usiHorSyncPixels = words[9] - words[8];
    timing.usiVertFrPorchLines = words[10];
    timing.usiVertSyncLines = words[11] - words[10];
    timing.cInterlaced = kScanProgressive;

    // A total of zero counts as one, which avoids a division by zero. With a clock of 148500000,
    // 2200 pixels and 1125 lines this gives 67500 lines and 60 frames a second. The frame rate
    // uses the line frequency before its fraction is cut off.
    const double lineFrequency = clock / std::max<int>(timing.usiHorTotalPixels, 1);
    timing.uliHorFreq = static_cast<uint32_t>(lineFrequency);
    timing.uliVertFreq = static_cast<float>(lineFrequency / std::max<int>(timing.usiVertTotalLines, 1));
    return true;
}

bool VxpPicture::SetUpFade(Words words)
{
    constexpr size_t kTextLayer = 2;

    // The high byte is the layer and the lowest bit the direction: 0x0101 prepares layer 1 to fade
    // down. Nothing visible changes until StartFades.
    const size_t layer = words[0] >> 8;
    if (layer > kTextLayer)
        return false;
    const std::array<uint16_t, 2> fade{static_cast<uint16_t>(words[0] & kFadeDown), words[1]};
    // The text layer has no entry in m_layers, so its fade is recorded and otherwise without
    // effect.
    if (layer < m_layers.size())
        m_nextFadeIsUp[layer] = fade[0] != kFadeDown;
    Record(LayerScope(static_cast<int>(layer)), "fade", fade);
    return true;
}

void VxpPicture::StartFades(Words words)
{
    for (size_t layer = 0; layer < m_layers.size(); ++layer) {
        // Any other value leaves the layer as it is. The direction is not used up, so another
        // start without a new set-up repeats it.
        if (words[layer] == kStartFade)
            m_layers[layer].fadedUp = m_nextFadeIsUp[layer];
    }
}

void VxpPicture::Record(const std::string& scope, const char* name, Words words)
{
    std::string values;
    for (const uint16_t word : words)
        values += StringPrintf(" %d", word);
    // A repeated setting replaces its earlier value. The values start with a space, so Settings
    // can append them directly, as in "layer 1 window 1920 1080 0 0". Negative positions appear as
    // unsigned words, -10 as 65526.
    m_settings[scope + " " + name] = values;
}

Lines VxpPicture::Settings() const
{
    Lines lines;
    // The map sorts by name, so the lines do not show the order in which the commands came.
    for (const auto& [name, values] : m_settings)
        lines.push_back(name + values);
    return lines;
}

} // namespace sim
