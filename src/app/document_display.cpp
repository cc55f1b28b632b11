#include "app/document_display.h"

#include "app/document_session.h"
#include "app/editor.h"
#include "common/heap_allocator.h"
#include "common/memory.h"
#include "view/layout.h"
#include "view/line_repaint.h"

namespace lumaret {

namespace {

// A notice comes in the middle of an edit, where no box may open: what the
// window could not take for want of memory is painted whole instead, and
// laid out again at the next change.
template <typename Show>
void show_or_repaint_all(Editor& editor, Show show) noexcept {
    if (!try_allocate(show)) editor.platform.window.invalidate_all();
}

}  // namespace

// The base class is handed editor.document, so that member has to be declared before the display
// in Editor, as it is.
DocumentDisplay::DocumentDisplay(Editor& editor) : DocumentObserver(editor.document), editor_(editor) {}

// The display repaints from the notices that follow the change.
void DocumentDisplay::text_changing(const Document&, const TextChange&) noexcept {}

void DocumentDisplay::line_changed(std::int32_t line, std::int32_t column) noexcept {
    show_or_repaint_all(editor_, [&] { repaint_line_from(editor_, line, column); });
}

void DocumentDisplay::lines_moved(std::int32_t line) noexcept {
    show_or_repaint_all(editor_, [&] { repaint_below(editor_, line); });
}

void DocumentDisplay::all_lines_changed() noexcept { editor_.platform.window.invalidate_all(); }

void DocumentDisplay::extent_changed() noexcept {
    show_or_repaint_all(editor_, [&] { update_scroll_ranges(editor_); });
}

// The title is a new string; without memory for it the edit stands, the
// title stays as it was and the user hears why.
void DocumentDisplay::modified_changed() noexcept {
    if (!try_allocate([this] { update_title(editor_); })) report_out_of_memory(editor_.platform.messages);
}

}  // namespace lumaret
