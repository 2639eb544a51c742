/*
 * Supplies repeatable random choices: the same seed and stream give the same sequence.
 */
#include "support/Random.h"

#include <cstdlib>

namespace {

std::mt19937 SeededEngine(unsigned stream)
{
    const char* chosen = getenv("MXR_SEED");
    // Both numbers enter the seed, so each stream has its own sequence under one MXR_SEED. Text
    // that is no number makes stoul throw.
    std::seed_seq seed = {chosen ? static_cast<unsigned>(std::stoul(chosen)) : 1U, stream};
    return std::mt19937(seed);
}

} // namespace

Random::Random(unsigned stream) : m_engine(SeededEngine(stream))
{
}

std::string StepsOfTheRun(const std::vector<std::string>& steps)
{
    std::string run;
    for (const std::string& step : steps)
        run += step + '\n';
    return run;
}

std::string Random::Bytes(size_t count, std::string_view excluded)
{
    std::string bytes;
    while (bytes.size() < count) {
        // Excluded bytes are drawn again, so at least one value must remain allowed or the loop
        // never ends.
        if (const auto byte = static_cast<char>(m_engine()); excluded.find(byte) == std::string_view::npos)
            bytes += byte;
    }
    return bytes;
}
