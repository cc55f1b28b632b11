/*
 * Converts typed UTF-16 units to bytes in the settings' code page and runs them as a type_text
 * command, with a pending first half kept in the editor between calls.
 */
#include "app/typing.h"

#include <utility>

#include "app/editor.h"
#include "app/executor.h"

namespace lumaret {
namespace {

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void type_units(Editor& editor, const WideString& units) {
    const std::string bytes = editor.platform.code_pages.to_bytes(units, editor.settings.font_cp);
    execute_action(editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

}  // namespace

bool type_character(Editor& editor, char16_t unit) {
    // Emptied at once, so a half is used once: D83D, DE00 makes one pair; D83D, 41 makes two
    // commands.
    const char16_t held = std::exchange(editor.typed_high_surrogate, 0);
    if (held != 0 && is_low_surrogate(unit)) {
        type_units(editor, WideString{held, unit});
        return true;
    }
    // Comes before the control check, so the half is typed even when this unit returns false.
    if (held != 0) type_units(editor, WideString(1, held));
    if (is_high_surrogate(unit)) {
        editor.typed_high_surrogate = unit;
        return true;
    }
    if (unit < 32 && unit != u'\t') return false;
    type_units(editor, WideString(1, unit));
    return true;
}

}  // namespace lumaret
