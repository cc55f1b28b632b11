#include "settings/parse_int.h"

#include <gtest/gtest.h>

#include <string_view>

namespace lumaret {
namespace {

std::int32_t parse(std::string_view text) {
    return parse_int(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int64_t>(text.size()));
}

TEST(ParseInt, ReadsDecimalAndHexadecimal) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0xffffFFFF", -1},
        {"-0x10", -16},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"12abc", 12},  // stops at the first byte that is not a digit
        {"0x1G", 1},
        {"1e5", 1},  // 'e' is a digit only after 0x
        {"0x", 0},   // a prefix with no digits
        {"0", 0},    // a lone 0 is decimal, not a cut-off prefix
        {"-", 0},
        {"", 0},
        {"abc", 0},
        {" 5", 0},  // no spaces are skipped
        {"+5", 0},  // and no plus sign is accepted
        {"--5", 0},
        {"-0x", 0},
        {"0x-5", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseInt, DigitsWrapModulo2To32) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"4294967295", -1}, {"2147483648", INT32_MIN}, {"4294967296", 0},           {"4294967301", 5},
        {"-4294967295", 1}, {"0x100000001", 1},        {"-2147483649", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseInt, ReadsNoFurtherThanTheLength) {
    const std::uint8_t bytes[] = {'1', '2', '3', '4'};
    EXPECT_EQ(parse_int(bytes, 2), 12);
    EXPECT_EQ(parse_int(bytes, 0), 0);
    const std::uint8_t hex[] = {'0', 'x', 'f', 'f'};
    EXPECT_EQ(parse_int(hex, 1), 0);  // "0": the x lies past the length
    EXPECT_EQ(parse_int(hex, 3), 15);
    const std::uint8_t minus[] = {'-', '9'};
    EXPECT_EQ(parse_int(minus, 1), 0);
}

}  // namespace
}  // namespace lumaret
