// The search in progress: where it began and where it last matched.
#pragma once

#include <cstdint>

namespace lumaret {

struct DocumentView;

// The search in progress: forgotten by caret moves and edits that ask for it,
// so the next search starts afresh from the caret.
struct SearchState {
    std::int32_t search_origin_offset = -1;  // -1: no current search
    std::int32_t search_origin_line = 0;
    std::int32_t search_direction = 0;    // 1 forward, -1 backward, 0 none remembered
    std::int32_t last_match_offset = -1;  // forwards its first byte, backwards the byte after it; -1: none
    std::int32_t last_match_line = 0;
    std::int32_t match_count = 0;  // matches since the search began

    bool has_origin() const { return search_origin_offset >= 0; }
    bool has_last_match() const { return last_match_offset >= 0; }
};

// Clears the origin, direction, last match and count.
void forget_search_origin(DocumentView& editor);

}  // namespace lumaret
