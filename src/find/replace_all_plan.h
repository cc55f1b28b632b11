// Which occurrences Replace All takes, found in one walk over the document as
// it stands before any of them is replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumaret {

struct DocumentView;
struct SearchTexts;

struct Occurrence {
    std::int32_t line;
    std::int32_t offset;  // in the line as it was before the pass
    std::uint32_t rank;   // its place in the order of replacement
};

struct ReplacePlan {
    std::vector<Occurrence> order;  // as the one-at-a-time loop replaces them
    std::size_t first_run = 0;      // how many of them it replaces before it wraps to the top
};

// The occurrences the loop would replace, starting with the selected one: on
// to the end of the document, then from the top up to the search origin, and
// not the first one whose removal would take in the origin. False, with
// nothing planned, when the selected one's removal would.
bool plan_replacements(const DocumentView& editor, const SearchTexts& texts,
                       const std::vector<std::uint8_t>& replacement, ReplacePlan& plan);

}  // namespace lumaret
