#pragma once

// Small helpers on numbers, bits and C strings.

#include <cstdint>
#include <ctime>

/// True when the two differ by at most 0.001.
bool IsEqual(float a, float b);

int RoundToNearestInt(double x); ///< halves go up
double Round(double x);
unsigned uRoundUp(unsigned a, unsigned b); ///< a / b, rounded up
bool _divisible(int a, int b);
float PercentDiff(unsigned a, unsigned b); ///< as a percentage of a
uint16_t FloatToFixedPoint(float x, uint8_t fractionBits);
void matrixMult(const double a[3][3], const double b[3][3], double out[3][3]); ///< out = b x a

int TotalBitsOn(int x);
void SetBit(unsigned* word, uint8_t bit, int on);
bool BitIsOn(int x, uint8_t bit);
int FirstOnBit(int x);                     ///< -1 when there is none
int GetListOfOnBits(int x, uint8_t* list); ///< stores each bit's number + 1 and returns their count
uint16_t Reverse16BitWord(uint16_t word);
uint16_t CalcChecksum(const char* data, unsigned count);

bool SameStrings(const char* a, const char* b);
bool BlankString(const char* text);
int FindSubstring(const char* text, const char* wanted); ///< -1 when there is none
int CharCount(const char* text, char wanted);
void HandleBackspaces(char* text);
void xstrncpy(char* to, const char* from, int length);    ///< `to` holds length + 1 bytes
void StrCopyFill(char* to, const char* from, int length); ///< the same, padded with blanks
void _strupr(char* text);
void _strupr2(char* text); ///< up to the first apostrophe
bool HexStrToUL(const char* text, unsigned* value, char** end);
bool IsValidFloatingPointFormat(const char* text, int length);
void ConvertToIPAddrStr(uint32_t address, char* out); ///< `out` holds 16 bytes
void* RAM_memcpy(void* to, const void* from, int count);
bool ConvertTimeFormat(int month, int day, int year, int hour, int minute, int second, time_t* out);
