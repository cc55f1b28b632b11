// A compiled regular expression over bytes, one byte per character, so that
// the document is matched as it stands and never decoded. The engine (RE2)
// needs no backtracking, so no pattern can take longer than linear time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret {

// A match or group as offsets into the searched text; a group that took no
// part in the match is `absent`.
struct RegexSpan {
    static constexpr std::size_t absent = static_cast<std::size_t>(-1);
    std::size_t start = absent;
    std::size_t end = absent;
    bool empty() const { return start == end; }
};

// The match (index 0) and the groups a replacement can name, \1 to \9.
inline constexpr std::size_t named_groups = 10;
using RegexGroups = std::array<RegexSpan, named_groups>;

class Regex {
public:
    // Compiles `pattern`: A-Z and a-z match each other unless `match_case`;
    // with `whole_word` a match neither follows nor precedes an ASCII letter,
    // digit or underscore. Check `valid` (and `error`) before searching.
    Regex(std::span<const std::uint8_t> pattern, bool match_case, bool whole_word);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool valid() const;
    // The engine's message for a pattern it cannot compile.
    const std::string& error() const { return error_; }
    // Whether the pattern names a line break (\n, \r, or those bytes), so that
    // its matches may run across lines.
    bool spans_lines() const { return spans_lines_; }
    // The pattern's own groups, \1 and up.
    int group_count() const;
    // Whether a match in a line's text is also found when several lines are
    // searched as one text, each line's text ending in its line break: so
    // unless the pattern has $, \A or \z, which only the line's own end or
    // start would satisfy.
    bool fits_runs_of_lines() const { return fits_runs_of_lines_; }

    // The leftmost match in `text` that starts in [from, text.size()] and
    // ends by `end_limit` (at most text.size()). The whole text is the
    // context of ^, $ and word tests. An empty match at `no_empty_at` does not
    // count. With `groups`, it gets the match (index 0) and the groups \1 to \9.
    bool find(std::string_view text, std::size_t from, std::size_t end_limit, RegexSpan& match,
              std::size_t no_empty_at = RegexSpan::absent, RegexGroups* groups = nullptr) const;

    struct Engine;

private:
    std::unique_ptr<Engine> engine_;
    std::string error_;
    bool spans_lines_ = false;
    bool fits_runs_of_lines_ = false;
    bool whole_word_ = false;
};

// Whether a pattern names a line break: \n, \r, a hexadecimal or octal escape
// of LF or CR, or one of those bytes itself.
bool pattern_names_line_break(std::span<const std::uint8_t> pattern);

// The replacement for one match: \0 to \9 become the match and its groups
// (nothing for a group that did not take part), \\ one backslash; every
// other byte, a lone backslash included, stands for itself.
void expand_replacement(std::span<const std::uint8_t> replacement, std::string_view text, const RegexGroups& groups,
                        std::vector<std::uint8_t>& out);

}  // namespace lumaret
