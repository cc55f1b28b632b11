// Recovery: the document a journal leads to, from the bytes or the file it
// began with and the edits up to its last flush mark.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/heap.h"
#include "recovery/journal_format.h"

namespace lumaret {

class Document;

enum class ReplayOutcome { done, mismatch, out_of_memory };

// Builds `document` anew from `bytes`, cut into lines as a load would.
bool install_bytes(Document& document, Heap& heap, std::span<const std::uint8_t> bytes, std::int32_t tab_size);

// Makes each step on `document`, which holds what the journal began with.
// Stops with `mismatch` at a step whose removed bytes are not the
// document's, so a journal never applies to a file it was not made on.
// `progress`, when given, hears of each step made.
ReplayOutcome replay_steps(Document& document, const std::vector<JournalStep>& steps,
                           JournalProgress* progress = nullptr);

}  // namespace lumaret
