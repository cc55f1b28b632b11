/*
 * Turns input in the find window into action codes and byte payloads. Both text fields are
 * converted to the font's code page and run through execute_action at once, while the button and
 * check box functions only choose a code and leave running it to their caller. No state is kept
 * here between calls.
 */
#include "app/find_texts.h"

#include <string>

#include "app/editor.h"
#include "app/executor.h"
#include "find/find_window_model.h"

namespace lumaret {
namespace {

void send_text(Editor& editor, ActionCode code, const WideString& text) {
    const std::string bytes = editor.platform.code_pages.to_bytes(text, editor.settings.font_cp);
    // The field's text ends at its first NUL, as a window text does.
    const std::size_t length = bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0');
    // The length leaves out the NUL: "ab", NUL, "cd" sends 2 bytes. An empty field still runs the
    // action, with length 0.
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(length));
}

}  // namespace

bool update_find_text(Editor& editor, const WideString& text) {
    send_text(editor, ActionCode::set_find_text, text);
    return !text.empty();
}

void update_replace_text(Editor& editor, const WideString& text) {
    send_text(editor, ActionCode::set_replace_text, text);
}

ActionCode find_button_action(bool shift_held) {
    return shift_held ? ActionCode::find_previous : ActionCode::find_next;
}

std::optional<ActionCode> option_action(int control_id, bool checked) {
    if (control_id == find_control::match_case) return checked ? ActionCode::match_case_on : ActionCode::match_case_off;
    if (control_id == find_control::whole_word) return checked ? ActionCode::whole_word_on : ActionCode::whole_word_off;
    if (control_id == find_control::regex) return checked ? ActionCode::regex_on : ActionCode::regex_off;
    return std::nullopt;
}

}  // namespace lumaret
