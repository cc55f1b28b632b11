/*
 * Checks case changing, decimal formatting and integer stepping against tables of literal results,
 * with no editor or document involved. Strings reach the byte functions as a pointer and a length
 * through a cast. The formatting functions return an object whose view() is compared with the
 * expected text.
 */
#include "editing/byte_transforms.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace lumaret {
namespace {

// The text comes in by value because change_case works in place: the caller's string stays as it
// was and serves for the next check.
std::string changed(std::string text, CaseChange change) {
    change_case(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<std::int64_t>(text.size()), change);
    return text;
}

TEST(ChangeCase, TouchesOnlyAsciiLetters) {
    // The neighbours of both letter ranges, and bytes above 0x7F that are
    // letters in some code pages but not here.
    const std::string text = "Hello, World_09 @[`{ \xE9\xC9\xFF\x80";
    EXPECT_EQ(changed(text, CaseChange::upper), "HELLO, WORLD_09 @[`{ \xE9\xC9\xFF\x80");
    EXPECT_EQ(changed(text, CaseChange::lower), "hello, world_09 @[`{ \xE9\xC9\xFF\x80");
    EXPECT_EQ(changed("azAZ", CaseChange::upper), "AZAZ");
    EXPECT_EQ(changed("azAZ", CaseChange::lower), "azaz");
}

TEST(FormatDecimal, WritesSignAndDigitsOnly) {
    struct Case {
        std::int32_t value;
        std::string_view text;
    };
    // INT32_MIN is the case plain negation cannot handle, as 2147483648 does not fit in a signed
    // 32-bit integer.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {10, "10"},
        {-100, "-100"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_decimal(c.value).view(), c.text);
    }
}

TEST(SteppedInteger, ReplacesTheSelectionWithTheNextNumber) {
    struct Case {
        std::string_view selected;
        IntegerStep step;
        std::string_view result;
    };
    // A leading number is read and the result written in decimal: 0x1F is 31 and steps to 32,
    // -0x10 is -16 and steps to -17. Reading stops at the first character that does not fit, so
    // 12abc counts as 12 and abc as 0.
    const Case cases[] = {
        {"9", IntegerStep::increment, "10"},
        {"-1", IntegerStep::increment, "0"},
        {"0x1F", IntegerStep::increment, "32"},
        {"12abc", IntegerStep::increment, "13"},
        {"abc", IntegerStep::increment, "1"},
        {"0", IntegerStep::decrement, "-1"},
        {"-0x10", IntegerStep::decrement, "-17"},
        {"2147483647", IntegerStep::increment, "-2147483648"},  // wraps at the ends
        {"-2147483648", IntegerStep::decrement, "2147483647"},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.selected.data());
        EXPECT_EQ(stepped_integer_text(bytes, static_cast<std::int64_t>(c.selected.size()), c.step).view(), c.result)
            << c.selected;
    }
}

}  // namespace
}  // namespace lumaret
