/*
 * Selected bytes become the initial text of a dialog in one of three forms, and the text the user
 * confirms becomes bytes again. bytes_to_insert takes the initial text as well as the final one:
 * if they are equal the selection itself comes back, otherwise the final text is converted.
 */
#include "dialogs/insert_text.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

using ByteView = std::basic_string_view<std::uint8_t>;

// The view borrows the string's bytes, so the string must outlive it; its size comes along, which
// keeps embedded NULs.
ByteView view(const std::string& bytes) { return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}; }
Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(InsertText, EachFormHasItsCaptionAndIdentifiers) {
    EXPECT_EQ(std::u16string(insert_dialog_texts(InsertForm::utf8).caption), u"Edit UTF-8");
    EXPECT_EQ(insert_dialog_texts(InsertForm::utf8).label_id, 1046);
    EXPECT_EQ(insert_dialog_texts(InsertForm::utf8).box_id, 1047);
    EXPECT_EQ(std::u16string(insert_dialog_texts(InsertForm::hex).caption), u"Edit Hex");
    EXPECT_EQ(insert_dialog_texts(InsertForm::hex).box_id, 1045);
    EXPECT_EQ(std::u16string(insert_dialog_texts(InsertForm::utf16).caption), u"Edit UTF-16");
    EXPECT_EQ(insert_dialog_texts(InsertForm::utf16).label_id, 1048);
}

// Text that a form cannot show faithfully must not change the document when
// the user confirms it untouched.
TEST(InsertText, AnUntouchedTextPutsTheSelectedBytesBack) {
    // These hold invalid UTF-8, an odd byte count that cannot split into UTF-16 units, a NUL unit
    // between two letters, and nothing at all.
    const std::string selections[] = {
        "plain\r\n", "bad \xFF\xC3 utf-8", std::string("odd\0x", 5), std::string("A\0\0\0B\0", 6), "",
    };
    for (const InsertForm form : {InsertForm::utf8, InsertForm::hex, InsertForm::utf16}) {
        for (const std::string& selected : selections) {
            const WideString initial = initial_insert_text(form, view(selected));
            EXPECT_EQ(bytes_to_insert(form, view(selected), initial, initial), bytes_of(selected))
                << static_cast<int>(form) << " " << selected;
        }
    }
}

TEST(InsertText, AnEditedTextIsConverted) {
    const std::string selected = "ab\xFF";
    const auto insert = [&](InsertForm form, const WideString& text) {
        return bytes_to_insert(form, view(selected), initial_insert_text(form, view(selected)), text);
    };
    EXPECT_EQ(insert(InsertForm::utf8, u"\u00E9"), bytes_of("\xC3\xA9"));
    // Once the text is edited, U+FFFD is converted as a character of its own, EF BF BD, and the
    // selected 0xFF is not restored. The literal is split because "\xBDc" would read c as another
    // hex digit.
    EXPECT_EQ(insert(InsertForm::utf8, u"ab\uFFFDc"), bytes_of("ab\xEF\xBF\xBD"
                                                               "c"));
    EXPECT_EQ(insert(InsertForm::utf8, u""), Bytes{});
    EXPECT_EQ(insert(InsertForm::hex, u"0a ff"), bytes_of("\x0A\x0F"));
    // Each unit is written low byte first, and the length of 4 keeps the NULs in the expected
    // bytes.
    EXPECT_EQ(insert(InsertForm::utf16, u"ab"), bytes_of(std::string("a\0b\0", 4)));
}

}  // namespace
}  // namespace lumaret
