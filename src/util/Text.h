#pragma once

#include "common/Compiler.h"

#include <cstdarg>
#include <ios>
#include <string>
#include <string_view>
#include <vector>

std::string StringPrintf(const char* format, ...) PRINTF_FORMAT(1, 2);
std::string StringVPrintf(const char* format, va_list arguments) PRINTF_FORMAT(1, 0);

// Text from outside (a peer's line, a file, a stick) may hold any byte. A control byte in it must not reach a reply or
// a log line, where 0x04 would end the reply early and CR or LF would forge a line.

/// For a name that a reply shows: each control byte becomes '?', so the text keeps its length.
std::string Printable(std::string text);

/// For a log line: each control byte becomes "\xNN". The line breaks at either end of the text are the caller's own
/// and stay.
std::string EscapeControlBytes(std::string_view text);

/// The pieces between the separators. A separator at the very end starts no further piece.
std::vector<std::string> Split(std::string_view text, char separator);

/// Reads a number as a stream does: white space in front is skipped and text behind it ignored. `base` is std::dec or
/// std::hex. False, with `value` unchanged, when there is no number or it does not fit. For int, unsigned and float.
template <typename T>
bool from_string(T& value, const std::string& text, std::ios_base& (*base)(std::ios_base&));

/// Writes a number as a stream does (a float with six significant digits). For int, unsigned and float.
template <typename T>
std::string to_string(const T& value);
