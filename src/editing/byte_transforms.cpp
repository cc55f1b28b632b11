#include "editing/byte_transforms.h"

#include "settings/parse_int.h"

namespace lumaret {

void change_case(std::uint8_t* bytes, std::int64_t count, CaseChange change) {
    const std::uint8_t first = change == CaseChange::upper ? 'a' : 'A';
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte >= first && byte <= first + 25) bytes[i] = static_cast<std::uint8_t>(byte ^ 0x20);
    }
}

DecimalBytes format_decimal(std::int32_t value) {
    // Digits are taken from the magnitude in 64 bits, where -2147483648 has one.
    std::int64_t magnitude = value;
    if (magnitude < 0) magnitude = -magnitude;
    std::array<std::uint8_t, 10> reversed{};
    std::int32_t count = 0;
    do {
        reversed[count++] = static_cast<std::uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    DecimalBytes text;
    if (value < 0) text.bytes[text.size++] = '-';
    while (count > 0) text.bytes[text.size++] = reversed[--count];
    return text;
}

std::int32_t step_integer(std::int32_t value, IntegerStep step) {
    // At the ends of the range the step wraps around, as 32-bit machine
    // arithmetic does: 2147483647 increments to -2147483648 and back.
    const std::int64_t stepped = static_cast<std::int64_t>(value) + (step == IntegerStep::increment ? 1 : -1);
    return static_cast<std::int32_t>(stepped);
}

DecimalBytes stepped_integer_text(const std::uint8_t* bytes, std::int64_t length, IntegerStep step) {
    return format_decimal(step_integer(parse_int(bytes, length), step));
}

}  // namespace lumaret
