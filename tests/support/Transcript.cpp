#include "support/Transcript.h"

#include "util/Text.h"

void ExpectReplies(Unit& unit, std::initializer_list<Exchange> exchanges)
{
    for (const Exchange& exchange : exchanges)
        EXPECT_EQ(unit.Ask(exchange.line), exchange.reply + '\n') << exchange.line;
}

int ReadRegister(Unit& unit, int address)
{
    const std::string reply = unit.Ok(StringPrintf("FRR -r %X", address));
    return std::stoi(reply.substr(reply.find(':') + 1), nullptr, 16);
}

std::string Picture(Unit& unit, const std::string& output)
{
    return unit.Bench("output " + output).front();
}

void PutOnAir(Unit& unit, int input)
{
    unit.Ok("ISEL -i " + std::to_string(input));
    unit.Ok("TAKE");
}
