#include "board/fs_test.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "util/SysPrint.h"

namespace {

constexpr int kChunkCount = kFSBankCount * kFSChunksPerBank;
constexpr size_t kBytesPerWord = 4;
constexpr int kMaxErrors = 10;

// Eleven steps in each pass. The very last goes beyond 100, which takes the bar away.
constexpr int kChunksPerProgressStep = kChunkCount / 10 - 1;
constexpr int kPercentPerProgressStep = 5;

int chunk_to_bank(int chunk)
{
    return chunk / kFSChunksPerBank;
}

/// The pseudo-random content of the frame store, chunk by chunk.
class TestPattern {
public:
    /// A word is stored as its low half, then its high half, each high byte first.
    void NextChunk(FSChunk& chunk)
    {
        for (size_t i = 0; i < chunk.size(); i += kBytesPerWord) {
            const uint32_t word = RSHash(m_wordNumber);
            RSHash(-m_wordNumber);
            ++m_wordNumber;

            chunk[i] = static_cast<uint8_t>(word >> 8);
            chunk[i + 1] = static_cast<uint8_t>(word);
            chunk[i + 2] = static_cast<uint8_t>(word >> 24);
            chunk[i + 3] = static_cast<uint8_t>(word >> 16);
        }
    }

private:
    /// One step of a feedback shift register, from the seed when n is 0.
    uint32_t RSHash(int n)
    {
        constexpr uint32_t kSeed = 378551;
        if (n == 0)
            m_state = kSeed;
        m_state = m_state << 1 | ((m_state >> 4 ^ m_state >> 30) & 1);
        return m_state;
    }

    uint32_t m_state = 0;
    int m_wordNumber = 0;
};

class MemoryTest {
public:
    void WritePass()
    {
        TestPattern pattern;
        FSChunk data;
        for (int chunk = 0; chunk < kChunkCount && !GivenUp(); ++chunk) {
            ShowProgress(chunk);
            pattern.NextChunk(data);
            if (GetFPGA()->WriteFSChunk(chunk % kFSChunksPerBank, data, chunk_to_bank(chunk)) != eSUCCESS) {
                DebugPrintf("ERROR: chunk=%04X failed to write\r\n", chunk % kFSChunksPerBank);
                ++m_errors;
            }
        }
    }

    void ReadPass()
    {
        TestPattern pattern;
        FSChunk expected;
        FSChunk data{};
        for (int chunk = 0; chunk < kChunkCount; ++chunk) {
            ShowProgress(chunk);
            if (GetFPGA()->ReadFSChunk(chunk % kFSChunksPerBank, data, chunk_to_bank(chunk)) != eSUCCESS) {
                DebugPrintf("ERROR: chunk=%04X failed to read\r\n", chunk % kFSChunksPerBank);
                ++m_errors;
            }
            pattern.NextChunk(expected);
            if (data != expected)
                ReportDifferences(chunk, expected, data);
            if (GivenUp())
                return;
        }
    }

    bool Passed() const { return m_errors == 0; }

private:
    bool GivenUp() const { return m_errors > kMaxErrors; }

    void ShowProgress(int chunk)
    {
        if (chunk % kChunksPerProgressStep != 0)
            return;
        GetMenuManagerIF()->SendProgressBarEvent(m_percent);
        m_percent += kPercentPerProgressStep;
    }

    void ReportDifferences(int chunk, const FSChunk& expected, const FSChunk& read)
    {
        for (size_t i = 0; i < read.size() && !GivenUp(); i += kBytesPerWord) {
            const auto low = [i](const FSChunk& data) { return data[i] << 8 | data[i + 1]; };
            const auto high = [i](const FSChunk& data) { return data[i + 2] << 8 | data[i + 3]; };
            if (low(read) == low(expected) && high(read) == high(expected))
                continue;
            DebugPrintf("ERROR: chunk=%04X subpix=%04zX  expected=%04X %04X  read=%04X %04X\r\n", chunk,
                        i / kBytesPerWord, low(expected), high(expected), low(read), high(read));
            ++m_errors;
        }
    }

    int m_errors = 0;
    int m_percent = 0;
};

int fs_test_core()
{
    GetFPGA()->SetFSDDRControl(eFSMode::CpuTransfer);
    GetMenuManagerIF()->SendProgressBarTitle("DDR Testing...");
    GetMenuManagerIF()->SendProgressBarEvent(0);

    MemoryTest test;
    test.WritePass();
    test.ReadPass();

    GetFPGA()->SetFSDDRControl(eFSMode::Playout);
    return test.Passed() ? eSUCCESS : eERR_FAILED;
}

} // namespace

int fs_test()
{
    const int status = fs_test_core();
    GetFPGA()->SetFSAccess(eFSAccess::Off, 0);
    return status;
}
