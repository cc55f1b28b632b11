/*
 * Adds a text to a history by dropping an equal entry, making room at the limit and appending at
 * the back, so a repeated text moves to the newest place.
 */
#include "settings/history.h"

#include <algorithm>

namespace lumaret {
namespace {

const HistoryEntry* add_history(HistoryList& list, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const auto same = std::find_if(list.begin(), list.end(), [&](const HistoryEntry& e) { return e.text == text; });
    // Done before the limit is tested, so that a repeat in a full list pushes no other entry out.
    if (same != list.end()) list.erase(same);
    if (list.size() >= history_limit) list.pop_front();
    list.push_back(HistoryEntry{std::string(text)});
    return &list.back();
}

}  // namespace

const HistoryEntry* add_find_history(Histories& histories, std::string_view text) {
    if (text.empty() || text.front() == '\0') return nullptr;
    return add_history(histories.find_history, text);
}

const HistoryEntry* add_replace_history(Histories& histories, std::string_view text) {
    return add_history(histories.replace_history, text);
}

}  // namespace lumaret
