// Replace All in one pass over the document, for the common case of texts
// without line bytes and without whole word.
#pragma once

#include <cstdint>
#include <vector>

namespace lumaret {

class Editor;

// With the selection on an occurrence the search has found, replaces it and
// every occurrence the one-at-a-time loop would replace after it, up to the
// search origin, rewriting each line once. Leaves the document, the undo
// records, the caret, the selection and the search state as that loop does
// right after its last replacement. Returns how many it replaced; 0 when the
// case needs the loop (nothing changed then).
std::int32_t replace_remaining_at_once(Editor& editor, const std::vector<std::uint8_t>& replacement);

}  // namespace lumaret
