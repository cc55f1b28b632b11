/*
 * Runs a compiled pattern over the document and reports matches as line and offset pairs. A
 * pattern that spans lines is matched against one string built in the constructor, with
 * flat_offset and position_of translating positions on the way in and out. Other patterns are
 * matched line by line on views of the document's own memory, and first_candidate_line lets the
 * forward search jump over lines without a match. The string, the views and the remembered run of
 * lines all describe the document as it stood, so it must not be edited while the haystack or a
 * hit's text is still in use.
 */
#include "find/regex_haystack.h"

#include <algorithm>

#include "view/document_view.h"

namespace lumaret {
namespace {

// The hit's text is a view, not a copy: for a flat search it points into text_ and dies with the
// haystack, otherwise into the line's bytes.
RegexHit hit_at(std::string_view text, BytePos start, BytePos end, const RegexGroups& groups) {
    return {start, end, text, groups};
}

}  // namespace

RegexHaystack::RegexHaystack(DocumentView& editor, const Regex& regex)
    : editor_(editor), regex_(regex), flat_(regex.spans_lines()), line_count_(editor.document.lines().count()) {
    if (!flat_) return;
    std::size_t total = 0;
    for (std::int32_t i = 0; i < line_count_; ++i) total += static_cast<std::size_t>(editor.document.lines().length(i));
    text_.reserve(total);
    starts_.reserve(static_cast<std::size_t>(line_count_) + 1);
    for (std::int32_t i = 0; i < line_count_; ++i) {
        const Line& l = editor.document.whole_line(i);
        starts_.push_back(text_.size());
        text_.append(reinterpret_cast<const char*>(l.data), static_cast<std::size_t>(l.length));
    }
    // One extra entry marks the end of the text. Lines of 3 and 1 bytes give starts 0, 3, 4.
    starts_.push_back(text_.size());
}

std::string_view RegexHaystack::line_text(std::int32_t line) const {
    const Line& l = editor_.document.whole_line(line);
    return {reinterpret_cast<const char*>(l.data), static_cast<std::size_t>(text_length(l))};
}

std::size_t RegexHaystack::flat_offset(BytePos at) const {
    // Takes in `beyond` as well, whose line is past any real one, so an open bound becomes the end
    // of the text.
    if (at.line >= line_count_) return text_.size();
    const std::size_t start = starts_[static_cast<std::size_t>(at.line)];
    return std::min(start + static_cast<std::size_t>(std::max(at.offset, 0)), text_.size());
}

BytePos RegexHaystack::position_of(std::size_t flat) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.begin() + line_count_, flat);
    const auto line = static_cast<std::int32_t>(after - starts_.begin()) - 1;
    return {static_cast<std::int32_t>(flat - starts_[static_cast<std::size_t>(line)]), line};
}

BytePos RegexHaystack::last() const {
    const std::int32_t line = line_count_ - 1;
    if (flat_) return position_of(text_.size());
    return {static_cast<std::int32_t>(line_text(line).size()), line};
}

bool RegexHaystack::step(BytePos& at) const {
    if (flat_) {
        const std::size_t flat = flat_offset(at);
        if (flat >= text_.size()) return false;
        at = position_of(flat + 1);
        return true;
    }
    // The place just after a line's last text byte is a position too, since an empty match can
    // stand there. The step after it goes to the next line's start, passing over the terminator.
    if (at.offset < static_cast<std::int32_t>(line_text(at.line).size())) {
        ++at.offset;
        return true;
    }
    if (at.line + 1 >= line_count_) return false;
    at = {0, at.line + 1};
    return true;
}

bool RegexHaystack::step_back(BytePos& at) const {
    if (flat_) {
        const std::size_t flat = flat_offset(at);
        if (flat == 0) return false;
        at = position_of(flat - 1);
        return true;
    }
    if (at.offset > 0) {
        --at.offset;
        return true;
    }
    if (at.line == 0) return false;
    at = {static_cast<std::int32_t>(line_text(at.line - 1).size()), at.line - 1};
    return true;
}

std::optional<RegexHit> RegexHaystack::next(BytePos from, BytePos before, BytePos end_limit,
                                            std::optional<BytePos> no_empty_at, bool with_groups) const {
    RegexGroups groups;
    RegexGroups* wanted = with_groups ? &groups : nullptr;
    RegexSpan match;
    if (flat_) {
        const std::size_t start_bound = flat_offset(before);
        const std::size_t from_flat = flat_offset(from);
        const std::size_t empty_at = no_empty_at ? flat_offset(*no_empty_at) : RegexSpan::absent;
        // `beyond` maps to the text's size, so without the exception an empty match at the very
        // end could not be found.
        if (from_flat >= start_bound && before != beyond) return std::nullopt;
        if (!regex_.find(text_, from_flat, flat_offset(end_limit), match, empty_at, wanted)) return std::nullopt;
        if (before != beyond && match.start >= start_bound) return std::nullopt;
        return hit_at(text_, position_of(match.start), position_of(match.end), groups);
    }
    const std::int32_t last_line = std::min({before.line, end_limit.line, line_count_ - 1});
    for (std::int32_t line = std::max(from.line, 0); line <= last_line; ++line) {
        // The first line may begin part way in and the last may be cut by a bound, so both are
        // searched alone. The jump goes no further than last_line, which therefore still gets its
        // own search.
        if (regex_.fits_runs_of_lines() && line != from.line && line < last_line) {
            line = first_candidate_line(line, last_line);
        }
        const std::string_view text = line_text(line);
        const std::size_t lo = line == from.line ? static_cast<std::size_t>(std::max(from.offset, 0)) : 0;
        // A start inside the terminator has nothing left on this line; one exactly at the end of
        // the text can still hold an empty match.
        if (lo > text.size()) continue;
        // `before` is exclusive, so at offset 0 no match can start on its line.
        if (line == before.line && before.offset <= 0) break;
        const std::size_t limit = line == end_limit.line
                                      ? std::min(static_cast<std::size_t>(std::max(end_limit.offset, 0)), text.size())
                                      : text.size();
        const std::size_t empty_at = no_empty_at && no_empty_at->line == line
                                         ? static_cast<std::size_t>(no_empty_at->offset)
                                         : RegexSpan::absent;
        if (regex_.find(text, lo, limit, match, empty_at, wanted)) {
            // This is the last line allowed, so a match starting at or after the bound ends the
            // search.
            if (line == before.line && match.start >= static_cast<std::size_t>(before.offset)) return std::nullopt;
            return hit_at(text, {static_cast<std::int32_t>(match.start), line},
                          {static_cast<std::int32_t>(match.end), line}, groups);
        }
    }
    return std::nullopt;
}

std::int32_t RegexHaystack::first_candidate_line(std::int32_t line, std::int32_t stop) const {
    // Lines not edited since the load lie in the file's buffer in order. The
    // run found last holds on for every later line in it: a Replace All asks
    // from line after line of it.
    if (line < run_start_ || line >= run_end_) {
        const Line& first = editor_.document.whole_line(line);
        const std::uint8_t* end = first.data + first.length;
        run_start_ = line;
        run_end_ = line + 1;
        while (run_end_ < stop) {
            const Line& next = editor_.document.whole_line(run_end_);
            if (next.data != end) break;
            end += next.length;
            ++run_end_;
        }
    }
    // The remembered run may have been measured for a later stop, so it is cut to this one.
    const std::int32_t run_end = std::min(run_end_, stop);
    if (run_end - line < 2) return line;
    const Line& first = editor_.document.whole_line(line);
    const Line& last = editor_.document.whole_line(run_end - 1);
    const auto size = static_cast<std::size_t>(last.data + last.length - first.data);
    // A match within a line's text stands in the run too, where its end of
    // text is a line break, so the run is searched at once and only the line
    // where something was found is searched alone; that may have been a match
    // across lines, and the search goes on after it.
    RegexSpan match;
    // The line at run_end was not part of this search; it is returned as the next candidate for
    // the caller to test alone.
    if (!regex_.find({reinterpret_cast<const char*>(first.data), size}, 0, size, match)) return run_end;
    std::size_t at = 0;
    for (;; ++line) {
        const auto length = static_cast<std::size_t>(editor_.document.lines().length(line));
        // Walks whole line lengths until they pass the match's start. With lengths 4, 3 and 5, a
        // match at 5 is not below 4 but is below 7, so the second line is returned.
        if (match.start < at + length) return line;
        at += length;
    }
}

// The engine searches forwards, so the last match is found by trying again one byte after each
// match's start and keeping the latest that starts by the bound, here inclusive. Overlapping
// matches count: for "aa" in "aaa" the match at 0 is followed by the one at 1, which wins. Groups
// are left empty.
std::optional<RegexHit> RegexHaystack::previous(BytePos from, BytePos to, BytePos end_limit) const {
    RegexSpan match;
    if (flat_) {
        const std::size_t lo = flat_offset(from);
        const std::size_t hi = flat_offset(to);
        const std::size_t limit = flat_offset(end_limit);
        std::optional<RegexSpan> best;
        for (std::size_t at = lo; at <= hi && regex_.find(text_, at, limit, match) && match.start <= hi;
             at = match.start + 1) {
            best = match;
        }
        if (!best) return std::nullopt;
        return hit_at(text_, position_of(best->start), position_of(best->end), {});
    }
    for (std::int32_t line = std::min(to.line, line_count_ - 1); line >= std::max(from.line, 0); --line) {
        // A match on a line after the limit's could not end by it.
        if (line > end_limit.line) continue;
        const std::string_view text = line_text(line);
        const std::size_t lo = line == from.line ? static_cast<std::size_t>(std::max(from.offset, 0)) : 0;
        const std::size_t hi = line == to.line ? static_cast<std::size_t>(std::max(to.offset, 0)) : text.size();
        const std::size_t limit = line == end_limit.line
                                      ? std::min(static_cast<std::size_t>(std::max(end_limit.offset, 0)), text.size())
                                      : text.size();
        std::optional<RegexSpan> best;
        // `hi` can lie past the line's text, inside its terminator, so the search start is held to
        // the text's size as well.
        for (std::size_t at = lo;
             at <= std::min(hi, text.size()) && regex_.find(text, at, limit, match) && match.start <= hi;
             at = match.start + 1) {
            best = match;
        }
        // Lines are taken from the bottom up, so the first one with a match holds the answer.
        if (best) {
            return hit_at(text, {static_cast<std::int32_t>(best->start), line},
                          {static_cast<std::int32_t>(best->end), line}, {});
        }
    }
    return std::nullopt;
}

}  // namespace lumaret
