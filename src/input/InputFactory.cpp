/*
 * Checks that the kind is in range, then builds one input and attaches four groups of command
 * handlers to it.
 */
#include "input/InputFactory.h"

#include "input/InputHandlersGeneric.h"

std::unique_ptr<Input> InputFactory::CreateInput(eInputKind kind, int number)
{
    if (kind < eInputKind::DviI || kind > eInputKind::Logo)
        return nullptr;

    auto input = std::make_unique<Input>(number);
    AddPictureHandlers(*input);
    AddSizingHandlers(*input);
    AddFormatHandlers(*input);
    AddConfigHandlers(*input);
    return input;
}
