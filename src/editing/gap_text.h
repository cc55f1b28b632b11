// A line's bytes with a gap at the last edit, so a run of edits that walks
// along the line moves each byte about once. It also knows the visual column
// at the gap and the width of the text, kept up from the TABs the gap passes
// rather than by walking the line again: undoing 1.1 million replacements on
// a 100 MiB line with a TAB every 64 bytes takes 1.7 s, where undoing them one
// at a time took 35 s for the first 1 MiB alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/line.h"

namespace lumaret {

class GapText {
public:
    GapText(const Line& line, std::int32_t tab_size);

    std::int32_t text_length() const { return text_; }
    // Bytes including the terminator.
    std::int64_t length() const { return static_cast<std::int64_t>(bytes_.size() - (gap_end_ - gap_start_)); }

    // The bytes at [offset, offset + count) once the gap stands at offset.
    const std::uint8_t* at(std::int32_t offset);
    // Replaces `removed` bytes of the text at offset by `count` bytes, which
    // hold no line break; the gap ends up right after them.
    void replace(std::int32_t offset, std::int32_t removed, const std::uint8_t* bytes, std::int32_t count);
    void copy_to(std::uint8_t* out) const;

    // The column at the gap.
    std::int64_t gap_column() const;
    // The width of the text.
    std::int64_t width() const;

private:
    // A TAB before the gap, with the column after it.
    struct TabBefore {
        std::int32_t offset;
        std::int64_t column_after;
    };
    // A TAB after the gap: where it stands, counted from the buffer's end,
    // which no edit at the gap moves, and the width of the text after it
    // when it starts at column 0.
    struct TabAfter {
        std::size_t from_end;
        std::int64_t width_after;
    };

    void move_gap(std::int32_t offset);
    std::int32_t offset_of(const TabAfter& tab) const;
    std::int64_t column_at(std::int32_t offset) const;
    void note_tabs_before(std::int32_t from, std::int32_t to);
    void note_tab_after(std::int32_t offset);

    std::vector<std::uint8_t> bytes_;
    std::size_t gap_start_;
    std::size_t gap_end_;
    std::int32_t text_;
    std::int32_t tab_size_;
    std::vector<TabBefore> tabs_before_;  // in order; the last is the nearest to the gap
    std::vector<TabAfter> tabs_after_;    // in reverse order; the last is the nearest to the gap
};

}  // namespace lumaret
