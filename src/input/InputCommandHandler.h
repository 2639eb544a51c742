#pragma once

#include "cmd/Command.h"
#include "cmd/CommandHandler.h"
#include "input/Input.h"

#include <functional>
#include <initializer_list>
#include <vector>

/// Serves one command of one input. It acts on the destinations on which the input is being adjusted or, when the input
/// is not shown, on its stored values (eDest_tag::Undefined).
class InputCommandHandler : public CommandHandler {
public:
    explicit InputCommandHandler(Input* input) : m_input(input) {}

    int HandleCommand(Command* cmd) override;

protected:
    /// What a setting needs of the input; without it the answer is eERR_NOT_APPLICABLE.
    struct Needs {
        bool adc = false;    ///< an analog signal that does not go through the decoder
        bool native = false; ///< the fill mode Native
    };

    /// A line of the answer to --list.
    struct Choice {
        int number;
        const char* text;
        bool offered = true;
    };

    using Step = std::function<int(eDest_tag)>;

    /// Does what the command is for, and returns the status to answer.
    virtual int Act(const Command& cmd) = 0;

    // Each sends the whole reply. A command without that form acts instead.
    virtual int Query(Command* cmd) { return cmd->Reply(Act(*cmd)); }
    virtual int List(Command* cmd) { return cmd->Reply(Act(*cmd)); }

    int InputNum() const { return m_input->GetInputNum(); }

    /// Never empty: an input that is not shown has the undefined destination.
    std::vector<eDest_tag> Dests() const;

    /// Queries, ranges and tests go by the first destination.
    eDest_tag FirstDest() const { return Dests().front(); }
    tag_sInputSettings Settings() const { return m_input->GetDestSettings(FirstDest()); }
    bool IsAnalog() const { return m_input->IsAnalog(Settings().Type); }
    bool UsesDecoder() const { return m_input->IsAnalogThruDecoder(m_input->GetIRes(FirstDest()), Settings().Type); }
    bool Meets(Needs needs) const;

    // Run a step for each destination, and return its first failure.
    int ForAllDests(const Step& step) const;
    int UntilFailure(const Step& step) const;

    /// The whole reply to a query.
    static int ReplyFields(Command* cmd, const char* format, ...) PRINTF_FORMAT(2, 3);

    /// The whole reply to --list. The logo input has no choices.
    int ReplyChoices(Command* cmd, std::initializer_list<Choice> choices) const;

    Input* const m_input;

private:
    int RunStep(const Step& step, eDest_tag dest) const;
};
