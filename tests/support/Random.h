#pragma once

#include <iterator>
#include <random>
#include <string>
#include <vector>

/// Choices that are the same on every run and every machine. To explore further, set MXR_SEED to another number.
class Random {
public:
    /// Generators that run side by side differ in their stream.
    explicit Random(unsigned stream = 0);

    /// Both ends included.
    int Between(int first, int last) { return first + static_cast<int>(Below(last - first + 1)); }
    size_t Below(size_t limit) { return m_engine() % limit; }
    double Fraction() { return static_cast<double>(m_engine()) / std::mt19937::max(); }
    bool OneIn(size_t count) { return Below(count) == 0; }

    template <typename Choices>
    const auto& Pick(const Choices& choices)
    {
        return choices[Below(std::size(choices))];
    }

    std::string Bytes(size_t count, std::string_view excluded = {});

private:
    std::mt19937 m_engine;
};

/// The steps of a random run, a line each, for the report of its failure.
std::string StepsOfTheRun(const std::vector<std::string>& steps);
