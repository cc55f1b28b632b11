// The find window's fields and buttons as the executor's actions, so that a
// macro records them as it records every other command.
#pragma once

#include <optional>

#include "app/action_code.h"
#include "platform/types.h"

namespace lumaret {

class Editor;

// Sends the find field's text as the find text; true when it is not empty,
// which is when the search buttons are enabled.
bool update_find_text(Editor& editor, const WideString& text);
void update_replace_text(Editor& editor, const WideString& text);

// Find Next searches backwards while Shift is held.
ActionCode find_button_action(bool shift_held);
// The action of a clicked option check box by its new state; nothing for
// other controls.
std::optional<ActionCode> option_action(int control_id, bool checked);

}  // namespace lumaret
