#pragma once

#include <memory>

class Input;

enum class eInputKind { DviI = 0, Sdi = 1, Analog = 4, Logo = 5 };

class InputFactory {
public:
    /// The input with all its command handlers, which are the same for every kind. Null for a kind outside 0-5.
    static std::unique_ptr<Input> CreateInput(eInputKind kind, int number);
};
