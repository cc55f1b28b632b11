// The edit window's mouse: which character a point falls on, and what clicks,
// drags, the middle button and the wheels do to the caret, the selection and
// the view. The shell owns the capture and runs the drag loop; every decision
// those make is taken here.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

struct DocumentView;

// A point in pixels: client coordinates of the edit window unless said otherwise.
struct PixelPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The caret position a point of the edit window's client area asks for: the
// line under it (clamped to the document) and the nearer edge of the
// character under it. A point less than a cell above or left of the text
// area still counts as the first visible row or column.
TextPos hit_test(const DocumentView& editor, int x, int y);

// Clicks are not part of a macro, so they are refused while one is recorded
// rather than letting the recording and its replay disagree.
bool clicks_ignored(const DocumentView& editor);

// What a drag keeps selected: a word given as byte offsets of its line, or
// nothing when line is -1 and the drag goes character by character.
struct DragWord {
    std::int32_t start = -1;
    std::int32_t end = -1;
    std::int32_t line = -1;

    friend bool operator==(const DragWord&, const DragWord&) = default;
};

// Puts the caret under the point; with `extend` (Shift held) the selection
// runs from the existing anchor to it, else the anchor follows the caret.
void left_click(DocumentView& editor, PixelPoint point, bool extend);
// Selects the word under the point with the caret after it and returns it for
// the drag that follows; where there is no word nothing moves and the drag is
// character-wise.
DragWord double_click(DocumentView& editor, PixelPoint point);
// One pointer move during a drag. Around a double-clicked word the anchor
// jumps to the word's far edge, so the word always stays in the selection.
void drag_to(DocumentView& editor, const DragWord& word, PixelPoint point);
// Alt + press: the caret goes under the point and a rectangle of columns
// starts there; the column may lie past the end of a short line.
void block_click(DocumentView& editor, PixelPoint point);
// One pointer move during an Alt drag: the rectangle runs from the press to
// the point.
void block_drag_to(DocumentView& editor, PixelPoint point);
// Escape during a drag: the caret goes back to the anchor, nothing selected.
void cancel_drag(DocumentView& editor);

// Whether a right click lands on the selection (its edges included), so that
// the context menu acts on the selection instead of moving the caret.
bool point_in_selection(const DocumentView& editor, PixelPoint point);
// A right click off the selection moves the caret there before the menu opens.
void right_click(DocumentView& editor, PixelPoint point);
// Where the context menu opens when asked from the keyboard: under the caret
// as it is shown, in client coordinates.
PixelPoint keyboard_menu_point(const DocumentView& editor);

// Middle-button panning: the view moves one column and one line per pixel the
// pointer moved from `origin` (screen coordinates). True when the pointer
// left the origin, and should be put back there so it seems to stand still.
bool pan_view(DocumentView& editor, PixelPoint origin, PixelPoint pointer);

// Lines or columns per wheel notch: the system's setting, a page for the
// page-per-notch setting (-1), 3 for other settings below 1, at most a page.
int wheel_step(int setting, int page);

// What each wheel turned by less than a line or column so far, in 1/120ths
// of one, kept until later turns in the same direction make it whole.
struct WheelCarry {
    std::int64_t vertical = 0;
    std::int64_t horizontal = 0;
    std::int64_t zoom = 0;  // the wheel turned with Ctrl held
};

// The whole steps of `step` each that `delta` and what `carry` held make,
// the rest carried on. A turn the other way starts afresh.
int whole_wheel_steps(std::int64_t& carry, int delta, int step);

// Wheel turns by `delta` (120 a notch, less on touchpads and fine-grained
// wheels). Small deltas add up through the carry, so that a notch of 120
// made of four turns of 30 scrolls what one notch does.
void wheel_scroll(DocumentView& editor, WheelCarry& carry, int delta);
void horizontal_wheel_scroll(DocumentView& editor, WheelCarry& carry, int delta);

}  // namespace lumaret
