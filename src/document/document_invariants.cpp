/*
 * Checks a document's line table, line gap and column extent against the rules its edits rely on,
 * and answers with the first broken rule, worded as it should hold, or null when none is.
 * check_invariants goes from the table to the gap to each line, since the later steps index by
 * what the earlier ones established. check_column_extent measures the text of every line anew and
 * compares it with the stored extent.
 */
#include <cstring>

#include "document/document.h"

namespace lumaret {
namespace {

// Reads the line where it lies: a check that closed the line gap would change
// where the next edits in a long line put their bytes.
const char* broken_line_rule(const LineTable& lines, std::int32_t index, const std::uint8_t* file,
                             std::uint64_t file_size, bool read_on_demand) {
    if (!lines.has_entry(index)) return "every entry of the table is a line";
    const Line peeked = lines.peek(index);
    const Line* line = &peeked;
    if (line->length < 0) return "a line has a length of at least 0";
    if (line->length > 0 && line->data == nullptr) return "a line with bytes has data";
    // A line's length leaves out the gap, so the buffer must reach further: 10 bytes with a gap of
    // 4 take 14 from the start of the data.
    const std::int32_t gap = lines.line_gap().line == index ? lines.line_gap().size : 0;
    if (line->own_buffer != nullptr) {
        if (line->data < line->own_buffer || line->data + line->length + gap > line->own_buffer + line->capacity) {
            return "a line's own buffer holds its bytes";
        }
    } else if (line->length > 0 && !(read_on_demand && lines.packed(index))) {
        // With no loaded file, a line that has bytes but no buffer of its own breaks the rule,
        // unless it is packed and read on demand.
        if (file == nullptr || line->data < file || line->data + line->length > file + file_size) {
            return "a line without its own buffer lies inside the loaded file";
        }
    }
    std::int32_t lf = -1;
    lines.bytes(index).for_each_stretch(
        0, line->length, [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t offset) {
            // Only the first LF counts, so later stretches are not searched once it is found;
            // adding the stretch's offset makes it a position in the line.
            const void* found = lf < 0 ? std::memchr(bytes, byte_lf, static_cast<std::size_t>(count)) : nullptr;
            if (found != nullptr)
                lf = offset + static_cast<std::int32_t>(static_cast<const std::uint8_t*>(found) - bytes);
        });
    if (index + 1 < lines.count()) {
        // In a line with bytes, the first LF being the last byte also rules out any other: "ab\n"
        // gives 2 = 3 - 1, while "a\nb\n" gives 1, not 3.
        if (lf != line->length - 1) return "a line before the last ends with its only LF";
    } else if (lf >= 0) {
        return "the last line holds no LF";
    }
    return nullptr;
}

// Counted here rather than through the column index, whose answers are what
// the edits widened the extent by, and whose reads close the line gap.
std::int64_t text_width(const LineBytes& bytes, std::int32_t tab_size) {
    std::int64_t column = 0;
    // The column carries over from one stretch to the next, because a tab's width depends on the
    // column it starts at.
    bytes.for_each_stretch(0, text_length(bytes), [&](const std::uint8_t* run, std::int32_t count, std::int32_t) {
        for (std::int32_t i = 0; i < count; ++i)
            column = run[i] == byte_tab ? next_tab_stop(column, tab_size) : column + 1;
    });
    return column;
}

}  // namespace

const char* Document::check_invariants() const {
    if (lines_.entries() == nullptr || lines_.count() < 1) return "a document has at least one line";
    if (lines_.free_entries() < 0) return "the table holds every line";
    const LineGap gap = lines_.line_gap();
    if (gap.line >= 0) {
        if (gap.line >= lines_.count()) return "the line gap lies in a line";
        const Line& line = *lines_.with_gap(gap.line);
        // A gap may lie right after the line's last byte, so a position equal to the length
        // passes.
        if (gap.size <= 0 || gap.at < 0 || gap.at > line.length) return "the line gap lies in its line's bytes";
        if (line.own_buffer == nullptr || line.data < line.own_buffer ||
            line.data + line.length + gap.size > line.own_buffer + line.capacity) {
            return "the line gap lies in its line's own buffer";
        }
    }
    for (std::int32_t i = 0; i < lines_.count(); ++i) {
        if (const char* broken =
                broken_line_rule(lines_, i, loaded_file_buffer_, loaded_file_size_, file_bytes_ != nullptr))
            return broken;
    }
    return nullptr;
}

const char* Document::check_column_extent(std::int32_t tab_size) const {
    for (std::int32_t i = 0; i < lines_.count(); ++i) {
        const std::int64_t width = text_width(lines_.bytes(i), tab_size);
        // Only too small an extent is reported, since removals may leave it wider than the text. A
        // width of 80 needs at least 81; lines of width 0 need nothing.
        if (width > 0 && width + 1 > column_extent_) return "the column extent covers every line";
    }
    return nullptr;
}

}  // namespace lumaret
