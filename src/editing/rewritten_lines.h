// How an edit takes its lines and finishes, shared by the edit primitives and
// the passes that rewrite many lines at once: each line gets a fresh slot and
// an exact-size buffer, taken before anything changes; a pass lays the view
// out and repaints it once at the end rather than once a line, which under
// Wine cost about 4.5 ms a line.
#pragma once

#include <cstdint>
#include <vector>

#include "document/line.h"

namespace lumaret {

class EditSession;

struct RewrittenLine {
    std::int32_t index;  // the line it takes the place of
    Line* slot;
};

// A line slot owning a buffer of exactly `length` bytes (none for 0), its
// bytes left for the caller to write; null, nothing kept, when memory ran out.
Line* take_rewritten_line(EditSession& editor, std::int64_t length);

// Gives back lines taken and never put in.
void release_rewritten_lines(EditSession& editor, std::vector<RewrittenLine>& lines);

// Hides the caret before the lines change, as every edit does.
void hide_caret_for_edit(EditSession& editor);

// Puts each line in place of the old one, which goes back to the pool.
void put_rewritten_lines(EditSession& editor, const std::vector<RewrittenLine>& lines);

// Widens the horizontal scroll range for a line `widest` columns wide.
void raise_column_extent(EditSession& editor, std::int64_t widest);

// Sets `modified`, and the title with it the first time.
void mark_modified(EditSession& editor);

// After the pass: raises the column extent for a line `widest` columns wide,
// repaints the whole view, lays it out and sets `modified`.
void finish_rewrite(EditSession& editor, std::int64_t widest);

}  // namespace lumaret
