// The line index keeps an unedited line in one word; only edits (and callers
// that ask for a line's record) give a line a record from the pool.
#include <gtest/gtest.h>

#include <string>

#include "app/executor.h"
#include "app/file_saving.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/pixel_canvas.h"
#include "view/paint.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

void run(Editor& editor, ActionCode code, const std::string& payload = {}) {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

std::string numbered_lines(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    return bytes + "last";
}

// 20,000 lines once took ten pool blocks of records; as entries of the table
// they take none, and reading every line to search, paint, move and save
// makes none either.
TEST(LineIndex, ReadingEveryLineMakesNoRecordsAndAnEditMakesOne) {
    TempDir dir;
    EditorFixture fixture;
    const std::string bytes = numbered_lines(20000);
    testing::load_bytes(fixture, dir, bytes);
    Editor& editor = fixture.editor;
    ASSERT_EQ(editor.document.lines().count(), 20001);
    const int after_load = fixture.fake.heap.live_blocks();
    EXPECT_LE(after_load, 4) << "the table and a few small blocks, not a record per line";

    run(editor, ActionCode::set_find_text, "last");
    run(editor, ActionCode::find_next);
    EXPECT_EQ(editor.selection.caret.line, 20000);
    run(editor, ActionCode::document_start);
    run(editor, ActionCode::document_end);
    const testing::GlyphBitmap font = testing::GlyphBitmap::built_in();
    testing::PixelCanvas canvas(8 * 40 + 2, 16 * 20, font);
    paint_edit_view(editor, canvas, {0, 0, 8 * 40 + 2, 16 * 20});
    run(editor, ActionCode::select_all);
    run(editor, ActionCode::copy);
    run(editor, ActionCode::document_start);
    ASSERT_TRUE(save_file(editor));
    EXPECT_EQ(testing::read_file(dir.path("document.txt")), bytes);
    // What the commands keep for themselves (the search texts, the clipboard
    // copy) is a handful of blocks; a record per line read would be 10.
    const int after_reading = fixture.fake.heap.live_blocks();
    EXPECT_LE(after_reading, after_load + 4);

    run(editor, ActionCode::type_text, "x");
    EXPECT_EQ(fixture.fake.heap.live_blocks(), after_reading + 3)
        << "one pool block, the line's own buffer and the undo record";
    EXPECT_EQ(testing::document_bytes(editor), "x" + bytes);
}

// A line longer than an entry can hold packed keeps a record from the load
// on; it reads, edits and saves like any other.
TEST(LineIndex, ALineTooLongToPackHasARecordAndReadsTheSame) {
    TempDir dir;
    EditorFixture fixture;
    const std::string long_line(std::size_t{600} << 10, 'q');
    const std::string bytes = "a\n" + long_line + "\r\nb\n" + long_line;
    testing::load_bytes(fixture, dir, bytes);
    Editor& editor = fixture.editor;
    ASSERT_EQ(editor.document.lines().count(), 4);
    EXPECT_EQ(editor.document.lines().length(1), static_cast<std::int32_t>(long_line.size() + 2));
    EXPECT_EQ(editor.document.lines().length(3), static_cast<std::int32_t>(long_line.size()));
    EXPECT_EQ(testing::document_bytes(editor), bytes);
    run(editor, ActionCode::down);
    run(editor, ActionCode::type_text, "z");
    run(editor, ActionCode::down);
    run(editor, ActionCode::down);
    run(editor, ActionCode::delete_forward);
    ASSERT_TRUE(save_file(editor));
    EXPECT_EQ(testing::read_file(dir.path("document.txt")), "a\nz" + long_line + "\r\nb\n" + long_line.substr(1));
}

}  // namespace
}  // namespace lumaret
