#include "app/document_display.h"

#include "app/document_session.h"
#include "app/editor.h"
#include "view/layout.h"
#include "view/line_repaint.h"

namespace lumaret {

DocumentDisplay::DocumentDisplay(Editor& editor) : DocumentObserver(editor.document), editor_(editor) {}

// The display repaints from the notices that follow the change.
void DocumentDisplay::text_changing(const Document&, const TextChange&) {}

void DocumentDisplay::line_changed(std::int32_t line, std::int32_t column) { repaint_line_from(editor_, line, column); }

void DocumentDisplay::lines_moved(std::int32_t line) { repaint_below(editor_, line); }

void DocumentDisplay::all_lines_changed() { editor_.platform.window.invalidate_all(); }

void DocumentDisplay::extent_changed() { update_scroll_ranges(editor_); }

void DocumentDisplay::modified_changed() { update_title(editor_); }

}  // namespace lumaret
