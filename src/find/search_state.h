// Where the current search began and what it has found so far.
#pragma once

#include <cstdint>

namespace lumaret {

class Editor;

struct SearchState {
    std::int32_t search_origin_offset = -1;  // -1: no current search
    std::int32_t search_origin_line = 0;
    std::int32_t search_direction = 0;  // 1 forward, -1 backward, 0 none remembered
    std::int32_t last_match_offset = -1;  // -1: none
    std::int32_t last_match_line = 0;
    std::int32_t match_count = 0;

    bool has_origin() const { return search_origin_offset >= 0; }
};

// Clears the origin, direction, last match and count, so the next search
// starts afresh from the caret.
void forget_search_origin(Editor& editor);

}  // namespace lumaret
