// The find window's fields as the executor's find and replace texts, so that a
// macro records them as it records every other command.
#pragma once

#include "platform/types.h"

namespace lumaret {

class Editor;

// Sends the find field's text as the find text; true when it is not empty,
// which is when the search buttons are enabled.
bool update_find_text(Editor& editor, const WideString& text);
void update_replace_text(Editor& editor, const WideString& text);

}  // namespace lumaret
