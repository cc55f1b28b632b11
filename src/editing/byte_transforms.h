// The byte-level work of the case and integer commands: ASCII case changes
// and the decimal text of a stepped integer. Nothing here touches a document.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lumaret {

enum class CaseChange { upper, lower };

// Upper: a-z lose 0x20. Lower: A-Z gain 0x20. Every other byte, 0x80 and up
// included, stays as it is.
void change_case(std::uint8_t* bytes, std::int64_t count, CaseChange change);

// Decimal text of a 32-bit value: '-' before a negative one, "0" for zero, no
// leading zeros. The longest, -2147483648, takes 11 bytes.
struct DecimalBytes {
    std::array<std::uint8_t, 11> bytes{};
    std::int32_t size = 0;

    std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(size)};
    }
};

DecimalBytes format_decimal(std::int32_t value);

enum class IntegerStep { increment, decrement };

std::int32_t step_integer(std::int32_t value, IntegerStep step);

// What increment and decrement put in place of the selected bytes: the number
// they start with (as parse_int reads it), one step on, in decimal.
DecimalBytes stepped_integer_text(const std::uint8_t* bytes, std::int64_t length, IntegerStep step);

}  // namespace lumaret
