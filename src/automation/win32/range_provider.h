// A text range as UI Automation clients hold it: two byte positions, put back
// inside the document at every call, so a range kept across edits never
// reads outside it.
#pragma once

#include "automation/text_ranges.h"
#include "automation/win32/automation_context.h"
#include "automation/win32/uia_declarations.h"

namespace lumaret::win32 {

// A new range over `range` with one reference, or null when memory is out;
// `element` is the document element it reports as its enclosing one.
uia::ITextRangeProvider* make_range_provider(const SharedContext& context, IRawElementProviderSimple* element,
                                             TextRange range);

// A SAFEARRAY of VT_UNKNOWN holding `ranges`, whose references it takes over;
// null ranges are left out of it.
SAFEARRAY* range_array(uia::ITextRangeProvider* const* ranges, LONG count);

}  // namespace lumaret::win32
