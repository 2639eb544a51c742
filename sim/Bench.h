#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Lines = std::vector<std::string>;

/// Thrown by a handler to refuse a request; the text becomes the reason.
class BenchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The words of a request behind its name, taken one by one. Each taker throws BenchError when its word is missing or
/// wrong.
class BenchRequest {
public:
    explicit BenchRequest(std::string_view arguments) : m_rest(arguments) {}

    std::string Word();
    int Integer(int min, int max);
    double Number(double min, double max);

    /// The position of the next word among `choices`.
    int Choice(std::span<const std::string_view> choices);
    int Choice(std::initializer_list<std::string_view> choices) { return Choice(std::span(choices)); }

    /// The rest of the line, verbatim.
    std::string Rest();

    /// Refuses any further word. A handler calls it before it changes anything.
    void End() const;

private:
    std::string_view m_rest;
};

/// The side door to the models: what a person at the test bench would do or look at.
class Bench {
public:
    using Handler = std::function<Lines(BenchRequest&)>;

    /// Models add their requests as they are built. Handlers run on the clients' threads, and take their own locks.
    void Add(const std::string& name, Handler handler);

    /// Carries out one request and returns its answer, or throws BenchError.
    Lines Execute(std::string_view line) const;

    /// Serves clients on a local socket (a path of the unit) from now on.
    void Serve(const std::string& unitPath) const;

private:
    std::map<std::string, Handler> m_handlers;
};

} // namespace sim
