#pragma once

#include "cmd/CommandHandler.h"

#include <map>
#include <memory>

class Output;

/// Serves one command for one output.
class OutputCommandHandler : public CommandHandler {
public:
    explicit OutputCommandHandler(Output* output) : m_output(output) {}

protected:
    Output* m_output;
};

/// The handlers of all the commands that an output serves, by command id.
std::map<int, std::unique_ptr<OutputCommandHandler>> CreateOutputHandlers(Output* output);
