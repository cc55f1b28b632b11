// Find and replace over the document's bytes, within lines, with match case
// and whole word, remembering where a search began so that going once around
// the document stops there and says so.
#pragma once

#include <cstdint>
#include <span>

#include "document/line.h"

namespace lumaret {

struct DocumentView;
struct SearchTexts;
struct Histories;
class FindLists;

struct FindOptions {
    bool after_replace = false;  // continue right after the text a replace put in
    bool silent = false;         // no messages when the search gets back to its origin
};

// Searches from the current position (+1 forwards, -1 backwards) and selects
// the match.
bool find_next(DocumentView& editor, SearchTexts& texts, std::int32_t direction, FindOptions options);

// The first offset in [from, to) of a line where `find` (not empty) stands,
// A-Z folded to a-z unless match_case, or -1. A match may take in the line's
// terminator but never reaches the next line.
std::int32_t first_match_in_line(const Line& line, std::span<const std::uint8_t> find, bool match_case,
                                 std::int32_t from, std::int32_t to);
// The first offset in [from, to) of a line where the find text matches
// forwards (whole word included when asked), or -1.
std::int32_t find_in_line(const DocumentView& editor, const SearchTexts& texts, std::int32_t line, std::int32_t from,
                          std::int32_t to);
// The same by the bytes alone, whole word or not.
std::int32_t find_bytes_in_line(const DocumentView& editor, const SearchTexts& texts, std::int32_t line,
                                std::int32_t from, std::int32_t to);
// Whether the find bytes stand at `at` (forwards) by the match-case rule.
bool match_at(const DocumentView& editor, const SearchTexts& texts, BytePos at);
// Whether the bytes around [start, start + length) of a line are not word bytes.
bool is_whole_word(const DocumentView& editor, std::int32_t line, std::int32_t start, std::int32_t length);

// The commands: Find Next/Previous, Replace/Replace All, and the settings
// the find window sends; each setting forgets the search origin.
// Each refills the find window's list of the history it adds to, when `lists` is given.
void find_command(DocumentView& editor, SearchTexts& texts, Histories& histories, FindLists* lists,
                  std::int32_t direction);
void replace_command(DocumentView& editor, SearchTexts& texts, Histories& histories, FindLists* lists, bool all);
void set_find_text(DocumentView& editor, SearchTexts& texts, const std::uint8_t* bytes, std::int32_t length);
void set_replace_text(DocumentView& editor, SearchTexts& texts, const std::uint8_t* bytes, std::int32_t length);
void set_match_case(DocumentView& editor, SearchTexts& texts, bool on);
void set_match_whole_word(DocumentView& editor, SearchTexts& texts, bool on);
// Whether the find text is a regular expression (the setting find_regex).
void set_find_regex(DocumentView& editor, bool on);
// At start-up the find text is the newest find-history entry, if any.
void seed_find_text(SearchTexts& texts, Histories& histories);

}  // namespace lumaret
