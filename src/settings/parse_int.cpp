/*
 * Turns a run of bytes into a signed number in one pass from left to right: sign, base prefix,
 * then digits through digit_value until it answers -1.
 */
#include "settings/parse_int.h"

namespace lumaret {
namespace {

// The value of `byte` as a digit of `base`, or -1.
int digit_value(std::uint8_t byte, std::uint32_t base) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (base != 16) return -1;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

}  // namespace

std::int32_t parse_int(const std::uint8_t* bytes, std::int64_t length) {
    std::int64_t i = 0;
    const bool negative = length >= 1 && bytes[0] == '-';
    if (negative) ++i;
    std::uint32_t base = 10;
    // The prefix is looked for after the sign, so "-0x10" reads as -16; a bare "0x" has no digits
    // after it and gives 0.
    if (length - i >= 2 && bytes[i] == '0' && (bytes[i + 1] == 'x' || bytes[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    std::uint32_t value = 0;
    for (; i < length; ++i) {
        const int digit = digit_value(bytes[i], base);
        if (digit < 0) break;
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace lumaret
