/*
 * Single bytes are mapped to characters and back, and then ranges of a document are read as text
 * with that mapping as the yardstick. A range differs from the plain mapping in one point: a CR
 * that ends no line reads as a note glyph. Range reads can also be cut to a length or refused by a
 * limit, and a refusal is nullopt, which is distinct from an empty text.
 */
#include "automation/glyph_text.h"

#include <gtest/gtest.h>

#include <set>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/range_picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

TEST(GlyphText, BytesReadAsTheGlyphsTheFontDraws) {
    struct Case {
        std::uint8_t byte;
        char16_t expected;
    };
    // TAB, LF and CR stay the control characters they are, while the other control bytes listed
    // here become visible ones, such as 0x01 as U+263A.
    const Case cases[] = {
        {0x00, u'\u2400'}, {0x01, u'\u263A'}, {0x0D, u'\r'},     {0x0A, u'\n'},     {0x09, u'\t'},
        {0x1F, u'\u25BC'}, {0x20, u' '},      {0x41, u'A'},      {0x7E, u'~'},      {0x7F, u'\u2302'},
        {0xB0, u'\u2591'}, {0xDB, u'\u2588'}, {0xE9, u'\u0398'}, {0xFF, u'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_character(c.byte), c.expected) << "byte " << int{c.byte};
    }
}

// The code page's own table, from iconv, for every byte above 0x7F.
TEST(GlyphText, TheUpperHalfIsCodePage437) {
    EditorFixture fixture;
    std::vector<std::uint8_t> upper;
    for (int byte = 0x80; byte < 0x100; ++byte) upper.push_back(static_cast<std::uint8_t>(byte));
    const WideString expected = fixture.fake.code_pages.to_wide(upper.data(), upper.size(), 437);
    // The loop pairs the two by index, so a conversion that gave more or fewer units than bytes
    // must stop the test here.
    ASSERT_EQ(expected.size(), upper.size());
    for (std::size_t i = 0; i < upper.size(); ++i) {
        EXPECT_EQ(glyph_character(upper[i]), expected[i]) << "byte " << int{upper[i]};
    }
}

TEST(GlyphText, EveryByteHasItsOwnCharacterAndComesBack) {
    std::u16string all;
    std::vector<std::uint8_t> bytes;
    for (int byte = 0; byte < 256; ++byte) {
        all += glyph_character(static_cast<std::uint8_t>(byte));
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    // 256 different characters mean that no two bytes share one, which is what lets the reverse
    // mapping be exact.
    EXPECT_EQ(std::set<char16_t>(all.begin(), all.end()).size(), 256u);
    EXPECT_EQ(glyph_bytes(all), bytes);
}

TEST(GlyphText, ReverseTakesTheCodePagesControlsAndRefusesWhatTheFontLacks) {
    // The length is passed because the literal holds a NUL, at which the view would otherwise end.
    // Both U+266A and a plain CR give 0x0D, and the raw 0x01 is taken although the forward mapping
    // yields U+263A for it.
    EXPECT_EQ(glyph_bytes(std::u16string_view(u"\u266A\r\n\0\x01", 5)),
              (std::vector<std::uint8_t>{0x0D, 0x0D, 0x0A, 0x00, 0x01}));
    EXPECT_EQ(glyph_bytes(u""), std::vector<std::uint8_t>{});
    // One character without a byte refuses the whole text; the two letters before it are not
    // returned.
    EXPECT_EQ(glyph_bytes(u"ab\u20AC"), std::nullopt);
    EXPECT_EQ(glyph_bytes(u"\U0001F600"), std::nullopt);
}

class RangeText : public ::testing::Test {
protected:
    TextRange load(const std::string& picture) { return testing::make_range_document(fixture, picture); }
    // By default nothing is cut, as -1 stands for no maximum, and the limit of 2^28 is far above
    // the texts read with it.
    std::optional<std::u16string> text(TextRange range, std::int64_t max_length = -1,
                                       std::int64_t limit = std::int64_t{1} << 28) {
        return range_text(fixture.editor.document.lines(), range, max_length, limit);
    }

    EditorFixture fixture;
};

// Every byte value in one document: its LF ends the first line, the CR after
// 0x0C is text, and the second line ends in CR LF.
TEST_F(RangeText, TheWholeDocumentReadsGlyphsWithTabsAndTerminatorsKept) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    bytes += "\r\n";
    testing::make_document(fixture, bytes);
    std::u16string expected;
    for (int byte = 0; byte < 256; ++byte) expected += glyph_character(static_cast<std::uint8_t>(byte));
    // glyph_character gives a plain CR for this byte, but here 0x0E follows it and not an LF, so
    // the range must show the glyph.
    expected[0x0D] = u'\u266A';
    expected += u"\r\n";
    EXPECT_EQ(text(whole_document(fixture.editor.document.lines())), expected);
}

TEST_F(RangeText, ALoneCrReadsAsItsGlyphAndACrLfAsItself) {
    EXPECT_EQ(text(load("[a\rb\r\nc\r]")), u"a\u266Ab\r\nc\u266A");
}

TEST_F(RangeText, MaxLengthCutsTheTextAndTheLimitRefusesIt) {
    struct Case {
        const char* picture;
        std::int64_t max_length;
        std::int64_t limit;
        std::optional<std::u16string> expected;
    };
    // The full picture reads as 8 characters, so a limit of 8 passes and 7 refuses. The limit is
    // held against what would be returned after the cut: a maximum of 6 passes under 7, while a
    // maximum of 9 still leaves 8 and is refused. A maximum of 3 may part a CR from its LF.
    const Case cases[] = {
        {"[ab\r\ncd\n\xB0]", -1, 100, u"ab\r\ncd\n\u2591"},
        {"[ab\r\ncd\n\xB0]", 0, 100, u""},
        {"[ab\r\ncd\n\xB0]", 3, 100, u"ab\r"},
        {"[ab\r\ncd\n\xB0]", 4, 100, u"ab\r\n"},
        {"[ab\r\ncd\n\xB0]", 50, 100, u"ab\r\ncd\n\u2591"},
        {"a[b\r\nc]d\n", -1, 100, u"b\r\nc"},
        {"ab|\r\n", -1, 100, u""},
        {"[ab\r\ncd\n\xB0]", -1, 8, u"ab\r\ncd\n\u2591"},
        {"[ab\r\ncd\n\xB0]", -1, 7, std::nullopt},
        {"[ab\r\ncd\n\xB0]", 9, 7, std::nullopt},
        {"[ab\r\ncd\n\xB0]", 6, 7, u"ab\r\ncd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.picture) + " max " + std::to_string(c.max_length) + " limit " +
                     std::to_string(c.limit));
        EXPECT_EQ(text(load(c.picture), c.max_length, c.limit), c.expected);
    }
}

TEST_F(RangeText, AShortReadOfAHugeRangeIsNotRefused) {
    // This makes two million characters before terminators, far over the limit of 1000, yet five
    // of them can be read.
    testing::make_document(fixture, testing::block_text(100'000, 20));
    const TextRange all = whole_document(fixture.editor.document.lines());
    EXPECT_EQ(text(all, -1, 1000), std::nullopt);
    EXPECT_EQ(text(all, 5, 1000), u"xxxxx");
}

}  // namespace
}  // namespace lumaret
