#pragma once

#include "board/FPGA.h"
#include "sim/SimulatedUnit.h"
#include "support/BoardTest.h"

#include <map>
#include <utility>
#include <vector>

/// Addresses and values, in the order in which they were written.
using Writes = std::vector<std::pair<int, int>>;

/// A board with a probe on the FPGA bus, which records the writes and can make a register read as something else.
class FpgaFixture : public BoardTest {
protected:
    explicit FpgaFixture(sim::Model model = sim::Model::Mxr502, bool board3G = false) : BoardTest(model, board3G, 1000)
    {
        // The board keeps it, and the application's threads outlive the test.
        static Probe* const probe = new Probe;
        m_probe = probe;
        Hardware().board.Attach(0, 0x1FFF, *m_probe);
    }

    static FPGA& Fpga() { return *GetFPGA(); }

    /// What an operation writes. The bring-up is not part of it.
    template <typename Operation>
    Writes WritesOf(Operation operation)
    {
        Fpga();
        TakeWrites();
        operation();
        return TakeWrites();
    }

    Writes TakeWrites()
    {
        const VLock lock(Hardware().board.Mutex());
        return std::exchange(m_probe->writes, {});
    }

    int Stored(uint16_t address)
    {
        const VLock lock(Hardware().board.Mutex());
        return Hardware().board.Stored(address);
    }

    int ReadsOf(uint16_t address)
    {
        const VLock lock(Hardware().board.Mutex());
        return m_probe->reads[address];
    }

    void Force(uint16_t address, uint16_t value)
    {
        const VLock lock(Hardware().board.Mutex());
        m_probe->forced[address] = value;
    }

    void Release(uint16_t address)
    {
        const VLock lock(Hardware().board.Mutex());
        m_probe->forced.erase(address);
    }

    /// Runs on the bus, right behind every write to the register.
    void AfterWriteTo(uint16_t address, std::function<void()> action)
    {
        const VLock lock(Hardware().board.Mutex());
        m_probe->actions[address] = std::move(action);
    }

private:
    struct Probe : sim::RegisterBlock {
        uint16_t Read(uint16_t address, uint16_t stored) override
        {
            ++reads[address];
            return forced.contains(address) ? forced[address] : stored;
        }

        void Write(uint16_t address, uint16_t value) override
        {
            writes.emplace_back(address, value);
            if (actions.contains(address))
                actions[address]();
        }

        Writes writes;
        std::map<uint16_t, int> reads;
        std::map<uint16_t, uint16_t> forced;
        std::map<uint16_t, std::function<void()>> actions;
    };

    Probe* m_probe;
};

class FullBoard : public FpgaFixture {
protected:
    FullBoard() : FpgaFixture(sim::Model::Mxr502, true) {}
};

class SmallBoard : public FpgaFixture {
protected:
    SmallBoard() : FpgaFixture(sim::Model::Mxr301) {}
};
