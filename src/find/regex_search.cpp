#include "find/regex_search.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "common/text.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "find/regex.h"
#include "find/regex_haystack.h"
#include "find/search.h"
#include "find/search_steps.h"
#include "find/search_texts.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

constexpr BytePos beyond = RegexHaystack::beyond;

BytePos caret_at(const DocumentView& editor) { return editor.selection.caret; }

void select_range(DocumentView& editor, BytePos start, BytePos end, bool notify) {
    move_caret_to_byte(editor, start.offset, start.line,
                       {.reset_anchor = true, .forget_search_origin = false, .notify = false});
    move_caret_to_byte(editor, end.offset, end.line,
                       {.reset_anchor = false, .forget_search_origin = false, .notify = notify});
}

// Positions from `from` on, wrapping past the end, up to the origin.
std::optional<RegexHit> search_forwards(const RegexHaystack& hay, BytePos from, bool test_first, BytePos origin,
                                        std::optional<BytePos> no_empty_at) {
    if (!test_first) {
        if (!hay.step(from)) from = hay.first();
        if (from == origin) return std::nullopt;
    }
    if (from < origin) return hay.next(from, origin, beyond, no_empty_at);
    if (auto hit = hay.next(from, beyond, beyond, no_empty_at)) return hit;
    return hay.next(hay.first(), origin);
}

// Match starts from `top` down, wrapping past the top, to just after the
// origin. The first match found from the selection ends by its start.
std::optional<RegexHit> search_backwards(const RegexHaystack& hay, BytePos top, bool test_first, BytePos origin) {
    const BytePos end_limit = test_first ? top : beyond;
    if (!test_first) {
        if (!hay.step_back(top)) top = hay.last();
        if (top == origin) return std::nullopt;
    }
    BytePos after_origin = origin;
    const bool room_after = hay.step(after_origin);
    if (top > origin) {
        if (!room_after) return std::nullopt;
        return hay.previous(after_origin, top, end_limit);
    }
    if (auto hit = hay.previous(hay.first(), top, end_limit)) return hit;
    if (!room_after) return std::nullopt;
    return hay.previous(after_origin, hay.last());
}

// The match the selection holds, if it is one: it starts at the selection's
// start and ends at its end. An empty match found last counts at the caret.
std::optional<RegexHit> selected_match(DocumentView& editor, const RegexHaystack& hay) {
    BytePos start;
    BytePos end;
    if (has_selection(editor)) {
        start = editor.selection.start;
        end = editor.selection.end;
    } else {
        const SearchState& search = editor.search;
        start = end = caret_at(editor);
        if (search.last_match != start) {
            return std::nullopt;
        }
    }
    BytePos after = start;
    const BytePos before = hay.step(after) ? after : beyond;
    std::optional<RegexHit> hit = hay.next(start, before, beyond, std::nullopt, true);
    if (!hit || hit->start != start || hit->end != end) return std::nullopt;
    return hit;
}

// A replacement in the making: the bytes that take the place of the document
// from `start` to `end`, old bytes between matches included.
struct Segment {
    BytePos start;
    BytePos end;
    std::vector<std::uint8_t> bytes;
    std::int32_t matches = 0;
};

// The document's bytes from one position to a later one, as they stand.
void append_document(DocumentView& editor, BytePos from, BytePos to, std::vector<std::uint8_t>& out) {
    for (std::int32_t line = from.line; line <= to.line; ++line) {
        const Line& l = editor.document.whole_line(line);
        const std::int32_t begin = line == from.line ? from.offset : 0;
        const std::int32_t stop = line == to.line ? to.offset : l.length;
        if (stop > begin) out.insert(out.end(), l.data + begin, l.data + stop);
    }
}

// A segment closes once it holds this much, at a line break between matches,
// or when unchanged whole lines lie between one match and the next, so that
// neither a few matches far apart nor many close together cost an edit each.
constexpr std::size_t segment_bytes = 16u << 20;
constexpr std::int32_t segment_gap_lines = 64;

struct Placed {
    std::size_t segment = 0;
    std::size_t start = 0;  // into the segment's bytes
    std::size_t end = 0;
};

// Where an offset into a segment's new bytes lands once every segment is in.
BytePos landed(const std::vector<Segment>& segments, std::size_t index, std::size_t at, std::int64_t line_shift) {
    const Segment& segment = segments[index];
    const auto begin = segment.bytes.begin();
    const auto breaks = std::count(begin, begin + static_cast<std::ptrdiff_t>(at), byte_lf);
    if (breaks == 0) {
        return {segment.start.offset + static_cast<std::int32_t>(at),
                static_cast<std::int32_t>(segment.start.line + line_shift)};
    }
    const auto last_break =
        std::find(std::make_reverse_iterator(begin + static_cast<std::ptrdiff_t>(at)), segment.bytes.rend(), byte_lf);
    const auto after_break = static_cast<std::size_t>(segment.bytes.rend() - last_break);
    return {static_cast<std::int32_t>(at - after_break),
            static_cast<std::int32_t>(segment.start.line + line_shift + breaks)};
}

std::int32_t replace_all(DocumentView& editor, SearchTexts& texts, const Regex& regex,
                         std::span<const std::uint8_t> replacement) {
    const RegexHaystack hay(editor, regex);
    SearchState& search = editor.search;
    BytePos origin;
    if (search.has_origin()) {
        origin = *search.origin;
    } else if (const auto selected = selected_match(editor, hay)) {
        origin = selected->start;
    } else {
        origin = selection_start_point(editor, 1);
    }
    // In the document's order: the matches before the origin, which the
    // search reaches last, then those from it on.
    std::vector<Segment> segments;
    Placed last_placed;
    bool any_before_origin = false;
    std::optional<BytePos> previous_end;
    const auto take = [&](const RegexHit& hit, bool before_origin) {
        const bool new_segment = segments.empty() || (hit.start.line > previous_end->line &&
                                                      (segments.back().bytes.size() >= segment_bytes ||
                                                       hit.start.line - previous_end->line > segment_gap_lines));
        if (new_segment) {
            // A segment left mostly empty gives its room back, so that many
            // matches far apart do not each hold a full segment's.
            if (!segments.empty() && segments.back().bytes.size() * 2 < segments.back().bytes.capacity()) {
                segments.back().bytes.shrink_to_fit();
            }
            segments.push_back({hit.start, hit.start, {}, 0});
            segments.back().bytes.reserve(segment_bytes + segment_bytes / 4);
        }
        Segment& segment = segments.back();
        append_document(editor, segment.end, hit.start, segment.bytes);
        const std::size_t start = segment.bytes.size();
        expand_replacement(replacement, hit.text, hit.groups, segment.bytes);
        segment.end = hit.end;
        ++segment.matches;
        previous_end = hit.end;
        if (before_origin || !any_before_origin) last_placed = {segments.size() - 1, start, segment.bytes.size()};
        any_before_origin = any_before_origin || before_origin;
    };
    BytePos at = hay.first();
    std::optional<BytePos> no_empty_at;
    while (auto hit = hay.next(at, origin, origin, no_empty_at, true)) {
        take(*hit, true);
        at = hit->end;
        no_empty_at = hit->end;
    }
    if (!(no_empty_at && *no_empty_at == origin)) no_empty_at.reset();
    at = origin;
    while (auto hit = hay.next(at, beyond, beyond, no_empty_at, true)) {
        take(*hit, false);
        at = hit->end;
        no_empty_at = hit->end;
    }
    if (segments.empty()) {
        report_wrap(editor, texts, false);
        search.origin.reset();
        return 0;
    }
    // A line longer than its 32-bit length can hold: nothing changes.
    for (const Segment& segment : segments) {
        if (segment.bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
            report_out_of_memory(editor);
            return 0;
        }
    }

    // One undo step; the last segment goes in first, so that every position
    // found before it still holds.
    std::int32_t count = 0;
    std::size_t applied_from = segments.size();
    {
        UndoGroup group(editor.document.history());
        for (std::size_t i = segments.size(); i-- > 0;) {
            Segment& segment = segments[i];
            select_range(editor, segment.start, segment.end, false);
            if (!insert_bytes(
                    editor, segment.bytes.data(), static_cast<std::int32_t>(segment.bytes.size()),
                    {.record_undo = true, .select_inserted = true, .notify = false, .keep_search_origin = true})) {
                break;
            }
            applied_from = i;
            count += segment.matches;
        }
    }
    // The last replacement the search made on its way round ends selected.
    if (last_placed.segment >= applied_from) {
        std::int64_t line_shift = 0;
        for (std::size_t i = applied_from; i < last_placed.segment; ++i) {
            const Segment& segment = segments[i];
            line_shift += std::count(segment.bytes.begin(), segment.bytes.end(), byte_lf) -
                          (segment.end.line - segment.start.line);
        }
        select_range(editor, landed(segments, last_placed.segment, last_placed.start, line_shift),
                     landed(segments, last_placed.segment, last_placed.end, line_shift), false);
    }
    // As at the end of any Replace All: back at its start.
    search.last_match.reset();
    search.match_count = 0;
    search.origin.reset();
    return count;
}

}  // namespace

const Regex* compiled_regex(DocumentView& editor, SearchTexts& texts) {
    if (!texts.regex) {
        const std::vector<std::uint8_t> none;
        const std::vector<std::uint8_t>& pattern = texts.find_string ? *texts.find_string : none;
        try {
            texts.regex = std::make_shared<const Regex>(pattern, texts.match_case, texts.match_whole_word);
        } catch (const std::bad_alloc&) {
            report_out_of_memory(editor);
            return nullptr;
        }
    }
    if (texts.regex->valid()) return texts.regex.get();
    MessageBoxPort& messages = editor.platform.messages;
    const std::intptr_t focus = messages.focused_window();
    const std::string& error = texts.regex->error();
    const WideString text =
        limit_text(u"Invalid regular expression: " +
                   editor.platform.code_pages.to_wide(reinterpret_cast<const std::uint8_t*>(error.data()), error.size(),
                                                      editor.settings.font_cp));
    messages.show_message(text, u"Lumaret", MessageButtons::ok, MessageIcon::warning, MessageOwner::find_window);
    messages.restore_focus(focus);
    return nullptr;
}

namespace {

bool search_from(DocumentView& editor, SearchTexts& texts, const Regex& regex, BytePos start, bool skip,
                 std::int32_t direction, FindOptions options) {
    const RegexHaystack hay(editor, regex);
    SearchState& search = editor.search;
    const BytePos origin = search.origin.value_or(BytePos{});
    bool test_first = !skip;
    std::optional<BytePos> no_empty_at;
    if (skip && options.after_replace) {
        // Go on right after (or before) the text the replace put in; an
        // empty match there would stand where the last one did.
        if (has_selection(editor)) {
            start = direction > 0 ? editor.selection.end : editor.selection.start;
            if (start == origin) {
                report_wrap(editor, texts, options.silent);
                return false;
            }
        } else {
            start = caret_at(editor);
        }
        test_first = true;
        no_empty_at = start;
    }
    const std::optional<RegexHit> hit = direction > 0 ? search_forwards(hay, start, test_first, origin, no_empty_at)
                                                      : search_backwards(hay, start, test_first, origin);
    if (!hit) {
        report_wrap(editor, texts, options.silent);
        return false;
    }
    // Backwards too the last match is remembered by its start, where the
    // next search back goes on from.
    note_match(editor, hit->start.line, hit->start.offset);
    select_range(editor, hit->start, hit->end, !options.after_replace);
    return true;
}

std::int32_t replace(DocumentView& editor, SearchTexts& texts, const Regex& regex, bool all) {
    const std::vector<std::uint8_t> none;
    const std::vector<std::uint8_t>& replacement = texts.replace_string ? *texts.replace_string : none;
    if (all) return replace_all(editor, texts, regex, replacement);
    std::int32_t count = 0;
    {
        const RegexHaystack hay(editor, regex);
        if (const std::optional<RegexHit> hit = selected_match(editor, hay)) {
            SearchState& search = editor.search;
            if (!search.has_origin()) {
                search.origin = hit->start;
                search.search_direction = 1;
            }
            if (!search.has_last_match()) {
                search.last_match = hit->start;
                search.match_count = 1;
            }
            std::vector<std::uint8_t> bytes;
            expand_replacement(replacement, hit->text, hit->groups, bytes);
            if (!insert_bytes(
                    editor, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                    {.record_undo = true, .select_inserted = true, .notify = false, .keep_search_origin = true})) {
                return 0;
            }
            count = 1;
        }
    }
    if (!find_next(editor, texts, 1, {.after_replace = true, .silent = false})) editor.search.origin.reset();
    return count;
}

}  // namespace

// The copy of the document a pattern across lines searches, the bytes a
// Replace All puts in and the engine's own memory come from the standard
// containers; when they run out, nothing has changed yet.
bool regex_search_from(DocumentView& editor, SearchTexts& texts, const Regex& regex, BytePos start, bool skip,
                       std::int32_t direction, FindOptions options) {
    try {
        return search_from(editor, texts, regex, start, skip, direction, options);
    } catch (const std::bad_alloc&) {
        report_out_of_memory(editor);
        return false;
    }
}

std::int32_t regex_replace(DocumentView& editor, SearchTexts& texts, const Regex& regex, bool all) {
    try {
        return replace(editor, texts, regex, all);
    } catch (const std::bad_alloc&) {
        report_out_of_memory(editor);
        return 0;
    }
}

}  // namespace lumaret
