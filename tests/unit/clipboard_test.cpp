// Cut, copy, paste and the clipboard ring against an in-memory clipboard,
// with documents as pictures ("|" caret, "[" anchor).
#include "editing/clipboard.h"

#include <gtest/gtest.h>

#include "app/executor.h"
#include "editing/clip_ring.h"
#include "support/picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using namespace std::string_literals;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The length is passed along, so NUL bytes in the text are kept. Expected blocks come from
// make_private_block and not from spelled-out bytes, so comparing with them says little about the
// layout; the 258-byte check in the copy test covers the header.
std::vector<std::uint8_t> block_of(const std::string& text) {
    return make_private_block(reinterpret_cast<const std::uint8_t*>(text.data()),
                              static_cast<std::int32_t>(text.size()));
}

class Clipboard : public ::testing::Test {
protected:
    // Replaces the document only. The clipboard and the ring keep their contents, which lets a
    // test copy from one document and paste into the next.
    void load(const std::string& picture) { testing::make_picture(fixture, picture); }
    void run(ActionCode code) { execute_action(editor(), code); }
    std::string picture() const { return testing::picture_of(fixture.editor); }
    Editor& editor() { return fixture.editor; }
    testing::InMemoryClipboard& clipboard() { return fixture.fake.clipboard; }

    // The ring's texts, oldest first.
    std::vector<std::string> ring() const {
        std::vector<std::string> texts;
        for (const ClipRingEntry* e = fixture.editor.clip_ring.first; e != nullptr; e = e->next) {
            texts.emplace_back(reinterpret_cast<const char*>(e->bytes), static_cast<std::size_t>(e->length));
        }
        // The list and its stored count must agree whenever a test looks at the ring. This has to
        // be an EXPECT, since GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_EQ(static_cast<std::int32_t>(texts.size()), fixture.editor.clip_ring.count);
        return texts;
    }
    // Copies each text from a document of its own; the ring outlives documents.
    void copy_each(std::initializer_list<std::string> texts) {
        for (const std::string& text : texts) {
            // The whole text is selected with the caret at its end. After the last copy that text
            // is still selected, and CopyThenCycleTurnsTheRing starts from there.
            load("[" + text + "|");
            run(ActionCode::copy);
        }
    }

    EditorFixture fixture;
};

TEST_F(Clipboard, CopyPutsBothFormatsAndAddsToTheRing) {
    struct Case {
        const char* name;
        std::string before;
        std::string copied;
    };
    // Without a selection, copy takes the caret's line together with its own terminator, CR LF or
    // LF, and adds none where the last line has none.
    const Case cases[] = {
        {"selection over lines", "a[b\r\nc|d", "b\r\nc"},
        {"caret line with CR LF", "ab\r\nc|d\r\nef", "cd\r\n"},
        {"caret line with LF", "c|d\nef", "cd\n"},
        {"last line has no terminator", "ab\nc|d", "cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        run(ActionCode::copy);
        EXPECT_EQ(clipboard().private_data, block_of(c.copied));
        EXPECT_EQ(clipboard().unicode, testing::wide(c.copied));
        EXPECT_EQ(ring().back(), c.copied);
        EXPECT_EQ(picture(), c.before);
        EXPECT_FALSE(editor().document.modified());
        EXPECT_FALSE(clipboard().is_open);
    }
    run(ActionCode::paste);
    // Covers the four copies and the paste together: an action that returned without closing the
    // clipboard would leave closes behind opens.
    EXPECT_EQ(clipboard().closes, clipboard().opens);
    // The count is little-endian ahead of the bytes.
    load("[" + std::string(258, 'x') + "|");
    run(ActionCode::copy);
    ASSERT_TRUE(clipboard().private_data);
    // 258 is 0x0102, so the low byte 0x02 comes first. A length below 256 would leave the second
    // byte zero and could not show the byte order.
    EXPECT_EQ(std::vector<std::uint8_t>(clipboard().private_data->begin(), clipboard().private_data->begin() + 4),
              (std::vector<std::uint8_t>{0x02, 0x01, 0x00, 0x00}));
}

TEST_F(Clipboard, CutRemovesAndUndoPutsBackWithTheCaret) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::string copied;
    };
    // Cutting the last line leaves the line break before it, so "ab\nc|d" becomes "ab\n|" with an
    // empty last line, not "ab|".
    const Case cases[] = {
        {"the caret line with its terminator", "ab\r\nc|d\nef", "ab\r\n|ef", "cd\n"},
        {"the last line, only its text", "ab\nc|d", "ab\n|", "cd"},
        {"the only line", "ab|", "|", "ab"},
        {"a selection", "a[b\nc|d", "a|d", "b\nc"},
        {"a selection made backwards", "a|b\nc[d", "a|d", "b\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        run(ActionCode::cut);
        EXPECT_EQ(picture(), c.after);
        EXPECT_EQ(clipboard().private_data, block_of(c.copied));
        EXPECT_EQ(ring().back(), c.copied);
        EXPECT_TRUE(editor().document.modified());
        run(ActionCode::undo);
        // The picture includes the anchor, so undo must also restore the selection and its
        // direction, as in the case made backwards.
        EXPECT_EQ(picture(), c.before);
        EXPECT_FALSE(editor().document.modified());
        run(ActionCode::redo);
        EXPECT_EQ(picture(), c.after);
    }
}

// An empty last line has neither text nor terminator, so there is nothing to cut, and no undo step
// may be recorded for it.
TEST_F(Clipboard, CutOfAnEmptyLastLineChangesNothing) {
    load("ab\n|");
    run(ActionCode::cut);
    EXPECT_EQ(picture(), "ab\n|");
    EXPECT_FALSE(editor().document.modified());
    EXPECT_TRUE(editor().document.history().undo_list.empty());
}

TEST_F(Clipboard, HighBytesCrossAsUnicodeInTheFontCodePageAndComeBack) {
    editor().settings.font_cp = 437;
    load("[\x80\xE9\xFF\xB0|");
    run(ActionCode::copy);
    // The code page decides the result: 0xE9 is U+0398 in 437, whereas Latin-1 would make it
    // U+00E9.
    EXPECT_EQ(clipboard().unicode, WideString(u"\u00C7\u0398\u00A0\u2591"));

    // As another program would give the text back: Unicode only.
    clipboard().private_data.reset();
    load("|");
    run(ActionCode::paste);
    EXPECT_EQ(picture(), "\x80\xE9\xFF\xB0|");
}

// The s suffix keeps the bytes after the NUL, which a plain literal would lose on becoming a
// std::string.
TEST_F(Clipboard, ThePrivateFormatCarriesNulBytesWhileTheRingStopsAtTheFirst) {
    load("[a\0b\r\nc\rd|"s);
    run(ActionCode::copy);
    EXPECT_EQ(ring(), std::vector<std::string>{"a"});
    load("x|y");
    run(ActionCode::paste);
    EXPECT_EQ(picture(), "xa\0b\r\nc\rd|y"s);
    // CR LF breaks the line but the lone CR does not, so the lines are "xa\0b" and "c\rdy".
    EXPECT_EQ(editor().document.lines().count(), 2);
}

TEST_F(Clipboard, UnicodeFromAnotherProgramPastesInTheFontCodePage) {
    editor().settings.font_cp = 437;
    clipboard().unicode = u"\u00E9\u20AC\u2713 a\r\nb\rc\nd";
    load("[old|");
    run(ActionCode::paste);
    // 437 has é (0x82) but neither € nor ✓; line breaks keep their form.
    EXPECT_EQ(picture(), "\x82?? a\r\nb\rc\nd|");
    // Pasting does not feed the ring; text from another program stays out of it.
    EXPECT_TRUE(ring().empty());
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "[old|");
}

TEST_F(Clipboard, TheRingKeepsTheNewestTexts) {
    editor().settings.clipboard_ring_size = 20;
    for (int i = 1; i <= 21; ++i) {
        load("[t" + std::to_string(i) + "|");
        run(ActionCode::copy);
    }
    const std::vector<std::string> texts = ring();
    // An ASSERT, because front() and back() on an empty vector would be undefined.
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.front(), "t2");
    EXPECT_EQ(texts.back(), "t21");

    // A size lowered since the ring filled is honoured at the next copy.
    editor().settings.clipboard_ring_size = 2;
    copy_each({"t22"});
    // One copy may have to drop many entries: the ring held 20, t22 makes 21, and 19 of them go to
    // get down to 2.
    EXPECT_EQ(ring(), (std::vector<std::string>{"t21", "t22"}));
}

TEST_F(Clipboard, ARingSizeBelowOneKeepsNothingAndCopyStillWorks) {
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    for (const std::int32_t size : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(size);
        editor().settings.clipboard_ring_size = size;
        copy_each({"one", "two"});
        EXPECT_TRUE(ring().empty());
        EXPECT_EQ(clipboard().private_data, block_of("two"));
        // With nothing in the ring, cycling is a paste that stays selected.
        load("x|");
        run(ActionCode::cycle_clipboard_ring);
        EXPECT_EQ(picture(), "x[two|");
    }
}

TEST_F(Clipboard, CycleWithAnEmptyRingPastesAndSelects) {
    clipboard().unicode = u"pasted";
    load("a|b");
    run(ActionCode::cycle_clipboard_ring);
    EXPECT_EQ(picture(), "a[pasted|b");
    EXPECT_TRUE(ring().empty());
}

// The first cycle inserts the newest text without turning the ring. While that text is selected,
// each further cycle moves the newest entry to the oldest end and inserts the one before it: after
// "three" the ring is three, one, two and "two" goes in. Three turns bring the ring back to its
// first order, so the fourth cycle inserts "three" again.
TEST_F(Clipboard, CyclingStepsBackThroughTheRingAndUndoesAsOne) {
    copy_each({"one", "two", "three"});
    load("x|y");
    const std::string steps[] = {"x[three|y", "x[two|y", "x[one|y", "x[three|y"};
    for (const std::string& expected : steps) {
        run(ActionCode::cycle_clipboard_ring);
        EXPECT_EQ(picture(), expected);
    }
    EXPECT_EQ(ring(), (std::vector<std::string>{"one", "two", "three"}));
    // One undo takes back all four cycles and empties the undo list, so the later cycles must join
    // the first one's step.
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "x|y");
    EXPECT_TRUE(editor().document.history().undo_list.empty());
    run(ActionCode::redo);
    EXPECT_EQ(testing::document_bytes(editor()), "xthreey");
}

// The copied text is still selected and is also the ring's newest, so the first cycle already
// turns the ring instead of pasting "two" over itself.
TEST_F(Clipboard, CopyThenCycleTurnsTheRing) {
    copy_each({"one", "two"});
    EXPECT_EQ(picture(), "[two|");
    run(ActionCode::cycle_clipboard_ring);
    EXPECT_EQ(picture(), "[one|");
    EXPECT_EQ(ring(), (std::vector<std::string>{"two", "one"}));
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "[two|");
}

// "other" is not the ring's newest text, so cycling starts afresh with "two" and leaves the order
// alone.
TEST_F(Clipboard, CycleOverOtherSelectedTextReplacesItWithoutTurning) {
    copy_each({"one", "two"});
    load("[other|");
    run(ActionCode::cycle_clipboard_ring);
    EXPECT_EQ(picture(), "[two|");
    EXPECT_EQ(ring(), (std::vector<std::string>{"one", "two"}));
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "[other|");
}

TEST_F(Clipboard, AClipboardHeldElsewhereChangesNothingAndSaysSo) {
    const std::string busy = "The clipboard is in use by another program.";
    struct Case {
        const char* name;
        ActionCode code;
        std::string before;
    };
    const Case cases[] = {
        {"copy", ActionCode::copy, "a[bc|d"},
        {"paste", ActionCode::paste, "a[bc|d"},
        {"cut of a selection", ActionCode::cut, "a[bc|d"},
        {"cut of the caret line", ActionCode::cut, "ab\nc|d\nef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because the copy that ends the previous case replaces the
        // clipboard's contents. That copy also adds to the ring, hence a fresh ring_before.
        clipboard().unicode = u"theirs";
        clipboard().held_by_another_program = true;
        load(c.before);
        // Cleared after the load, so that a message found later comes from the command under test.
        fixture.fake.window.status.clear();
        const std::vector<std::string> ring_before = ring();
        const int closes_before = clipboard().closes;
        run(c.code);
        EXPECT_EQ(picture(), c.before);
        EXPECT_FALSE(editor().document.modified());
        EXPECT_TRUE(editor().document.history().undo_list.empty());
        EXPECT_EQ(ring(), ring_before);
        EXPECT_EQ(clipboard().unicode, WideString(u"theirs"));
        EXPECT_EQ(fixture.fake.window.status[status_message], busy);
        // An open that failed is not closed: the clipboard is another program's.
        EXPECT_EQ(clipboard().closes, closes_before);

        // The message goes with the next command that opens the clipboard.
        clipboard().held_by_another_program = false;
        run(ActionCode::copy);
        EXPECT_EQ(fixture.fake.window.status[status_message], "");
    }
}

// The text has to reach the clipboard before it is deleted from the document. In the other order,
// a refused block would lose it or leave an undo step behind.
TEST_F(Clipboard, ACutWhoseBytesTheSystemRefusesKeepsTheDocument) {
    clipboard().refuses_blocks = true;
    for (const std::string before : {"a[bc|d", "ab\nc|d\nef"}) {
        SCOPED_TRACE(before);
        load(before);
        fixture.fake.messages.shown.clear();
        run(ActionCode::cut);
        EXPECT_EQ(picture(), before);
        EXPECT_TRUE(editor().document.history().undo_list.empty());
        ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
        EXPECT_EQ(fixture.fake.messages.shown[0].caption, "Out Of Memory");
        EXPECT_FALSE(clipboard().is_open);
    }
}

TEST_F(Clipboard, APrivateBlockThatDoesNotHoldWhatItClaimsIsPassedOver) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> block;
        std::string after;
    };
    // The header is a signed 32-bit count. A count of 5 over two bytes, or 0xFFFFFFFE, which is
    // -2, makes paste fall back to the Unicode text. Adding the 4 header bytes to the largest
    // count would overflow 32 bits. A count of 0 is valid, so the selection is deleted and "uni"
    // is not used.
    const Case cases[] = {
        {"shorter than its header", {0x02, 0x00}, "x[sel]uni|y"},
        {"a count beyond the block", {0x05, 0x00, 0x00, 0x00, 'a', 'b'}, "x[sel]uni|y"},
        {"the largest count", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, "x[sel]uni|y"},
        {"a negative count", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}, "x[sel]uni|y"},
        {"bytes after the count are slack", {0x02, 0x00, 0x00, 0x00, 'a', 'b', 'c'}, "x[sel]ab|y"},
        {"an empty text deletes the selection", {0x00, 0x00, 0x00, 0x00}, "x[sel]|y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard().private_data = c.block;
        clipboard().unicode = u"uni";
        load("x[sel|y");
        run(ActionCode::paste);
        std::string expected = c.after;
        // The "[sel]" in the table only marks where the replaced selection stood: "x[sel]uni|y" is
        // compared as "xuni|y".
        expected.erase(expected.find("[sel]"), 5);
        EXPECT_EQ(picture(), expected);
    }
    // Without Unicode text to fall back on, nothing is pasted.
    clipboard().private_data = bytes_of("\x09\x00\x00");
    clipboard().unicode.reset();
    load("a|b");
    run(ActionCode::paste);
    EXPECT_EQ(picture(), "a|b");
    EXPECT_FALSE(editor().document.modified());
}

TEST_F(Clipboard, RunningOutOfMemoryLeavesEverythingAsItWas) {
    load("ab\nc|d");
    // Armed after the load, so that the failure falls within the cut. Nothing may have reached the
    // clipboard or the document by then.
    fixture.fake.heap.fail_allocation(1);
    run(ActionCode::cut);
    EXPECT_EQ(picture(), "ab\nc|d");
    EXPECT_TRUE(editor().document.history().undo_list.empty());
    EXPECT_FALSE(clipboard().private_data);
    ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
    EXPECT_EQ(fixture.fake.messages.shown[0].caption, "Out Of Memory");

    // A ring entry that cannot be made leaves the ring, not the clipboard.
    fixture.fake.messages.shown.clear();
    copy_each({"kept"});
    load("[lost|");
    // The second allocation is the ring entry, after the clipboard's block. A change in the number
    // or order of allocations during copy moves the failure elsewhere, and this number must
    // follow.
    fixture.fake.heap.fail_allocation(2);
    run(ActionCode::copy);
    EXPECT_EQ(fixture.fake.messages.shown.size(), 1u);
    EXPECT_EQ(ring(), std::vector<std::string>{"kept"});
    EXPECT_EQ(clipboard().private_data, block_of("lost"));

    // Another program's block too large to copy pastes nothing and closes the clipboard.
    fixture.fake.messages.shown.clear();
    clipboard().reads_run_out_of_memory = true;
    load("a|b");
    run(ActionCode::paste);
    EXPECT_EQ(picture(), "a|b");
    // The read fails while the clipboard is open, so the error path has to close it as well.
    EXPECT_FALSE(clipboard().is_open);
    ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
    EXPECT_EQ(fixture.fake.messages.shown[0].caption, "Out Of Memory");
}

}  // namespace
}  // namespace lumaret
