#pragma once

// The handlers of the per-input commands, by subject. Every kind of input gets them all.

#include "input/InputCommandHandler.h"

#include <memory>

void AddPictureHandlers(Input& input);
void AddSizingHandlers(Input& input);
void AddFormatHandlers(Input& input);
void AddConfigHandlers(Input& input);

template <typename Handler>
void AddHandler(Input& input, int id)
{
    input.SetCommandHandler(id, std::make_unique<Handler>(&input));
}
