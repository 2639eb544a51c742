/*
 * Builds the status word afresh on each read from the connectors, the model options and the
 * blanking register, so nothing needs updating when a plug changes. The link test is started by a
 * write and leaves its outcome in two plain result registers outside the attached range. That
 * outcome depends on the model and the EDID fault, not on what is plugged in.
 */
#include "sim/board/HdcpBlock.h"

namespace sim {

namespace {

// Each connector has two bits of the status word: connected, and above that HDCP.
constexpr uint16_t kStatus = 0x0318;
constexpr int kProgramShift = 0;
constexpr int kPreviewShift = 2;
// One shift per DVI input, in input order. The gap leaves room for the mute bit at 8.
constexpr int kInputShift[] = {4, 6, 12, 14};
constexpr uint16_t kMuted = 1 << 8;

constexpr uint16_t kProgramBlanking = 0x0C20;
constexpr uint16_t kProgramBlanking3G = 0x18AC;
constexpr uint16_t kBlank = 1;

constexpr uint16_t kLinkTest = 0x031A;
constexpr uint16_t kStartTest = 1;
constexpr uint16_t kClearTest = 2;

constexpr uint16_t kFirstResult = 0x031C;
constexpr uint16_t kReceiversAB = 0x0003;
constexpr uint16_t kEdidsABAndAnalog = 0x0F0C;
constexpr uint16_t kProgramTransmitter = 1 << 4;
constexpr uint16_t kPreviewTransmitter = 1 << 5;

constexpr uint16_t kSecondResult = 0x032C;
constexpr uint16_t kReceiversCD = 0x0003;
constexpr uint16_t kEdidsCD = 0x000C;

int ConnectorBits(bool connected, bool hdcp)
{
    // An HDCP connector gives 3, a plain one 1 and an absent one 0, whatever `hdcp` says.
    return connected ? 1 | hdcp << 1 : 0;
}

int SinkBits(Sink sink)
{
    return ConnectorBits(sink != Sink::None, sink == Sink::Hdcp);
}

} // namespace

HdcpBlock::HdcpBlock(const Machine& machine, Registers& registers, const Connectors& connectors)
    : m_machine(machine), m_registers(registers), m_connectors(connectors)
{
    registers.Attach(kStatus, kLinkTest, *this);
}

uint16_t HdcpBlock::Read(uint16_t address, uint16_t stored)
{
    return address == kStatus ? Status() : stored;
}

void HdcpBlock::Write(uint16_t address, uint16_t value)
{
    if (address == kLinkTest && value == kStartTest) {
        RunLinkTest();
    } else if (address == kLinkTest && value == kClearTest) {
        m_registers.Store(kFirstResult, 0);
        m_registers.Store(kSecondResult, 0);
    }
}

uint16_t HdcpBlock::Status() const
{
    // An HDCP program sink, a plain preview sink on a mezzanine and DVI with HDCP on the first DVI
    // input give 0x3 | 0x4 | 0x30 = 0x37.
    uint16_t status = SinkBits(m_connectors.ProgramSink()) << kProgramShift;
    if (m_machine.options.HasMezzanine())
        status |= SinkBits(m_connectors.PreviewSink()) << kPreviewShift;

    for (int input = kFirstDviInput; input <= kLastDviInput; ++input) {
        if (const std::optional<Source> source = m_connectors.SourceOnInput(input)) {
            // A source that is not DVI counts as unconnected here, although something is plugged
            // in.
            status |= ConnectorBits(IsDvi(source->kind), source->kind == SignalKind::DviHdcp)
                      << kInputShift[input - kFirstDviInput];
        }
    }
    // The 3G board blanks through another register. The whole word must equal kBlank; a set bit
    // among others is not enough.
    if (m_registers.Stored(m_machine.options.board3G ? kProgramBlanking3G : kProgramBlanking) == kBlank)
        status |= kMuted;
    return status;
}

void HdcpBlock::RunLinkTest()
{
    const Options& options = m_machine.options;
    const bool edidsAnswer = !m_machine.faults.IsOn(Fault::Edid);
    // With a mezzanine and answering EDIDs this is 0x0F3F; the EDID fault leaves 0x0033. Receivers
    // C and D are reported for the large model only, but their EDIDs for both.
    m_registers.Store(kFirstResult, kReceiversAB | kProgramTransmitter | (edidsAnswer ? kEdidsABAndAnalog : 0) |
                                        (options.HasMezzanine() ? kPreviewTransmitter : 0));
    m_registers.Store(kSecondResult, (options.IsLarge() ? kReceiversCD : 0) | (edidsAnswer ? kEdidsCD : 0));
}

} // namespace sim
