/*
 * Builds and trims the wide strings shown to the user, returning new strings throughout.
 */
#include "common/text.h"

namespace lumaret {

WideString widen(std::string_view ascii) { return WideString(ascii.begin(), ascii.end()); }

WideString decimal_text(std::int32_t value) {
    // Counting down in the negative range handles INT32_MIN without overflow.
    const bool negative = value < 0;
    std::int64_t rest = value;
    if (rest > 0) rest = -rest;
    WideString digits;
    // Runs at least once, so zero gives "0".
    do {
        // The remainder is zero or negative, so subtracting it adds the digit: for 42, -42 % 10 is
        // -2 and gives '2'.
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' - rest % 10));
        rest /= 10;
    } while (rest != 0);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

WideString last_path_component(const WideString& path) {
    const std::size_t slash = path.rfind(u'\\');
    // Without a backslash the whole path is returned.
    return slash == WideString::npos ? path : path.substr(slash + 1);
}

WideString limit_text(WideString text) {
    if (text.size() > max_text_length) text.resize(max_text_length);
    return text;
}

}  // namespace lumaret
