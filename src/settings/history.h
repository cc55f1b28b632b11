// The find and replace histories: past texts as bytes in the font code page,
// the oldest first and the newest last, at most 20 to a list and never the
// same bytes twice.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>

namespace lumaret {

inline constexpr std::size_t history_limit = 20;

struct HistoryEntry {
    std::string text;  // bytes in the font code page; never holds a NUL
};

// front(): the oldest entry; back(): the newest, which the find window shows first.
using HistoryList = std::list<HistoryEntry>;

struct Histories {
    HistoryList find_history;
    HistoryList replace_history;
};

// Appends `text` as the newest entry, after removing an entry with the same
// bytes and then, at the limit, the oldest. A text is taken up to its first
// NUL, so that it can be written to the settings file whole. An empty text
// is not added to the find history (the result is null); the replace
// history takes it like any other.
const HistoryEntry* add_find_history(Histories& histories, std::string_view text);
const HistoryEntry* add_replace_history(Histories& histories, std::string_view text);

}  // namespace lumaret
