/*
 * Two things are checked: the lists of recent find and replace texts, and the quoted,
 * comma-separated value that holds such texts as one string. A list runs from oldest to newest
 * without repeats, and drops from its front when it is full. The value's writer and its reader
 * must agree, so what one escapes the other has to restore.
 */
#include "settings/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/history_value.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

std::vector<std::string> texts(const HistoryList& list) {
    std::vector<std::string> out;
    for (const HistoryEntry& entry : list) out.push_back(entry.text);
    return out;
}

TEST(History, AddingATextAgainMovesItToTheNewestPlace) {
    EditorFixture f;
    add_find_history(f.editor.histories, "alpha");
    add_find_history(f.editor.histories, "beta");
    const HistoryEntry* entry = add_find_history(f.editor.histories, "alpha");
    EXPECT_EQ(texts(f.editor.histories.find_history), (std::vector<std::string>{"beta", "alpha"}));
    // The addresses are compared, so the result must be the entry inside the list and not a copy
    // of it.
    EXPECT_EQ(entry, &f.editor.histories.find_history.back());
}

TEST(History, TheTwentyFirstTextPushesOutTheOldest) {
    EditorFixture f;
    for (int i = 1; i <= 21; ++i) add_replace_history(f.editor.histories, "r" + std::to_string(i));
    const std::vector<std::string> kept = texts(f.editor.histories.replace_history);
    // Of r1 to r21 only r1 is gone, which leaves twenty.
    ASSERT_EQ(kept.size(), history_limit);
    EXPECT_EQ(kept.front(), "r2");
    EXPECT_EQ(kept.back(), "r21");

    // A duplicate at the limit is moved, and nothing else is lost.
    add_replace_history(f.editor.histories, "r2");
    // The order is now r3 to r21 followed by r2, still twenty entries.
    EXPECT_EQ(f.editor.histories.replace_history.size(), history_limit);
    EXPECT_EQ(f.editor.histories.replace_history.front().text, "r3");
}

TEST(History, AnEmptyTextIsAReplacementButNoFindText) {
    EditorFixture f;
    // Null tells the caller that nothing was stored.
    EXPECT_EQ(add_find_history(f.editor.histories, ""), nullptr);
    EXPECT_TRUE(f.editor.histories.find_history.empty());

    add_replace_history(f.editor.histories, "");
    add_replace_history(f.editor.histories, "x");
    // The empty text obeys the same rule as others: its second adding moves it behind "x" and
    // makes no second entry.
    ASSERT_NE(add_replace_history(f.editor.histories, ""), nullptr);
    EXPECT_EQ(texts(f.editor.histories.replace_history), (std::vector<std::string>{"x", ""}));
}

TEST(History, ATextEndsAtItsFirstNul) {
    EditorFixture f;
    // The explicit lengths carry the NULs into the strings. "ab\0cd" is kept as "ab", while "\0x"
    // is cut to nothing and so is refused like an empty find text.
    add_find_history(f.editor.histories, std::string("ab\0cd", 5));
    EXPECT_EQ(add_find_history(f.editor.histories, std::string("\0x", 2)), nullptr);
    EXPECT_EQ(texts(f.editor.histories.find_history), (std::vector<std::string>{"ab"}));
}

std::vector<std::string> items_of(std::string_view value) {
    std::vector<std::string> items;
    // The reader moves `position` on with each call, so it must start at 0 and be left alone
    // between calls. An empty item is still a value and does not end the loop; only nullopt does.
    std::size_t position = 0;
    while (std::optional<std::string> item = next_history_item(value, position)) items.push_back(*item);
    return items;
}

TEST(HistoryValue, SplitsAndUnescapesItems) {
    struct Case {
        std::string_view value;
        std::vector<std::string> items;
    };
    // A separator with nothing before it yields an empty item, but one at the very end yields
    // none. In the unclosed case, `"open,"` is a quoted piece, x is a bare one joined to it, and
    // the last quote opens a piece that stays empty.
    const Case cases[] = {
        {"", {}},
        {R"("a","b")", {"a", "b"}},
        {R"("a";"b",)", {"a", "b"}},  // ';' separates too; a final separator adds nothing
        {R"("a,b;c")", {"a,b;c"}},    // separators inside quotes are text
        {R"("")", {""}},
        {R"(,"a")", {"", "a"}},
        {R"(plain text,"x")", {"plain text", "x"}},  // outside quotes bytes stay, spaces included
        {R"(ab"cd"ef)", {"abcdef"}},                 // pieces of one item are joined
        {R"("\"\\\n\r\t")", {"\"\\\n\r\t"}},
        {R"("a\qb")", {"ab"}},         // an unknown escape gives nothing
        {R"(a\n)", {"a\\n"}},          // no escapes outside quotes
        {R"("open,"x")", {"open,x"}},  // the quote after "," closes the first segment
        {R"("unterminated, still)", {"unterminated, still"}},
        {R"("ends\)", {"ends"}},  // a backslash as the last byte ends the item
    };
    for (const Case& c : cases) {
        EXPECT_EQ(items_of(c.value), c.items) << c.value;
    }
}

TEST(HistoryValue, WritesEveryItemQuotedWithTheFiveEscapes) {
    HistoryValueWriter writer;
    EXPECT_EQ(writer.value(), u"");
    writer.add(u"plain, text");
    writer.add(u"\t\n\r\"\\");
    writer.add(u"");
    EXPECT_EQ(writer.value(), uR"("plain, text","\t\n\r\"\\","")");

    // The writer produces UTF-16 and the reader takes bytes, so the value is narrowed before it is
    // read back.
    const std::string utf8 = testing::narrow(writer.value());
    EXPECT_EQ(items_of(utf8), (std::vector<std::string>{"plain, text", "\t\n\r\"\\", ""}));
}

}  // namespace
}  // namespace lumaret
