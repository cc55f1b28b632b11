// The caret and the selection as byte ranges, as a screen reader reads them.
#pragma once

#include "automation/text_ranges.h"
#include "view/document_view.h"

namespace lumaret {

// An empty range at the caret, snapped to the character it stands on.
TextRange caret_range(const DocumentView& view);
// What is selected, or the caret's empty range when nothing is.
TextRange selection_range(const DocumentView& view);

}  // namespace lumaret
