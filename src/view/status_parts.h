// Where the status bar's six parts end: fixed widths at the right, scaled to
// the display, each widened only as far as its text needs.
#pragma once

#include <array>

#include "platform/window_port.h"

namespace lumaret {

using StatusPartEdges = std::array<int, status_part_count>;

// The parts' right edges when the last one ends at `right`. At 96 DPI the
// parts 1 to 5 are 70, 70, 70, 20 and 30 pixels wide; other displays scale
// those figures. A part whose text needs more than that (`needed_widths`,
// margins included; part 0's is not read, as it takes what is left) gets
// what it needs and the parts to its left move over.
StatusPartEdges status_part_edges(int right, int dpi, const StatusPartEdges& needed_widths);

}  // namespace lumaret
