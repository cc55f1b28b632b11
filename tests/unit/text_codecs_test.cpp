#include "dialogs/text_codecs.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

using ByteView = std::basic_string_view<std::uint8_t>;

ByteView view(const char* bytes, std::size_t count) { return {reinterpret_cast<const std::uint8_t*>(bytes), count}; }
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(HexText, UpperCaseDigitsWithALineBreakAfterEverySixteenBytes) {
    EXPECT_EQ(hex_text(view("\x0A\xFF\x41", 3)), u"0AFF41");
    EXPECT_EQ(hex_text({}), u"");
    Bytes twenty(20);
    for (std::size_t i = 0; i < twenty.size(); ++i) twenty[i] = static_cast<std::uint8_t>(i * 13);
    EXPECT_EQ(hex_text({twenty.data(), 20}), u"000D1A2734414E5B6875828F9CA9B6C3\r\nD0DDEAF7");
    EXPECT_EQ(hex_text({twenty.data(), 16}), u"000D1A2734414E5B6875828F9CA9B6C3");  // no break at the end
}

TEST(HexText, ReadsDigitPairsAndRefusesWhatItWouldHaveToGuess) {
    using Error = HexParse::Error;
    struct Case {
        std::u16string text;
        Error error;
        std::size_t error_at;
        std::string bytes;
    };
    const Case cases[] = {
        {u"0AFF41", Error::none, 0, "\x0A\xFF\x41"},
        {u"0aff41", Error::none, 0, "\x0A\xFF\x41"},
        {u"", Error::none, 0, ""},
        {u"0A FF\t41", Error::none, 0, "\x0A\xFF\x41"},
        {u"0 A", Error::none, 0, "\x0A"},                  // separators may split a pair
        {u"0A\r\nFF\n41\r", Error::none, 0, "\x0A\xFF\x41"},
        {u"0a ff", Error::none, 0, "\x0A\xFF"},
        {u"0AF", Error::odd_digit_count, 2, ""},           // the last digit would be lost
        {u"0A F \r\n", Error::odd_digit_count, 3, ""},
        {u"0AXF", Error::not_a_digit, 2, ""},              // a typo would become a 0 nibble
        {u"0x41", Error::not_a_digit, 1, ""},
        {u"G0", Error::not_a_digit, 0, ""},
        {u"41,42", Error::not_a_digit, 2, ""},
        {u"\uFF10\uFF10", Error::not_a_digit, 0, ""},      // full-width digits
    };
    for (const Case& c : cases) {
        const HexParse parse = parse_hex_text(c.text);
        const std::string shown(c.text.begin(), c.text.end());
        EXPECT_EQ(parse.error, c.error) << shown;
        EXPECT_EQ(parse.error_at, c.error_at) << shown;
        EXPECT_EQ(parse.bytes, bytes_of(c.bytes)) << shown;
    }
}

TEST(HexText, EveryByteSurvivesARoundTrip) {
    Bytes all(256 * 2 + 5);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7);
    const HexParse parse = parse_hex_text(hex_text({all.data(), all.size()}));
    EXPECT_EQ(parse.error, HexParse::Error::none);
    EXPECT_EQ(parse.bytes, all);
}

TEST(Utf8Text, DecodesAndEncodesWithReplacementCharacters) {
    EXPECT_EQ(utf8_text(view("caf\xC3\xA9\r\n", 7)), u"caf\u00E9\r\n");
    EXPECT_EQ(utf8_text(view("a\xFF\xC3", 3)), u"a\uFFFD\uFFFD");
    EXPECT_EQ(utf8_bytes(u"\u00E9"), bytes_of("\xC3\xA9"));
    EXPECT_EQ(utf8_bytes(u"\U0001F600"), bytes_of("\xF0\x9F\x98\x80"));
    EXPECT_EQ(utf8_bytes(u"a\xD800" u"b"), bytes_of("a\xEF\xBF\xBD" "b"));  // a lone surrogate
    EXPECT_EQ(utf8_bytes(u"\xDC00"), bytes_of("\xEF\xBF\xBD"));
    EXPECT_EQ(utf8_bytes(u""), Bytes{});
}

TEST(Utf16Text, LittleEndianUnitsThatStopAtAZeroUnitAndDropAnOddByte) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {std::string("A\0B\0C", 5), u"AB"},                           // odd last byte dropped
        {std::string("A\0\0\0B\0", 6), u"A"},                         // a zero unit ends the text
        {std::string("\0\0A\0", 4), u""},
        {std::string("\xE9\0\xAC\x20", 4), u"\u00E9\u20AC"},
        {std::string("\x3D\xD8\x00\xDE", 4), u"\U0001F600"},
        {std::string("\x00\xD8x\0", 4), u"\xD800x"},                  // a lone surrogate stays
        {std::string("\0A", 2), u"\u4100"},                          // a zero low byte is no zero unit
        {std::string("Z", 1), u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16_text(view(c.bytes.data(), c.bytes.size())), c.text);
    }
    EXPECT_EQ(utf16_bytes(u"A\u20AC\xDC00"), bytes_of(std::string("A\0\xAC\x20\x00\xDC", 6)));
    EXPECT_EQ(utf16_bytes(u""), Bytes{});
}

}  // namespace
}  // namespace lumaret
