/*
 * Finds the find bytes from a position in the document and selects the match, or replaces the
 * selected match and moves to the next one, once or until the walk is back where it began. Forward
 * walks take a line at a time: a filter on the first and last byte picks candidates, a full
 * comparison confirms them, and the whole-word test comes last. Backward walks test one end
 * position after another. Successive calls continue from each other through editor.search, which
 * holds the origin that ends a walk, the last match, the direction and a count. When the regex
 * setting is on, the same state goes to the regex functions instead.
 */
#include "find/search.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/text.h"
#include "document/words.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "find/search_texts.h"
#include "view/document_view.h"
#include "platform/find_lists.h"
#include "find/regex_search.h"
#include "find/replace_all.h"
#include "find/search_steps.h"
#include "settings/history.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/selection.h"

namespace lumaret {
namespace {

// Folds ASCII letters only; bytes of 0x80 and above stay as they are, so letters outside ASCII
// match in their own case alone.
std::uint8_t fold(std::uint8_t byte) { return byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte; }

Line line_at(const DocumentView& editor, std::int32_t line) { return editor.document.whole_line(line); }

// The caller must have checked that find.size() bytes can be read at `text`; there is no bound
// here.
bool bytes_match(const std::uint8_t* text, std::span<const std::uint8_t> find, bool match_case) {
    if (match_case) return std::memcmp(text, find.data(), find.size()) == 0;
    for (std::size_t i = 0; i < find.size(); ++i) {
        if (fold(text[i]) != fold(find[i])) return false;
    }
    return true;
}

// Whether the find bytes start at offset `start` of a line, whole word
// included when asked.
bool matches_from(const DocumentView& editor, const SearchTexts& texts, std::int32_t line, std::int64_t start) {
    const std::vector<std::uint8_t>& find = *texts.find_string;
    const Line& l = line_at(editor, line);
    const auto length = static_cast<std::int64_t>(find.size());
    // `start` is 64-bit and may be negative: the backward walk passes the match's end less the
    // find length, so a find text of 5 bytes tested at offset 3 gives -2 and is refused before any
    // byte is read.
    if (start < 0 || start + length > l.length) return false;
    if (!bytes_match(l.data + start, find, texts.match_case)) return false;
    return !texts.match_whole_word ||
           is_whole_word(editor, line, static_cast<std::int32_t>(start), static_cast<std::int32_t>(length));
}

// One byte of the find text as the candidate filter compares it: a letter
// is OR-ed with 0x20 when folding, which maps exactly its two cases onto it.
struct FilterByte {
    std::uint8_t value;
    std::uint8_t fold_mask;

    // For 'K' (0x4B) when folding, the mask is 0x20 and the value 0x6B, so 0x4B and 0x6B both
    // pass. A non-letter such as '[' (0x5B) keeps mask 0, as OR-ing 0x20 would let it pass for '{'
    // (0x7B).
    FilterByte(std::uint8_t byte, bool match_case) {
        const std::uint8_t lower = fold(byte);
        fold_mask = !match_case && lower >= 'a' && lower <= 'z' ? 0x20 : 0;
        value = fold_mask != 0 ? lower : byte;
    }
    bool accepts(std::uint8_t byte) const { return static_cast<std::uint8_t>(byte | fold_mask) == value; }
};

// The next offset in [from, limit) of a line where the find text's first and
// last bytes stand (either case when folding), or `limit`. Only offsets whose
// whole match fits the line are candidates, so `limit` is at most the line's
// length less the find length plus one.
std::int32_t next_candidate(std::span<const std::uint8_t> find, bool match_case, const Line& line, std::int32_t from,
                            std::int32_t limit) {
    // front() and back() need a find text of at least one byte; has_find_text guards the commands
    // and find_next for this.
    const FilterByte first(find.front(), match_case);
    const FilterByte last(find.back(), match_case);
    const std::uint8_t* data = line.data;
    const auto back = static_cast<std::int32_t>(find.size()) - 1;
    std::int32_t at = from;
#if defined(__SSE2__)
    const __m128i first_value = _mm_set1_epi8(static_cast<char>(first.value));
    const __m128i first_mask = _mm_set1_epi8(static_cast<char>(first.fold_mask));
    const __m128i last_value = _mm_set1_epi8(static_cast<char>(last.value));
    const __m128i last_mask = _mm_set1_epi8(static_cast<char>(last.fold_mask));
    // Compares 16 start offsets at once, the heads at `at` and the tails `back` bytes further on.
    // The bound keeps both loads inside the line: with 100 bytes and a find text of 5, limit is 96
    // and back is 4, so the last block starts at 80 at the latest and its tails end at byte 99.
    for (; at + 16 <= limit; at += 16) {
        const __m128i heads = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)), first_mask);
        const __m128i tails =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + back)), last_mask);
        const int hits =
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first_value), _mm_cmpeq_epi8(tails, last_value)));
        // Bit n of hits stands for offset at + n, so the lowest set bit is the leftmost candidate.
        // The zero test has to come first, since __builtin_ctz is undefined for 0.
        if (hits != 0) return at + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    // Takes the fewer than 16 offsets left over by the blocks, or the whole range where SSE2 is
    // absent.
    for (; at < limit; ++at) {
        if (first.accepts(data[at]) && last.accepts(data[at + back])) return at;
    }
    return limit;
}

std::int32_t first_match(const DocumentView& editor, const SearchTexts& texts, std::int32_t line, std::int32_t from,
                         std::int32_t to, bool whole_word) {
    const Line& l = line_at(editor, line);
    const std::vector<std::uint8_t>& find = *texts.find_string;
    const auto find_length = static_cast<std::int32_t>(find.size());
    // After a whole-word refusal the search resumes one byte on, not a find length on, because the
    // next match may overlap the refused one: "a a" in "xa a a" is refused at 1 for the x before
    // it and accepted at 3.
    for (std::int32_t at = first_match_in_line(l, find, texts.match_case, from, to); at >= 0;
         at = first_match_in_line(l, find, texts.match_case, at + 1, to)) {
        if (!whole_word || is_whole_word(editor, line, at, find_length)) return at;
    }
    return -1;
}

void select_match(DocumentView& editor, std::int32_t line, std::int32_t start, std::int32_t end, bool after_replace) {
    // The first move sets the anchor at the match's start and the second carries the caret to its
    // end, so only the second may notify. Both keep the search origin, which later calls still
    // need to know where to stop.
    move_caret_to_byte(editor, start, line, {.reset_anchor = true, .forget_search_origin = false, .notify = false});
    move_caret_to_byte(editor, end, line,
                       {.reset_anchor = false, .forget_search_origin = false, .notify = !after_replace});
}

}  // namespace

void report_wrap(DocumentView& editor, SearchTexts& texts, bool silent) {
    SearchState& search = editor.search;
    MessageBoxPort& messages = editor.platform.messages;
    // The focus is read before the message box can take it, and handed back afterwards.
    const std::intptr_t focus = messages.focused_window();
    if (!silent) {
        WideString text;
        // A nonzero count means the walk came round after finding something; zero means the text
        // was not found. The count must therefore be read before it is cleared below.
        if (search.match_count != 0) {
            text = u"Find reached the starting point of the search.";
        } else {
            const std::vector<std::uint8_t>& find = *texts.find_string;
            text = limit_text(u"The following text was not found:\n\n" +
                              editor.platform.code_pages.to_wide(find.data(), find.size(), editor.settings.font_cp) +
                              u"\n");
        }
        messages.show_message(text, u"Lumaret", MessageButtons::ok, MessageIcon::information,
                              MessageOwner::find_window);
    }
    messages.restore_focus(focus);
    // The origin stays set. With no last match, the next find_next in the same direction starts at
    // the origin again and tests that position too.
    search.last_match.reset();
    search.match_count = 0;
}

// `offset` is the walk's own position: the match's start going forwards, but its end going
// backwards. A backward match on bytes 4 to 6 is noted as 7, and the next backward search steps
// from there to 6.
void note_match(DocumentView& editor, std::int32_t line, std::int32_t offset) {
    SearchState& search = editor.search;
    // Without a last match the count restarts at 1, whatever it held before.
    search.match_count = search.has_last_match() ? search.match_count + 1 : 1;
    search.last_match = BytePos{offset, line};
}

// The start of a search: the caret, or the selection's end (forwards) or start.
BytePos selection_start_point(const DocumentView& editor, std::int32_t direction) {
    if (!has_selection(editor)) return editor.selection.caret;
    return direction > 0 ? editor.selection.end : editor.selection.start;
}

namespace {

bool search_forwards(DocumentView& editor, SearchTexts& texts, BytePos p, bool test_first, FindOptions options) {
    const SearchState& search = editor.search;
    const BytePos origin = search.origin.value_or(BytePos{-1, 0});
    const auto find_length = static_cast<std::int32_t>(texts.find_string->size());
    const std::int32_t last_line = editor.document.lines().count() - 1;
    // If the last match is at offset 5 and the origin is there too, `from` becomes 6 and the
    // origin lies behind it. The walk then goes right round the document and ends after testing
    // offsets 0 to 4 of this line.
    std::int32_t from = test_first ? p.offset : p.offset + 1;
    // A walk that starts on the origin itself tests it first; in every other
    // case, and after wrapping round, reaching the origin ends the walk.
    bool first_pass = true;
    for (std::int32_t line = p.line;; first_pass = false) {
        // Positions run from 0 to the line's length.
        const bool origin_here =
            origin.line == line && origin.offset >= from && !(first_pass && test_first && from == origin.offset);
        // The end is exclusive and limits where a match starts, not where it ends: one that starts
        // before the origin may still reach across it. The + 1 is cut back to the last start that
        // fits in first_match_in_line.
        const std::int32_t to = origin_here ? origin.offset : line_at(editor, line).length + 1;
        const std::int32_t at = find_in_line(editor, texts, line, from, to);
        if (at >= 0) {
            note_match(editor, line, at);
            select_match(editor, line, at, at + find_length, options.after_replace);
            return true;
        }
        if (origin_here) {
            report_wrap(editor, texts, options.silent);
            return false;
        }
        line = line == last_line ? 0 : line + 1;
        from = 0;
        // Nothing on this line lies before an origin at offset 0, so the walk is complete.
        if (origin.line == line && origin.offset == 0) {
            report_wrap(editor, texts, options.silent);
            return false;
        }
    }
}

// Here p is where a match would end, so a match is tested at p.offset less the find length. Each
// step moves p back one byte, over the start of a line to the end of the one before, and from the
// first line to the last.
bool search_backwards(DocumentView& editor, SearchTexts& texts, BytePos p, bool test_first, FindOptions options) {
    const SearchState& search = editor.search;
    const auto find_length = static_cast<std::int32_t>(texts.find_string->size());
    const std::int32_t last_line = editor.document.lines().count() - 1;
    bool test = test_first;
    for (;;) {
        if (test && matches_from(editor, texts, p.line, std::int64_t{p.offset} - find_length)) {
            note_match(editor, p.line, p.offset);
            select_match(editor, p.line, p.offset - find_length, p.offset, options.after_replace);
            return true;
        }
        test = true;
        if (--p.offset < 0) {
            p.line = p.line == 0 ? last_line : p.line - 1;
            p.offset = line_at(editor, p.line).length;
        }
        // The origin is compared after the step and before the next test, so a walk that starts on
        // it goes once round instead of stopping at once.
        if (search.origin == p) {
            report_wrap(editor, texts, options.silent);
            return false;
        }
    }
}

bool has_find_text(const SearchTexts& texts) {
    const auto& find = texts.find_string;
    return find.has_value() && !find->empty();
}

// A replacement that was never set adds nothing to the history. `lists` may be null, in which case
// only the history is updated.
void remember_replace_text(SearchTexts& texts, Histories& histories, FindLists* lists) {
    if (const auto& text = texts.replace_string) {
        add_replace_history(histories, {reinterpret_cast<const char*>(text->data()), text->size()});
        if (lists != nullptr) lists->refill_replace_list();
    }
}

// Where the selection starts when it holds exactly one match: on one line, as
// long as the find text, matching there and, when asked, as a whole word.
std::optional<BytePos> selected_match(const DocumentView& editor, const SearchTexts& texts) {
    const auto find_length = static_cast<std::int64_t>(texts.find_string->size());
    // The line and length checks come first, so the bytes are compared only for a selection that
    // could be exactly one match.
    if (!has_selection(editor) || editor.selection.start.line != editor.selection.end.line ||
        selection_byte_count(editor) != find_length) {
        return std::nullopt;
    }
    const BytePos start = editor.selection.start;
    if (!match_at(editor, texts, start)) return std::nullopt;
    if (texts.match_whole_word &&
        !is_whole_word(editor, start.line, start.offset, static_cast<std::int32_t>(find_length))) {
        return std::nullopt;
    }
    return start;
}

// A replace that begins at a selected match starts the search there.
void adopt_match(SearchState& search, BytePos match) {
    // A match selected by hand has no search behind it yet. Without a last match, find_next would
    // start at the origin, inside the text just put in, and replacing "a" with "aa" would find its
    // own output over and over.
    if (!search.has_origin()) {
        search.origin = match;
        search.search_direction = 1;
    }
    if (!search.has_last_match()) {
        search.last_match = match;
        search.match_count = 1;
    }
}

// Replaces the selected match, and while `try_at_once` holds every later one
// in one pass; how many were replaced, 0 when the insert failed.
std::int32_t replace_selected(DocumentView& editor, SearchTexts& texts, const std::vector<std::uint8_t>& replacement,
                              bool& try_at_once) {
    // A result of 0 means the pass changed nothing, so the selected match is replaced singly
    // below. try_at_once goes back to the caller and decides whether the next match tries the pass
    // again.
    if (try_at_once) {
        const OnePassResult at_once = replace_remaining_at_once(editor, texts, replacement);
        try_at_once = at_once.try_later;
        if (at_once.replaced != 0) return at_once.replaced;
    }
    // The inserted text is left selected because find_next continues from that selection's end.
    const bool inserted =
        insert_bytes(editor, replacement.data(), static_cast<std::int32_t>(replacement.size()),
                     {.record_undo = true, .select_inserted = true, .notify = false, .keep_search_origin = true});
    return inserted ? 1 : 0;
}

// Stays silent for a single replace, and when nothing was replaced, as report_wrap has then shown
// its own message.
void report_replaced(DocumentView& editor, bool all, std::int32_t count) {
    if (all && count > 0) {
        editor.platform.messages.show_message(decimal_text(count) + u" occurrence(s) replaced.", u"Lumaret",
                                              MessageButtons::ok, MessageIcon::information, MessageOwner::find_window);
    }
}

}  // namespace

std::int32_t first_match_in_line(const Line& line, std::span<const std::uint8_t> find, bool match_case,
                                 std::int32_t from, std::int32_t to) {
    const auto find_length = static_cast<std::int32_t>(find.size());
    // Last start at which the find text still fits: 10 bytes and a find text of 3 give limit 8, so
    // 7 is the last one tried. A find text longer than the line gives a limit of 0 or less and the
    // loop does not run.
    const std::int32_t limit = std::min(to, line.length - find_length + 1);
    for (std::int32_t at = std::max(from, 0); at < limit; ++at) {
        // `at` jumps to the candidate, and the loop's ++at steps past it if the full comparison
        // fails. For "abc" in "axcabc", offset 0 passes the filter but not the comparison, and the
        // next candidate is 3.
        at = next_candidate(find, match_case, line, at, limit);
        if (at >= limit) break;
        if (bytes_match(line.data + at, find, match_case)) return at;
    }
    return -1;
}

std::int32_t find_in_line(const DocumentView& editor, const SearchTexts& texts, std::int32_t line, std::int32_t from,
                          std::int32_t to) {
    return first_match(editor, texts, line, from, to, texts.match_whole_word);
}

// Ignores match_whole_word even when it is set. The Replace All planner needs this, as it judges
// the neighbouring bytes itself with earlier replacements taken into account.
std::int32_t find_bytes_in_line(const DocumentView& editor, const SearchTexts& texts, std::int32_t line,
                                std::int32_t from, std::int32_t to) {
    return first_match(editor, texts, line, from, to, false);
}

// Does not apply the whole-word option; selected_match adds that test itself.
bool match_at(const DocumentView& editor, const SearchTexts& texts, BytePos at) {
    if (!texts.find_string) return false;
    const Line& l = line_at(editor, at.line);
    const auto length = static_cast<std::int64_t>(texts.find_string->size());
    return at.offset >= 0 && at.offset + length <= l.length &&
           bytes_match(l.data + at.offset, *texts.find_string, texts.match_case);
}

// Looks only at the bytes on either side, not at the match itself, and a line's start or end
// counts as a boundary. So "(a" in "f(a)" is no whole word, because of the f before it.
bool is_whole_word(const DocumentView& editor, std::int32_t line, std::int32_t start, std::int32_t length) {
    const Line& l = line_at(editor, line);
    if (start > 0 && is_word_byte(l.data[start - 1])) return false;
    const std::int64_t end = std::int64_t{start} + length;
    return end >= l.length || !is_word_byte(l.data[end]);
}

bool find_next(DocumentView& editor, SearchTexts& texts, std::int32_t direction, FindOptions options) {
    // An empty find text would match everywhere and never advance.
    if (!has_find_text(texts)) return false;
    const Regex* regex = editor.settings.find_regex != 0 ? compiled_regex(editor, texts) : nullptr;
    if (editor.settings.find_regex != 0 && regex == nullptr) return false;
    SearchState& search = editor.search;
    BytePos start;
    bool skip = false;
    // A change of direction begins a new search from the selection instead of continuing from the
    // last match, whose noted offset means a start in one direction and an end in the other.
    if (search.search_direction != 0 && search.search_direction != direction) {
        forget_search_origin(editor.search);
        start = selection_start_point(editor, direction);
    } else if (search.has_last_match()) {
        start = *search.last_match;
        skip = true;
    } else if (search.has_origin()) {
        // This is the state report_wrap leaves behind: an origin but no last match.
        start = *search.origin;
    } else {
        start = selection_start_point(editor, direction);
    }
    if (!search.has_origin()) {
        search.origin = start;
        search.search_direction = direction;
    }
    if (regex != nullptr) return regex_search_from(editor, texts, *regex, start, skip, direction, options);
    bool test_first = !skip;
    if (skip && options.after_replace && has_selection(editor)) {
        // Continue right after (or before) the text the replace put in; that
        // position has not been tested yet. The replacement may have held
        // line breaks, so its end can lie on a later line than the match.
        start = direction > 0 ? editor.selection.end : editor.selection.start;
        // The replaced match ended right at the origin, so the round is complete. The walks treat
        // a tested start on the origin as the beginning of a round and would go through the
        // document again.
        if (search.origin == start) {
            report_wrap(editor, texts, options.silent);
            return false;
        }
        test_first = true;
    } else if (skip && options.after_replace) {
        // An empty replacement leaves no selection, and the bytes after the removed match have
        // moved to its offset. Removing "ab" from "abab" puts the second "ab" at 0, which must be
        // tested rather than skipped.
        test_first = true;
    }
    return direction > 0 ? search_forwards(editor, texts, start, test_first, options)
                         : search_backwards(editor, texts, start, test_first, options);
}

void find_command(DocumentView& editor, SearchTexts& texts, Histories& histories, FindLists* lists,
                  std::int32_t direction) {
    if (!has_find_text(texts)) return;
    // A pattern that does not compile ends the command before the history is touched. The history
    // is updated ahead of the search, so a text that is not found is still remembered.
    if (editor.settings.find_regex != 0 && compiled_regex(editor, texts) == nullptr) return;
    const std::vector<std::uint8_t>& find = *texts.find_string;
    add_find_history(histories, {reinterpret_cast<const char*>(find.data()), find.size()});
    if (lists != nullptr) lists->refill_find_list();
    find_next(editor, texts, direction, {});
}

void replace_command(DocumentView& editor, SearchTexts& texts, Histories& histories, FindLists* lists, bool all) {
    if (!has_find_text(texts)) return;
    const Regex* regex = editor.settings.find_regex != 0 ? compiled_regex(editor, texts) : nullptr;
    if (editor.settings.find_regex != 0 && regex == nullptr) return;
    remember_replace_text(texts, histories, lists);
    if (regex != nullptr) {
        const std::int32_t count = regex_replace(editor, texts, *regex, all);
        ensure_caret_visible(editor);
        report_replaced(editor, all, count);
        return;
    }
    // A replacement that was never set counts as empty, so the matches are removed.
    const std::vector<std::uint8_t> replacement = texts.replace_string.value_or(std::vector<std::uint8_t>{});
    std::int32_t count = 0;
    // Every replacement of a Replace All undoes as one step.
    UndoGroup group(editor.document.history());
    // The one-pass way leaves to the loop only occurrences that move the
    // search in their own way, and goes on after them; once it fails for good
    // (a line grown too long, say), planning again at every occurrence would
    // cost a pass over the document each time.
    bool try_at_once = all;
    for (;;) {
        bool replaced_any = false;
        if (const std::optional<BytePos> match = selected_match(editor, texts)) {
            adopt_match(editor.search, *match);
            const std::int32_t replaced = replace_selected(editor, texts, replacement, try_at_once);
            // The insert failed. The loop stops here, and matches replaced so far stay replaced
            // and counted.
            if (replaced == 0) break;
            count += replaced;
            replaced_any = true;
        }
        // A match the selection cannot hold (one that takes in a line's
        // terminator) is not replaced; replace all then moves on from it
        // rather than finding it again for ever.
        const bool found =
            find_next(editor, texts, 1, {.after_replace = !all || replaced_any, .silent = all && count > 0});
        if (!found) {
            // report_wrap keeps the origin; clearing it makes the next search start from the caret
            // or selection.
            editor.search.origin.reset();
            break;
        }
        // A single replace ends with the next match selected, ready for the next call. When no
        // match was selected, the call only finds one.
        if (!all) break;
    }
    ensure_caret_visible(editor);
    report_replaced(editor, all, count);
}

void set_find_text(DocumentView& editor, SearchTexts& texts, const std::uint8_t* bytes, std::int32_t length) {
    // A negative length counts as 0. The text is then set but empty, which has_find_text refuses.
    texts.find_string = std::vector<std::uint8_t>(bytes, bytes + std::max(length, 0));
    texts.regex.reset();
    forget_search_origin(editor.search);
}

// The compiled regex is kept, unlike in the setters that change what is sought.
void set_replace_text(DocumentView& editor, SearchTexts& texts, const std::uint8_t* bytes, std::int32_t length) {
    texts.replace_string = std::vector<std::uint8_t>(bytes, bytes + std::max(length, 0));
    forget_search_origin(editor.search);
}

void set_match_case(DocumentView& editor, SearchTexts& texts, bool on) {
    texts.match_case = on;
    texts.regex.reset();
    forget_search_origin(editor.search);
}

void seed_find_text(SearchTexts& texts, Histories& histories) {
    const auto& history = histories.find_history;
    // With no history the find text stays as it is.
    if (history.empty()) return;
    const std::string& newest = history.back().text;
    texts.find_string = std::vector<std::uint8_t>(newest.begin(), newest.end());
}

void set_match_whole_word(DocumentView& editor, SearchTexts& texts, bool on) {
    texts.match_whole_word = on;
    texts.regex.reset();
    forget_search_origin(editor.search);
}

void set_find_regex(DocumentView& editor, bool on) {
    // texts.regex need not be dropped here: the commands and find_next ask for a compiled regex
    // only while this setting is nonzero.
    editor.settings.find_regex = on ? 1 : 0;
    forget_search_origin(editor.search);
}

}  // namespace lumaret
