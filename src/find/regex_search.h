// Find and replace by a regular expression. A match lies within one line's
// text (its terminator left out) unless the pattern names a line break; ^
// and $ are line starts and ends. The search keeps the same state as the
// search for plain text: an origin, a direction, the last match and a count.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

struct DocumentView;
struct SearchTexts;
struct FindOptions;
class Regex;

// The find text compiled, kept in `texts` until the text or an option
// changes; null after "Invalid regular expression: ..." was shown.
const Regex* compiled_regex(DocumentView& editor, SearchTexts& texts);

// The search of find_next by the pattern, from `start` (skipping a match
// there when `skip`): the next match (+1) or the one before it (-1).
bool regex_search_from(DocumentView& editor, SearchTexts& texts, const Regex& regex, BytePos start, bool skip,
                       std::int32_t direction, FindOptions options);

// Replace: the selection when it is a match, with \0 to \9 put in, then the
// next match is selected. Replace All: every match from the search's start
// round to it again, in one pass and one undo step. Returns how many were
// replaced.
std::int32_t regex_replace(DocumentView& editor, SearchTexts& texts, const Regex& regex, bool all);

}  // namespace lumaret
