/*
 * Turns line indices into the dialog's texts and the typed text back into an index. Indices are
 * 0-based and shown numbers 1-based, so one function adds 1 and the other takes it off.
 */
#include "dialogs/goto_line.h"

#include <algorithm>
#include <limits>

#include "common/text.h"

namespace lumaret {

WideString goto_line_label(std::int32_t line_count) { return u"&Line Number (1-" + decimal_text(line_count) + u"):"; }

WideString goto_line_initial_text(std::int32_t caret_line) {
    // The unsigned sum cannot overflow: index 2147483647 shows as 2147483648.
    std::uint32_t number = static_cast<std::uint32_t>(caret_line) + 1;
    WideString digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number != 0);
    return digits;
}

namespace {

std::uint32_t read_unsigned(const WideString& text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == WideString::npos) return 0;
    const std::size_t last = text.find_last_not_of(u' ');
    std::uint64_t number = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') return 0;
        number = number * 10 + static_cast<std::uint64_t>(c - u'0');
        // Tested after each digit, so the 64-bit number stays at or below 42949672959 and cannot
        // wrap, however long the text is.
        if (number > std::numeric_limits<std::uint32_t>::max()) return 0;
    }
    return static_cast<std::uint32_t>(number);
}

}  // namespace

std::int32_t goto_line_index(const WideString& text) {
    const std::uint32_t number = read_unsigned(text);
    // Without this return, a 0 would wrap in number - 1 and ask for the largest index.
    if (number == 0) return 0;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(number - 1, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace lumaret
