// Reading a signed 32-bit integer from bytes, as the settings file and the
// increment and decrement commands write numbers and as people type them.
#pragma once

#include <cstdint>

namespace lumaret {

// An optional leading '-', then "0x" or "0X" for hexadecimal, else decimal
// digits, read until the first byte that is not a digit of the base or the
// end of the `length` bytes. Digits accumulate modulo 2^32, so 4294967295
// reads as -1. No spaces are skipped and '+' is not accepted; no digits give 0.
std::int32_t parse_int(const std::uint8_t* bytes, std::int64_t length);

}  // namespace lumaret
