// The mutation primitives' bookkeeping: buffers, the lines array, the widest
// line, the search origin and running out of memory.
#include "editing/mutation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/executor.h"
#include "support/picture.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// Defaults for these tests: the edit goes on the undo list, the inserted bytes are not left
// selected, and the search origin is carried along instead of being forgotten.
constexpr InsertOptions keep_origin{
    .record_undo = true, .select_inserted = false, .notify = true, .keep_search_origin = true};

class Mutation : public ::testing::Test {
protected:
    void load(const std::string& picture) { testing::make_picture(fixture, picture); }
    // Replaces the current selection, if there is one, so an empty string with a selection is a
    // plain delete. The size is passed explicitly.
    void insert(const std::string& bytes, InsertOptions options = keep_origin) {
        insert_bytes(fixture.editor, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                     static_cast<std::int32_t>(bytes.size()), options);
    }
    Line& line(std::int32_t index) { return *state().document.lines()[index]; }
    DocumentView& state() { return fixture.editor.view; }
    void set_origin(std::int32_t offset, std::int32_t at_line) { state().search.origin = BytePos{offset, at_line}; }

    EditorFixture fixture;
};

TEST_F(Mutation, TheLoadedFileIsNeverWrittenAndDeletesReuseBigEnoughBuffers) {
    load("abcdef|\nnext");
    const std::string loaded(reinterpret_cast<const char*>(state().document.loaded_file_buffer()),
                             state().document.loaded_file_size());

    set_selection(fixture.editor, {5, 0}, {6, 0});
    delete_selection(fixture.editor, false);  // 6 bytes left: a buffer of 8
    EXPECT_NE(line(0).own_buffer, nullptr);
    EXPECT_EQ(line(0).capacity, 8);
    // Kept to prove that the second delete shrinks the line in place: the pointer must not change.
    std::uint8_t* buffer = line(0).own_buffer;
    set_selection(fixture.editor, {4, 0}, {5, 0});
    delete_selection(fixture.editor, false);  // 5 bytes fit the 8 in place
    EXPECT_EQ(line(0).own_buffer, buffer);
    EXPECT_EQ(line(0).length, 5);
    EXPECT_EQ(testing::picture_of(fixture.editor), "abcd|\nnext");

    // The line becomes "abcdx" plus its break, 6 bytes. That would fit in the 8 already there, yet
    // the capacity must drop to 6.
    execute_action(fixture.editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>("x"), 1);
    EXPECT_EQ(line(0).capacity, line(0).length);  // an insert gives an exact-size buffer
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(state().document.loaded_file_buffer()),
                          state().document.loaded_file_size()),
              loaded);
    EXPECT_EQ(line(1).own_buffer, nullptr);  // untouched lines still point into the file
}

TEST_F(Mutation, TheLineTableGrowsWhenItsSpareEntriesRunOutAndTheWidestLineOnlyGrows) {
    load("a\nb\nc|");
    // Starting with exactly the spare entries for 3 lines makes the next counts predictable: two
    // line breaks use up two of them.
    ASSERT_EQ(state().document.lines().free_entries(), spare_line_entries(3));
    const std::int32_t extent = state().document.column_extent();
    insert("\n\n");
    EXPECT_EQ(state().document.lines().count(), 5);
    EXPECT_EQ(state().document.lines().free_entries(), spare_line_entries(3) - 2);
    // 5 lines plus 40 breaks make 45, more than the remaining spares can hold. The table is then
    // allocated afresh with the spares due for 45 lines.
    insert(std::string(40, '\n'));
    EXPECT_EQ(state().document.lines().count(), 45);
    EXPECT_EQ(state().document.lines().free_entries(), spare_line_entries(45));
    EXPECT_EQ(testing::document_bytes(fixture.editor), "a\nb\nc" + std::string(42, '\n'));
    insert("0123456789");
    // The last line holds 10 columns, and the extent is one more than that.
    EXPECT_EQ(state().document.column_extent(), 11);
    execute_action(fixture.editor, ActionCode::select_all);
    execute_action(fixture.editor, ActionCode::delete_forward);
    EXPECT_EQ(state().document.lines().count(), 1);
    // Emptying the document removes the wide line but must not lower the extent, which stays at 11
    // or at the starting value if that was larger.
    EXPECT_GE(state().document.column_extent(), std::max(extent, 11));
}

TEST_F(Mutation, TheSearchOriginMovesWithTheText) {
    struct Case {
        const char* name;
        std::string before;
        BytePos origin;
        std::string bytes;
        BytePos expected;
    };
    const Case cases[] = {
        {"insert before it on its line", "a|bcdef", {3, 0}, "xy", {5, 0}},
        {"insert after it", "abcd|ef", {3, 0}, "xy", {3, 0}},
        {"insert a line break before it", "a|bcdef", {3, 0}, "x\ny", {3, 1}},
        {"insert lines above its line", "|ab\ncdef", {2, 1}, "x\n\n", {2, 3}},
        {"delete around it", "a[bcd|ef", {2, 0}, "", {1, 0}},
        {"delete before it on its line", "[ab|cdef", {4, 0}, "", {2, 0}},
        {"delete lines above it", "a[b\ncd\n|ef\ngh", {1, 3}, "", {1, 1}},
        {"delete the end of a line joined to its line", "ab[c\nde|fg", {3, 1}, "", {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        // Set after loading, since the position refers to the text just loaded.
        set_origin(c.origin.offset, c.origin.line);
        insert(c.bytes);
        EXPECT_EQ(state().search.origin, c.expected);
    }
    // Without keeping it, an edit forgets the search.
    load("a|bc");
    set_origin(2, 0);
    insert("x", {.record_undo = true, .select_inserted = false, .notify = true, .keep_search_origin = false});
    EXPECT_FALSE(state().search.has_origin());
}

TEST_F(Mutation, InsertedBytesCanStaySelected) {
    load("ab[cd|ef");
    // "XYZ" takes the place of "cd" and becomes the selection, with the caret at its end.
    insert("XYZ", {.record_undo = true, .select_inserted = true, .notify = true, .keep_search_origin = false});
    EXPECT_EQ(testing::picture_of(fixture.editor), "ab[XYZ|ef");
}

TEST_F(Mutation, RunningOutOfMemoryLeavesTheDocumentAsItWas) {
    load("one\ntw[o\nthr|ee");
    const std::string before = testing::picture_of(fixture.editor);
    // Each round makes a later allocation fail, until the insert needs fewer than that. The
    // document isn't reloaded between rounds, so each one relies on the previous failure having
    // changed nothing.
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE(failing);
        fixture.fake.messages.shown.clear();
        fixture.fake.heap.fail_allocation(failing);
        // Counted before the insert, so blocks obtained ahead of the failing allocation must have
        // been released again.
        const int live = fixture.fake.heap.live_blocks();
        insert("a\nb\nc\nd");
        // Disarmed before the checks, so their own work can't run into the failure.
        fixture.fake.heap.fail_allocation(0);
        if (fixture.fake.messages.shown.empty()) {
            // This many allocations were not needed: the insert went through.
            EXPECT_EQ(testing::document_bytes(fixture.editor), "one\ntwa\nb\nc\ndee");
            break;
        }
        EXPECT_EQ(fixture.fake.messages.shown[0].caption, "Out Of Memory");
        EXPECT_EQ(testing::picture_of(fixture.editor), before);
        // A failed insert must not leave a record behind, or undo would act on an edit that never
        // happened.
        EXPECT_TRUE(state().document.history().undo_list.empty());
        EXPECT_EQ(fixture.fake.heap.live_blocks(), live);
    }
}

}  // namespace
}  // namespace lumaret
