// The steps that the plain and the regular-expression search share.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

struct DocumentView;
struct SearchTexts;

// Back at the origin: says so unless `silent` ("not found" when nothing
// matched since the search began) and clears the last match and the count.
void report_wrap(DocumentView& editor, SearchTexts& texts, bool silent);
// Counts a match and remembers it as the last one.
void note_match(DocumentView& editor, std::int32_t line, std::int32_t offset);
// The start of a search: the caret, or the selection's end (forwards) or start.
BytePos selection_start_point(const DocumentView& editor, std::int32_t direction);

}  // namespace lumaret
