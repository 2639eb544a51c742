#include "util/xstdlib.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void ToUpper(char* text, size_t length)
{
    std::transform(text, text + length, text, [](unsigned char c) { return static_cast<char>(toupper(c)); });
}

} // namespace

bool IsEqual(float a, float b)
{
    return std::fabs(static_cast<double>(a - b)) <= 0.001;
}

int RoundToNearestInt(double x)
{
    const double whole = std::floor(x);
    return static_cast<int>(whole) + (x - whole >= 0.5 ? 1 : 0);
}

double Round(double x)
{
    return RoundToNearestInt(x);
}

unsigned uRoundUp(unsigned a, unsigned b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

bool _divisible(int a, int b)
{
    return a / b * b >= a;
}

float PercentDiff(unsigned a, unsigned b)
{
    return static_cast<float>(std::max(a, b) - std::min(a, b)) * 100 / static_cast<float>(a);
}

uint16_t FloatToFixedPoint(float x, uint8_t fractionBits)
{
    return static_cast<uint16_t>(static_cast<int64_t>(std::ldexp(x, fractionBits) + 0.5));
}

void matrixMult(const double a[3][3], const double b[3][3], double out[3][3])
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out[i][j] = b[i][0] * a[0][j] + b[i][1] * a[1][j] + b[i][2] * a[2][j];
    }
}

int TotalBitsOn(int x)
{
    return std::popcount(static_cast<unsigned>(x));
}

void SetBit(unsigned* word, uint8_t bit, int on)
{
    *word = on == 1 ? *word | 1u << bit : *word & ~(1u << bit);
}

bool BitIsOn(int x, uint8_t bit)
{
    return (static_cast<unsigned>(x) >> bit & 1) != 0;
}

int FirstOnBit(int x)
{
    return x == 0 ? -1 : std::countr_zero(static_cast<unsigned>(x));
}

int GetListOfOnBits(int x, uint8_t* list)
{
    int count = 0;
    for (uint8_t bit = 0; bit < 32; ++bit) {
        if (BitIsOn(x, bit))
            list[count++] = bit + 1;
    }
    return count;
}

uint16_t Reverse16BitWord(uint16_t word)
{
    uint16_t reversed = 0;
    for (int bit = 0; bit < 16; ++bit)
        reversed = static_cast<uint16_t>(reversed << 1 | (word >> bit & 1));
    return reversed;
}

uint16_t CalcChecksum(const char* data, unsigned count)
{
    uint16_t sum = 0;
    for (const char byte : std::string_view(data, count))
        sum += static_cast<uint8_t>(byte);
    return sum;
}

bool SameStrings(const char* a, const char* b)
{
    return strcmp(a, b) == 0;
}

bool BlankString(const char* text)
{
    return text[strspn(text, " ")] == '\0';
}

int FindSubstring(const char* text, const char* wanted)
{
    const char* found = strstr(text, wanted);
    return found ? static_cast<int>(found - text) : -1;
}

int CharCount(const char* text, char wanted)
{
    return static_cast<int>(std::count(text, text + strlen(text), wanted));
}

void HandleBackspaces(char* text)
{
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in != '\b')
            *out++ = *in;
        else if (out != text)
            --out;
    }
    *out = '\0';
}

void xstrncpy(char* to, const char* from, int length)
{
    strncpy(to, from, length);
    to[length] = '\0';
}

void StrCopyFill(char* to, const char* from, int length)
{
    xstrncpy(to, from, length);
    std::replace(to, to + length, '\0', ' ');
}

void _strupr(char* text)
{
    ToUpper(text, strlen(text));
}

void _strupr2(char* text)
{
    ToUpper(text, strcspn(text, "'"));
}

bool HexStrToUL(const char* text, unsigned* value, char** end)
{
    char* stop = nullptr;
    *value = static_cast<unsigned>(strtoul(text, &stop, 16));
    if (end)
        *end = stop;
    return stop != text;
}

bool IsValidFloatingPointFormat(const char* text, int length)
{
    std::string_view number(text, length);
    if (number.starts_with('+') || number.starts_with('-'))
        number.remove_prefix(1);
    return number.find_first_not_of("0123456789.") == std::string_view::npos && number.find('.') == number.rfind('.');
}

void ConvertToIPAddrStr(uint32_t address, char* out)
{
    if (out)
        sprintf(out, "%u.%u.%u.%u", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF);
}

void* RAM_memcpy(void* to, const void* from, int count)
{
    return memcpy(to, from, count);
}

bool ConvertTimeFormat(int month, int day, int year, int hour, int minute, int second, time_t* out)
{
    tm time{.tm_sec = second,
            .tm_min = minute,
            .tm_hour = hour,
            .tm_mday = day,
            .tm_mon = month - 1,
            .tm_year = year - 1900};
    *out = mktime(&time);
    return *out != -1;
}
