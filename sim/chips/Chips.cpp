/*
 * Builds the video chips, wires them to the board and to each other, and adds the bench requests
 * that report on them. The handlers read their words first and then hold the board's lock while
 * they gather the answer, since the chips change under that same lock. They capture this object
 * and the board by reference, so both must stay in place while requests can arrive.
 */
#include "sim/chips/Chips.h"

namespace sim {

namespace {

/// Takes the request's one word, which names something of the main board or, second, of the mezzanine.
bool AsksForMezzanine(BenchRequest& request, const Options& options, std::string_view main, std::string_view mezzanine)
{
    const std::string_view names[] = {main, mezzanine};
    const bool asked = request.Choice(names) == 1;
    request.End();
    // The second word is valid on any model, so a missing mezzanine is refused here and callers
    // need not test for it.
    if (asked && !options.HasMezzanine())
        throw BenchError("this model has no preview board");
    return asked;
}

} // namespace

// Members are built in the order the class declares them: chips before the masters that take their
// addresses, and converters before the averages that refer to them. A chip's place in a master's
// list is its chip select, so the mezzanine's nulls keep its processor at 2, as on the main board.
Chips::Chips(Machine& machine, Board& board)
    : m_sdiReceiver(board), m_mainProcessor(machine, board, false), m_mezzanineProcessor(machine, board, true),
      m_mainMaster(board, VideoProcessor::kMainWindow, {&m_sdiReceiver, &m_sdiTransmitter, &m_mainProcessor}),
      m_mezzanineMaster(board, VideoProcessor::kMezzanineWindow, {nullptr, nullptr, &m_mezzanineProcessor}),
      m_converters{{{board, 0}, {board, 1}}},
      m_averages(machine, board, m_converters), m_decoders{{{board, 0}, {board, 1}}},
      m_view(machine.options, board, m_mainProcessor, m_mezzanineProcessor)
{
    machine.bench.Add("vxp", [this, &machine, &board](BenchRequest& request) {
        const bool mezzanine = AsksForMezzanine(request, machine.options, "main", "mezz");
        const VLock lock(board.Mutex());
        return (mezzanine ? m_mezzanineProcessor : m_mainProcessor).Report();
    });
    machine.bench.Add("output", [this, &machine, &board](BenchRequest& request) {
        const bool preview = AsksForMezzanine(request, machine.options, "program", "preview");
        const VLock lock(board.Mutex());
        return m_view.Describe(preview);
    });
    machine.bench.Add("registers", [this, &board](BenchRequest& request) {
        const int what = request.Choice({"fpga", "i2c", "sdi"});
        request.End();
        const VLock lock(board.Mutex());
        if (what == 0)
            return board.DescribeRegisters();
        if (what == 1)
            return board.DescribeI2cChips();
        Lines lines;
        // Spelling out the first pair's type lets both chips be handled as GspiChip; the name in
        // front of each line tells their registers apart.
        for (const auto& [name, chip] :
             {std::pair<const char*, const GspiChip*>("rx", &m_sdiReceiver), {"tx", &m_sdiTransmitter}}) {
            for (const std::string& line : chip->Describe())
                lines.push_back(std::string(name) + " " + line);
        }
        return lines;
    });
}

} // namespace sim
