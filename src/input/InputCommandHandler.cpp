/*
 * Sorts a command into query, list request or action, sends one reply for it, and gives the
 * concrete handlers their helpers. A handler's step reaches the hardware side through RunStep(),
 * once for each destination that Dests() gives.
 */
#include "input/InputCommandHandler.h"

#include "inputvideo/ResourceManager.h"
#include "util/Text.h"

namespace {

// Longest text that ReplyFields() sends; anything after the 127th character is cut off without an
// error.
constexpr int kMaxFieldsLength = 127;

} // namespace

int InputCommandHandler::HandleCommand(Command* cmd)
{
    if (cmd->IsQuery())
        return Query(cmd);
    if (cmd->IsListRequest())
        return List(cmd);
    return cmd->Reply(Act(*cmd));
}

std::vector<eDest_tag> InputCommandHandler::Dests() const
{
    std::vector<eDest_tag> dests = GetResourceManager()->GetDestsByAdjustOn(InputNum());
    if (dests.empty())
        dests.push_back(eDest_tag::Undefined);
    return dests;
}

bool InputCommandHandler::Meets(Needs needs) const
{
    // Both needs can be set together, and then both must hold. The first destination alone
    // decides, even if a step later runs for two.
    if (needs.adc && (UsesDecoder() || !IsAnalog()))
        return false;
    return !needs.native || Settings().InputFillMode == eInputFillMode::Native;
}

int InputCommandHandler::RunStep(const Step& step, eDest_tag dest) const
{
    // The input has one video object, but its two sides can differ in signal type and colour space.
    m_input->UpdateInputVideoType(dest);
    return step(dest);
}

int InputCommandHandler::ForAllDests(const Step& step) const
{
    // A failure does not end the loop: if the first of two destinations fails, the second still
    // gets the step, and the first one's status is returned.
    FirstFailure result;
    for (const eDest_tag dest : Dests())
        result.Note(RunStep(step, dest));
    return result.Status();
}

int InputCommandHandler::UntilFailure(const Step& step) const
{
    // Destinations after the failing one stay untouched, while earlier ones keep what the step did
    // to them.
    for (const eDest_tag dest : Dests()) {
        if (const int status = RunStep(step, dest); status < 0)
            return status;
    }
    return eSUCCESS;
}

int InputCommandHandler::ReplyFields(Command* cmd, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string fields = StringVPrintf(format, arguments);
    va_end(arguments);
    // The finished text goes in as an argument, so a percent sign in it is not taken for a
    // conversion.
    return cmd->Reply(eSUCCESS, "%.*s", kMaxFieldsLength, fields.c_str());
}

int InputCommandHandler::ReplyChoices(Command* cmd, std::initializer_list<Choice> choices) const
{
    for (const Choice& choice : choices) {
        if (choice.offered && InputNum() != kLogoInput)
            cmd->SendListLine(choice.number, choice.text);
    }
    return cmd->Reply(eSUCCESS);
}
