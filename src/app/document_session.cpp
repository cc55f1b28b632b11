/*
 * Replaces, names and shows the editor's single document. A replacement is built completely in
 * DocumentParts first, then the old document is reset and the parts installed, and only then is
 * the window told. Running out of memory while building therefore costs the user nothing. Before
 * unsaved text is dropped, the user is asked, and a save that fails stops the caller just as
 * Cancel does.
 */
#include "app/document_session.h"

#include "app/editor.h"
#include "app/file_follow.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "app/session_end.h"
#include "common/text.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/memory.h"
#include "view/scroll.h"

namespace lumaret {

// Selection and search hold positions in the old text, so they are reset along with it; the
// unsaved state is refreshed last, when the document is already empty.
void reset_document(Editor& editor) {
    editor.recovery.end();
    editor.document.clear();
    editor.selection = Selection{};
    editor.flags.caret_visible = true;
    editor.search = SearchState{};
    reset_scroll_positions(editor);
    refresh_unsaved_state(editor);
}

void install_document(Editor& editor, DocumentParts& parts) {
    reset_document(editor);
    editor.document.install(parts);
}

void show_new_document(Editor& editor) {
    update_title(editor);
    update_status_position(editor);
    editor.platform.window.invalidate_all();
    layout_main_window(editor);
}

bool build_empty_document(Editor& editor) {
    DocumentParts parts(editor.platform.heap);
    if (!parts.append_line(nullptr, 0) || !parts.build_table()) {
        report_out_of_memory(editor);
        return false;
    }
    install_document(editor, parts);
    return true;
}

void new_document(Editor& editor, bool ask_to_save) {
    if (ask_to_save && !confirm_discard_changes(editor)) return;
    if (!build_empty_document(editor)) return;
    // Path and stamp go before show_new_document, because update_title reads the path and would
    // otherwise name the old file.
    editor.document.set_file_path(std::nullopt);
    editor.document.set_file_stamp(std::nullopt);
    show_new_document(editor);
}

void release_document(Editor& editor) { reset_document(editor); }

bool confirm_discard_changes(Editor& editor) {
    if (!editor.document.modified()) return true;
    const WideString text = limit_text(u"The text in the " + editor.document.file_path().value_or(u"Untitled") +
                                       u" file has changed.\n\nDo you want to save the changes?");
    const MessageChoice choice = editor.platform.messages.show_message(
        text, u"lumaret", MessageButtons::yes_no_cancel, MessageIcon::question, MessageOwner::main_window);
    switch (choice) {
        case MessageChoice::yes:
            if (editor.document.file_path()) return save_file(editor);
            // An untitled document needs a path from the dialog; without a dialog the answer is
            // false, so the text is kept.
            return editor.save_as_dialog != nullptr && editor.save_as_dialog->run_save_as_dialog();
        case MessageChoice::no: return true;
        // Cancel and whatever else the box may return keep the document.
        default: return false;
    }
}

void update_title(Editor& editor) {
    // A modified, read-only C:\a\notes.txt gives "C:\a\notes.txt* [read-only] - Lumaret", while
    // the edit window's text is just "notes.txt".
    WideString title = editor.document.file_path().value_or(u"Untitled");
    if (editor.document.modified()) title += u"*";
    if (is_read_only(editor)) title += u" [read-only]";
    if (follow_paused(editor)) title += u" [follow paused]";
    title += u" - Lumaret";
    editor.platform.window.set_title(limit_text(std::move(title)));
    editor.platform.window.set_edit_window_text(
        editor.document.file_path() ? last_path_component(*editor.document.file_path()) : u"Untitled");
}

}  // namespace lumaret
