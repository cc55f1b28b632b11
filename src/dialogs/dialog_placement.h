// Where a dialog opens: centred on its owner, then kept inside the work area
// of the monitor it would lie on.
#pragma once

#include "platform/types.h"

namespace lumaret {

// A window of `size` centred on `owner` (halves truncate toward zero).
Rect centre_on_owner(const Rect& owner, Size size);

// Moves `window` inside `work_area` without resizing it: first its right and
// bottom edges, then its left and top, so one larger than the work area is
// aligned to the work area's left and top.
Rect keep_inside_work_area(const Rect& window, const Rect& work_area);

}  // namespace lumaret
