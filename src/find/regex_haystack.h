// The document as a regular expression sees it: each line's text alone, or,
// for a pattern that names a line break, every byte of the document in one
// run (a copy, made once per command) so that a match can cross lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/line.h"
#include "find/regex.h"

namespace lumaret {

struct DocumentView;

struct RegexHit {
    BytePos start;
    BytePos end;
    std::string_view text;  // what the group offsets point into
    RegexGroups groups;     // when asked: the match and its groups
};

class RegexHaystack {
public:
    // No bound: past every position of the document.
    static constexpr BytePos beyond{INT32_MAX, INT32_MAX};

    RegexHaystack(DocumentView& editor, const Regex& regex);

    bool spans_lines() const { return flat_; }
    BytePos first() const { return {0, 0}; }
    // The last position a match can start at.
    BytePos last() const;
    // The position one byte on (or back); false past either end.
    bool step(BytePos& at) const;
    bool step_back(BytePos& at) const;

    // The first match that starts in [from, before) and ends by `end_limit`;
    // an empty match at `no_empty_at` does not count.
    std::optional<RegexHit> next(BytePos from, BytePos before, BytePos end_limit = beyond,
                                 std::optional<BytePos> no_empty_at = std::nullopt, bool with_groups = false) const;
    // The match that starts last in [from, to] and ends by `end_limit`.
    std::optional<RegexHit> previous(BytePos from, BytePos to, BytePos end_limit = beyond) const;

private:
    std::string_view line_text(std::int32_t line) const;
    std::size_t flat_offset(BytePos at) const;
    BytePos position_of(std::size_t flat) const;
    // From `line` on, before `stop`: the first line that may hold a match,
    // found by searching runs of lines that lie one after another in memory
    // at once; `stop` when none does.
    std::int32_t first_candidate_line(std::int32_t line, std::int32_t stop) const;

    DocumentView& editor_;
    const Regex& regex_;
    bool flat_;
    std::int32_t line_count_;
    std::string text_;                 // the whole document, when flat
    std::vector<std::size_t> starts_;  // where each line starts in it
    // The lines [run_start_, run_end_) lie one after another in memory.
    mutable std::int32_t run_start_ = 0;
    mutable std::int32_t run_end_ = 0;
};

}  // namespace lumaret
