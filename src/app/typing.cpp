/*
 * Types one character by converting it to bytes in the settings' code page and passing them to the
 * executor as a type_text action.
 */
#include "app/typing.h"

#include "app/editor.h"
#include "app/executor.h"

namespace lumaret {

bool type_character(Editor& editor, char16_t unit) {
    if (unit < 32 && unit != u'\t') return false;
    const std::string bytes = editor.platform.code_pages.to_bytes(WideString(1, unit), editor.settings.font_cp);
    execute_action(editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
    return true;
}

}  // namespace lumaret
