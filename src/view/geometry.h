// Fixed facts of the edit view's geometry.
#pragma once

namespace lumaret {

// The text area starts this many pixels from the edit window's left edge.
inline constexpr int text_area_left = 2;

}  // namespace lumaret
