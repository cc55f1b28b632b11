// Replace All in one pass over the document, for texts without line bytes.
// One at a time, every replacement copies its line and walks it for columns:
// 11 thousand whole-word replacements on a 1 MiB line with a TAB every 64
// bytes took 72 s that way; the pass makes 1.1 million on 100 MiB in 2 s.
#pragma once

#include <cstdint>
#include <vector>

namespace lumaret {

struct DocumentView;
struct SearchTexts;

struct OnePassResult {
    std::int32_t replaced = 0;  // 0: nothing changed; replace this occurrence one at a time
    bool try_later = true;      // a later occurrence may still go in one pass
};

// With the selection on an occurrence the search has found, replaces it and
// every occurrence the one-at-a-time loop would replace after it, rewriting
// each line once. Stops at the search origin, or before an occurrence whose
// removal would take in the origin, which the loop moves in its own way.
// Leaves the document, the undo records, the caret, the selection and the
// search state as that loop does right after its last replacement.
OnePassResult replace_remaining_at_once(DocumentView& editor, SearchTexts& texts,
                                        const std::vector<std::uint8_t>& replacement);

}  // namespace lumaret
