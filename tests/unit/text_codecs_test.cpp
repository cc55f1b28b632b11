/*
 * Checks the conversions between bytes and text as hex digits, UTF-8 and UTF-16, in both
 * directions. Inputs go through small helpers that turn literals into byte views and byte vectors,
 * and results are compared whole. Malformed input is expected to give a defined result rather than
 * an error.
 */
#include "dialogs/text_codecs.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

using ByteView = std::basic_string_view<std::uint8_t>;

// The count is passed separately because a zero byte inside the literal must not end the view.
ByteView view(const char* bytes, std::size_t count) { return {reinterpret_cast<const std::uint8_t*>(bytes), count}; }
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(HexText, UpperCaseDigitsWithALineBreakAfterEverySixteenBytes) {
    EXPECT_EQ(hex_text(view("\x0A\xFF\x41", 3)), u"0AFF41");
    EXPECT_EQ(hex_text({}), u"");
    // Byte i is i * 13, so the second line starts with 16 * 13 = 208 = D0 and ends with 19 * 13 =
    // 247 = F7.
    Bytes twenty(20);
    for (std::size_t i = 0; i < twenty.size(); ++i) twenty[i] = static_cast<std::uint8_t>(i * 13);
    EXPECT_EQ(hex_text({twenty.data(), 20}), u"000D1A2734414E5B6875828F9CA9B6C3\r\nD0DDEAF7");
    EXPECT_EQ(hex_text({twenty.data(), 16}), u"000D1A2734414E5B6875828F9CA9B6C3");  // no break at the end
}

TEST(HexText, ReadsCharacterPairsWithLineBreaksRemoved) {
    // A character that is no hex digit counts as 0 and keeps its place in the pair: "0AXF" splits
    // into 0A and XF, giving 0A 0F. Expected values holding a zero byte need an explicit length.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"0AFF41", "\x0A\xFF\x41"},
        {u"0aff41", "\x0A\xFF\x41"},
        {u"", ""},
        {u"0A\r\nFF\n41\r", "\x0A\xFF\x41"},
        {u"0a ff", "\x0A\x0F"},  // the space is a 0 digit and the last f has no partner
        {u"0AF", "\x0A"},
        {u"0AXF", std::string("\x0A\x0F", 2)},
        {u"G0", std::string("\0", 1)},
        {u"\uFF10\uFF11", std::string("\0", 1)},  // full-width digits are not digits
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(hex_bytes(text), bytes_of(bytes)) << std::string(text.begin(), text.end());
    }
}

TEST(HexText, EveryByteSurvivesARoundTrip) {
    // 517 bytes make 32 full lines and one of 5. As 7 is odd, i * 7 takes all 256 byte values.
    Bytes all(256 * 2 + 5);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(hex_bytes(hex_text({all.data(), all.size()})), all);
}

TEST(Utf8Text, DecodesAndEncodesWithReplacementCharacters) {
    EXPECT_EQ(utf8_text(view("caf\xC3\xA9\r\n", 7)), u"caf\u00E9\r\n");
    EXPECT_EQ(utf8_text(view("a\xFF\xC3", 3)), u"a\uFFFD\uFFFD");
    EXPECT_EQ(utf8_bytes(u"\u00E9"), bytes_of("\xC3\xA9"));
    EXPECT_EQ(utf8_bytes(u"\U0001F600"), bytes_of("\xF0\x9F\x98\x80"));
    // The literal is split because a "b" straight after \xD800 would be read as another hex digit.
    EXPECT_EQ(utf8_bytes(u"a\xD800"
                         u"b"),
              bytes_of("a\xEF\xBF\xBD"
                       "b"));  // a lone surrogate
    EXPECT_EQ(utf8_bytes(u"\xDC00"), bytes_of("\xEF\xBF\xBD"));
    EXPECT_EQ(utf8_bytes(u""), Bytes{});
}

TEST(Utf16Text, LittleEndianUnitsThatStopAtAZeroUnitAndDropAnOddByte) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {std::string("A\0B\0C", 5), u"AB"},    // odd last byte dropped
        {std::string("A\0\0\0B\0", 6), u"A"},  // a zero unit ends the text
        {std::string("\0\0A\0", 4), u""},
        {std::string("\xE9\0\xAC\x20", 4), u"\u00E9\u20AC"},
        {std::string("\x3D\xD8\x00\xDE", 4), u"\U0001F600"},
        {std::string("\x00\xD8x\0", 4), u"\xD800x"},  // a lone surrogate stays
        {std::string("\0A", 2), u"\u4100"},           // a zero low byte is no zero unit
        {std::string("Z", 1), u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16_text(view(c.bytes.data(), c.bytes.size())), c.text);
    }
    // The lone surrogate is written out unchanged as 00 DC, and no zero unit is appended.
    EXPECT_EQ(utf16_bytes(u"A\u20AC\xDC00"), bytes_of(std::string("A\0\xAC\x20\x00\xDC", 6)));
    EXPECT_EQ(utf16_bytes(u""), Bytes{});
}

}  // namespace
}  // namespace lumaret
