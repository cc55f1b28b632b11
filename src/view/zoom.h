// The user's zoom: a whole glyph scale from 1 to 8 on top of the display's,
// so glyphs stay sharp blocks at every size.
#pragma once

namespace lumaret {

struct DocumentView;
struct WheelCarry;

// Draws the glyphs at `zoom` (held to 1 .. 8) and keeps it in the settings.
// The caret's character stays where it was on screen when it was in view,
// and is brought into view otherwise; the whole view is repainted.
void set_zoom(DocumentView& editor, int zoom);
void zoom_in(DocumentView& editor);
void zoom_out(DocumentView& editor);
void reset_zoom(DocumentView& editor);

// The zoom steps that a wheel turn of `delta` with Ctrl held makes, away from
// the user zooming in; small deltas add up through the carry as scrolling's do.
int wheel_zoom_steps(WheelCarry& carry, int delta);

// Shows the zoom in the status bar as a percentage, or nothing at 100 %.
void update_status_zoom(DocumentView& editor);

}  // namespace lumaret
