// The search in progress: where it began and where it last matched.
#pragma once

#include <cstdint>
#include <optional>

#include "document/line.h"

namespace lumaret {

// The search in progress: forgotten by caret moves and edits that ask for it,
// so the next search starts afresh from the caret. The origin moves with the
// text while the document changes.
struct SearchState {
    std::optional<BytePos> origin;      // none: no current search
    std::int32_t search_direction = 0;  // 1 forward, -1 backward, 0 none remembered
    // Forwards its first byte, backwards the byte after it.
    std::optional<BytePos> last_match;
    std::int32_t match_count = 0;  // matches since the search began

    bool has_origin() const { return origin.has_value(); }
    bool has_last_match() const { return last_match.has_value(); }
};

// Clears the origin, direction, last match and count.
inline void forget_search_origin(SearchState& search) { search = SearchState{}; }

}  // namespace lumaret
